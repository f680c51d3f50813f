#pragma once

#include <QColor>

class QPalette;

namespace summary {

// The colours a chart is drawn in besides its bars and spans: the window's palette on screen,
// so a chart reads on a dark theme as on a light one, and black on white on paper whatever the
// desktop's theme.
struct ChartInk {
    QColor paper;
    QColor text;    // text, axes, a control chart's daily means and limits
    QColor grid;    // the light lines across
    QColor mark;    // a bar chart's class borders and band limits
    QColor centre;  // a control chart's centre line
    QColor outside; // a control chart's days outside the limits
};

ChartInk screenInk(const QPalette& palette);
ChartInk paperInk();

} // namespace summary
