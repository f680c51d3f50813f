#pragma once

#include "summary/ControlChart.h"
#include "summary/LocalPeriod.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace summary {

class ControlChartView;

// The "Időszak" window: a range of days from a source (this station's day files, or the plant
// archive), their figures day by day, the control charts of the daily mean lean % and backfat
// with their limits, and the days outside them in words; the table as a CSV file and all of it
// as a PDF. The days are read on a worker thread: the window shows the progress and the station
// goes on meanwhile. Non-modal; it may stay open beside the main window.
class TPeriodWindow : public QWidget {
    Q_OBJECT

public:
    struct Source {
        QString name;
        PeriodSource read;
    };

    // today: the last day of the default range (the last 28 days); folder: where the files are
    // offered to be saved (with the separator at its end).
    TPeriodWindow(std::vector<Source> sources, Date today, std::string folder,
                  QWidget* parent = nullptr);
    ~TPeriodWindow() override;

    // Reads the chosen range (and the reference range) anew from the chosen source.
    void load();
    bool loading() const { return loading_; }
    // Writes the shown table as CSV, or everything shown as PDF, to a path the user picks.
    void saveCsv();
    void savePdf();

    // The days read for the shown range, and the charts as shown.
    const std::vector<PeriodDay>& shownDays() const { return shownDays_; }
    const ControlChartModel& leanChart() const { return leanChart_; }
    const ControlChartModel& backfatChart() const { return backfatChart_; }

    // Asks where to save (suggested path, file filter); empty for no. A file dialog by default.
    std::function<QString(const QString& suggested, const QString& filter)> askSavePath;
    // The time the PDF says it was made, "yyyy.mm.dd HH:MM".
    std::function<QString()> madeAt;

    QDateEdit* de_Tol = nullptr;
    QDateEdit* de_Ig = nullptr;
    QCheckBox* chk_Viszonyitas = nullptr;
    QDateEdit* de_ViszTol = nullptr;
    QDateEdit* de_ViszIg = nullptr;
    QComboBox* cmb_Forras = nullptr;
    QPushButton* btn_Megjelenites = nullptr;
    QProgressBar* prg_Betoltes = nullptr;
    QLabel* lbl_Allapot = nullptr;
    QTableWidget* tbl_Napok = nullptr;
    ControlChartView* chr_Szinhus = nullptr;
    ControlChartView* chr_Szalonna = nullptr;
    QLabel* lbl_Szinhus = nullptr;  // the lean chart's limits and days outside, in words
    QLabel* lbl_Szalonna = nullptr; // the same for backfat
    QLabel* lbl_Megjegyzes = nullptr;
    QPushButton* btn_Csv = nullptr;
    QPushButton* btn_Pdf = nullptr;

Q_SIGNALS:
    // A load has ended, with its days shown or its failure said.
    void loaded();

private:
    void stopWorker();
    void showProgress(int run, int done, int total);
    void finishLoad(int run, std::vector<PeriodDay> days, const std::string& failure);
    void showDays();
    void showStatus(const QString& text, bool failure = false);
    QString rangeText() const;
    QString suggestedPath(const QString& extension) const;

    std::vector<Source> sources_;
    std::string folder_;
    std::jthread worker_;
    int run_ = 0;
    bool loading_ = false;
    QString sourceName_;
    DateRange shown_{};
    DateRange reference_{};
    std::vector<PeriodDay> loadedDays_;
    std::vector<PeriodDay> shownDays_;
    ControlChartModel leanChart_;
    ControlChartModel backfatChart_;
};

} // namespace summary
