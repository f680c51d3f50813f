#pragma once

#include "summary/DaySummary.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

namespace summary {

// A bar chart of counts as the summary window and the day report draw it.
struct BarChart {
    struct Bar {
        double from;
        int count;
        QColor colour;
    };
    // A value marked by a line across the bars, with its label at the top.
    struct Mark {
        double at;
        QString label;
    };
    // A caption over a span of the value axis (a class between its borders).
    struct Span {
        double from;
        double to;
        QString label;
        QColor colour;
    };

    QString title;
    QString valueAxis;
    QString countAxis;
    double barWidth = 1;
    std::vector<Bar> bars;
    std::vector<Mark> marks;
    std::vector<Span> spans;
    // Said under the chart (values beyond the bars).
    QString note;
};

// Lean % in bars of one percent coloured by class, the class borders marked.
BarChart leanChart(const DayFigures& figures);
// Hot carcass weight in bars of 2 kg, the 50 and 120 kg band limits marked.
BarChart weightChart(const DayFigures& figures);

// The colour of a class's bars and of its row.
QColor outcomeColour(Outcome outcome);

// Draws the chart into the area with the painter's font; sizes follow the font, so the same
// drawing serves a window and a printed page.
void paintBarChart(QPainter& painter, const QRectF& area, const BarChart& chart);

// A widget that shows one chart.
class BarChartView : public QWidget {
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);
    void setChart(BarChart chart);
    const BarChart& chart() const { return chart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarChart chart_;
};

} // namespace summary
