/*
 * Paints a DisplayTerminal's rows as a fixed grid of monospaced cells, green ink on dark glass.
 * The widget's size comes from one cell times the terminal's columns and rows plus a margin, and
 * it does not stretch. Each character is drawn in its own cell so the cursor's cell can be shown
 * inverted.
 */
#include "devicesim/qt/ScreenWidget.h"

#include "devicesim/DisplayTerminal.h"

#include <QFontDatabase>
#include <QPainter>

namespace devicesim {

namespace {
constexpr int kMargin = 8;
const QColor kGlass(18, 32, 20);
const QColor kInk(140, 255, 150);
} // namespace

ScreenWidget::ScreenWidget(const DisplayTerminal& terminal, QWidget* parent)
    : QWidget(parent), terminal_(terminal) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(18);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Display screen"));
}

// In a fixed-pitch font every character advances like 'M', so one cell fits any character.
QSize ScreenWidget::cellSize() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()};
}

// For example, a 14-pixel cell and 20 columns give a width of 14 * 20 + 16 = 296.
QSize ScreenWidget::sizeHint() const {
    const QSize cell = cellSize();
    return {cell.width() * DisplayTerminal::kColumns + 2 * kMargin,
            cell.height() * DisplayTerminal::kRows + 2 * kMargin};
}

void ScreenWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGlass);
    painter.setFont(font());
    const QSize cell = cellSize();
    const int ascent = QFontMetrics(font()).ascent();
    // Rows are numbered from 1, as the terminal numbers them; text past kColumns is not drawn.
    for (int row = 1; row <= DisplayTerminal::kRows; ++row) {
        const QString text = QString::fromStdString(terminal_.row(row));
        const int top = kMargin + (row - 1) * cell.height();
        for (int column = 0; column < text.size() && column < DisplayTerminal::kColumns; ++column) {
            const QRect box(kMargin + column * cell.width(), top, cell.width(), cell.height());
            // The cursor column counts from 1, hence column + 1 against the 0-based loop index.
            const bool cursorHere = terminal_.cursorVisible() && terminal_.cursorRow() == row &&
                                    terminal_.cursorColumn() == column + 1;
            painter.fillRect(box, cursorHere ? kInk : kGlass);
            painter.setPen(cursorHere ? kGlass : kInk);
            // Text is placed on its baseline, top plus ascent, so glyphs sit inside the cell.
            painter.drawText(box.left(), top + ascent, QString(text[column]));
        }
    }
}

} // namespace devicesim
