#pragma once

#include "summary/ControlChart.h"
#include "summary/qt/ChartFrame.h"

#include <QColor>

class QPainter;
class QPalette;

namespace summary {

// Draws the chart into the area with the painter's font; sizes follow the font, so the same
// drawing serves a window and a printed page. Dates run along, the daily means up; the centre
// line solid, the limits dashed and named at their right end.
void paintControlChart(QPainter& painter, const QRectF& area, const ControlChartModel& chart,
                       const ChartInk& ink);

// A widget that shows one control chart.
class ControlChartView : public ChartView {
    Q_OBJECT

public:
    explicit ControlChartView(QWidget* parent = nullptr);
    void setChart(ControlChartModel chart);
    const ControlChartModel& chart() const { return chart_; }

protected:
    void paintChart(QPainter& painter, const QRectF& area, const ChartInk& ink) const override;

private:
    ControlChartModel chart_;
};

} // namespace summary
