#pragma once

#include "app/Station.h"
#include "app/StationWindow.h"
#include "app/qt/Led.h"
#include "dayfile/CsvDataSet.h"
#include "summary/qt/DayReport.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace widgets {
class TValidateEdit;
class TDateEdit;
} // namespace widgets

namespace processing {
class ManualCategoryChoice;
}

namespace summary {
class TSummaryWindow;
class TPeriodWindow;
} // namespace summary

namespace app {

class MemoJournalView;
class TrafficWindow;

// The station's main window: journals, site fields, slaughter date, port state, the day-file
// grid and the commands. Each handler hands its work to the station's composition and passes
// through the error guard, so an escaping error shows in the standard error box.
class Tfrm_DI300 : public QMainWindow, private StationWindow {
    Q_OBJECT

public:
    explicit Tfrm_DI300(const StationServices& services, QWidget* parent = nullptr);
    ~Tfrm_DI300() override;

    Station& station() { return *station_; }

    // Controls, under their design names.
    QPlainTextEdit* Memo1 = nullptr; // weight journal
    QPlainTextEdit* Memo = nullptr;  // grading journal
    widgets::TDateEdit* DateEdit1 = nullptr;
    widgets::TValidateEdit* ValEdit1 = nullptr; // holding code
    widgets::TValidateEdit* ValEdit2 = nullptr; // instrument serial number
    widgets::TValidateEdit* ValEdit3 = nullptr; // classifier permit number
    widgets::TValidateEdit* ve_VagSorsz = nullptr;
    QPushButton* btn_Open = nullptr;
    QPushButton* btn_Feldolgozas = nullptr;
    TLed* LED1 = nullptr; // Terminal port
    TLed* LED2 = nullptr; // Display port
    QTableView* DBGrid1 = nullptr;
    // The status bar's line about the last record, when the operator should read one.
    QLabel* lbl_Rekord = nullptr;
    // The plant archive's state; shown only when the station has an archive.
    QLabel* lbl_Archive = nullptr;
    QAction* mnu_TermCS = nullptr;
    QAction* mnu_DispCS = nullptr;
    QAction* mnu_Kilepes = nullptr;
    QAction* mnu_About = nullptr;
    QAction* mnu_Forgalom = nullptr;
    QAction* mnu_Osszesito = nullptr;
    QAction* mnu_Idoszak = nullptr;
    // The day's summary, made when the menu command first opens it.
    summary::TSummaryWindow* frm_Osszesito = nullptr;
    // The period view, made when the menu command first opens it.
    summary::TPeriodWindow* frm_Idoszak = nullptr;
    dayfile::TCsvDataSet CsvDS;

public Q_SLOTS:
    void btn_OpenClick();
    void btn_FeldolgozasClick();
    void DateEdit1Enter();
    void DateEdit1Change();
    void mnu_TermCSClick();
    void mnu_DispCSClick();
    void mnu_AboutClick();
    void mnu_KilepesClick();
    void mnu_ForgalomClick();
    void mnu_OsszesitoClick();
    void mnu_IdoszakClick();
    void btn_JelentesClick();
    void btn_NyomtatasClick();

protected:
    void FormCreate();
    void FormActivate();
    void FormClose();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void runProcessing();
    void buildMenu();
    void showSummary();
    // The report's head, once the date is whole; asks for the date otherwise.
    std::optional<summary::DayReportHeader> dayReportHeader();
    void writeDayReport();
    void printDayReport();

    // StationWindow
    void setTerminalLed(bool on) override;
    void setDisplayLed(bool on) override;
    void setOpenButtonCaption(const std::string& caption) override;
    void showSiteValues(const SiteValues& values) override;
    void showRecordNotice(const std::string& text) override;
    std::string dateText() const override;
    std::chrono::year_month_day clearDate() override;
    std::chrono::year_month_day setDate(std::chrono::year_month_day date) override;
    void showArchiveState(const std::string& text, bool problem) override;

    const framework::Clock& clock_;
    std::unique_ptr<MemoJournalView> gradingView_;
    std::unique_ptr<MemoJournalView> weightView_;
    std::unique_ptr<processing::ManualCategoryChoice> manualCategory_;
    std::unique_ptr<Station> station_;
    // Reads the views anew for the open summary once the operator's hand edits pause.
    QTimer* summaryAfterEdits_ = nullptr;
    // Made at its first opening, kept (and silent) while closed.
    TrafficWindow* traffic_ = nullptr;
    bool dateChangeByStation_ = false;
    bool closed_ = false;
};

} // namespace app
