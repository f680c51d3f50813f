#pragma once

#include "summary/Charts.h"
#include "summary/qt/ChartFrame.h"

#include <QColor>

class QPainter;
class QPalette;

namespace summary {

QColor qColour(Colour colour);

// Draws the chart into the area with the painter's font; sizes follow the font, so the same
// drawing serves a window and a printed page. The area is filled with the ink's paper.
void paintBarChart(QPainter& painter, const QRectF& area, const BarChart& chart,
                   const ChartInk& ink);

// A widget that shows one chart in the colours of its palette.
class BarChartView : public ChartView {
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);
    void setChart(BarChart chart);
    const BarChart& chart() const { return chart_; }

protected:
    void paintChart(QPainter& painter, const QRectF& area, const ChartInk& ink) const override;

private:
    BarChart chart_;
};

} // namespace summary
