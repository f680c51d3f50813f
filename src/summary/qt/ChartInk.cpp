#include "summary/qt/ChartInk.h"

#include <QPalette>

namespace summary {

ChartInk screenInk(const QPalette& palette) {
    const QColor paper = palette.color(QPalette::Active, QPalette::Base);
    // The limit lines keep their red, deep on a light ground and pale on a dark one.
    const QColor mark =
        paper.lightness() < 128 ? QColor(0xff, 0x8a, 0x80) : QColor(0x80, 0x00, 0x00);
    return {paper,
            palette.color(QPalette::Active, QPalette::Text),
            palette.color(QPalette::Active, QPalette::Midlight),
            mark,
            palette.color(QPalette::Active, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Highlight)};
}

ChartInk paperInk() {
    return {Qt::white, Qt::black, QColor(0xc8, 0xc8, 0xc8), QColor(0x80, 0x00, 0x00),
            Qt::black, Qt::black};
}

} // namespace summary
