#pragma once

#include "summary/qt/ChartInk.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <string>

class QPainter;

namespace summary {

// What every chart draws around its own marks: the title above, value marks with light lines
// across and the value axis's caption turned up the left side, the two axes, and the marks and
// caption under the bottom one. Sizes follow the painter's font, so the same drawing serves a
// window and a printed page.
class ChartFrame {
public:
    ChartFrame(QPainter& painter, const ChartInk& ink);

    double line() const { return line_; }
    double pen() const { return pen_; }

    void paintTitle(const QRectF& area, const QString& title);
    // A value mark at height y: its label right-aligned in labelWidth left of the plot.
    void paintValueMark(const QRectF& plot, double y, double labelWidth, const QString& label);
    void paintValueCaption(const QRectF& area, const QRectF& plot, const QString& caption);
    void paintAxes(const QRectF& plot);
    void paintBottomMark(const QRectF& plot, double x, const QString& label);
    // A caption under the bottom marks; row 0 is the first line below them.
    void paintBottomCaption(const QRectF& plot, int row, const QString& caption);

private:
    QPainter& painter_;
    const ChartInk& ink_;
    double line_;
    double pen_;
};

// A widget that shows one chart in the colours of its palette; the chart's own class paints.
class ChartView : public QWidget {
public:
    explicit ChartView(QSize minimum, QWidget* parent = nullptr);

protected:
    // The chart changed: shown anew, and named to assistive tools by its title.
    void chartChanged(const std::string& title);
    virtual void paintChart(QPainter& painter, const QRectF& area, const ChartInk& ink) const = 0;
    void paintEvent(QPaintEvent* event) override;
};

QString qText(const std::string& utf8);

} // namespace summary
