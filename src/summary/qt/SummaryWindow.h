#pragma once

#include "summary/DaySummary.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace summary {

class BarChartView;

// The "Összesítő" window: the day's counts by class, the measures and the two charts. It only
// shows what it is given; it may stay open beside the main window all day.
class TSummaryWindow : public QWidget {
    Q_OBJECT

public:
    explicit TSummaryWindow(QWidget* parent = nullptr);

    // Shows the figures of the day whose date the main window's field reads.
    void showFigures(const DayFigures& figures, const QString& dateText);
    // A line under the figures, for what became of the last report.
    void showStatus(const QString& text);

    // The report and print buttons; the shell writes or prints the report.
    std::function<void()> onReport;
    std::function<void()> onPrint;

    QLabel* lbl_Datum = nullptr;
    QTableWidget* tbl_Osztalyok = nullptr; // count and share per outcome
    // which carcasses, how many, mean, minimum and maximum of the measurements
    QTableWidget* tbl_Adatok = nullptr;
    BarChartView* chr_Szinhus = nullptr;
    BarChartView* chr_Suly = nullptr;
    QLabel* lbl_Sorszamok =
        nullptr; // whose numbers and categories: the instrument's or the day file's
    QLabel* lbl_Megjegyzes = nullptr;
    QPushButton* btn_Jelentes = nullptr;
    QPushButton* btn_Nyomtatas = nullptr;
    QLabel* lbl_Allapot = nullptr;
};

} // namespace summary
