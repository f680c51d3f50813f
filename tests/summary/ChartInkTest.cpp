/*
 * Checks that the summary window's bar charts follow a dark theme on screen, while a chart painted
 * with paper ink stays black on white. A fixture swaps the application palette for a dark one
 * before each test and puts the saved palette back afterwards. The tests measure pixel contrast
 * with sRGB relative luminance and the contrast ratio built on it. They take the chart's ground
 * from pixel (1, 1) and look for title ink in the top rows.
 */
#include "summary/qt/BarChartView.h"
#include "summary/qt/SummaryWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Linearises each 0–255 channel and weights the three, so black gives 0 and white gives 1.
double luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double share = value / 255.0;
        return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb one, QRgb other) {
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    // The ratio runs from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (lighter + 0.05) / (darker + 0.05);
}

// The strongest contrast of any pixel in the rows against the picture's corner (its ground).
double strongestContrast(const QImage& image, int fromRow, int toRow) {
    const QRgb ground = image.pixel(1, 1);
    // Starts at 1, the ratio of a colour with itself, so rows that hold only ground give 1; the
    // end row is clamped to the image height, while fromRow must already be in range.
    double strongest = 1;
    for (int y = fromRow; y < std::min(toRow, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, contrast(image.pixel(x, y), ground));
    }
    return strongest;
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    return dark;
}

class ChartInkTest : public testing::Test {
protected:
    void SetUp() override {
        // The palette is application-wide, so it is saved here and restored in TearDown; otherwise
        // later tests would run under the dark theme.
        light_ = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override { QApplication::setPalette(light_); }

private:
    QPalette light_;
};

TEST_F(ChartInkTest, UnderADarkThemeTheWindowsChartsAreDarkAndTheirTitlesRead) {
    summary::TSummaryWindow window;
    // An empty day is enough: the charts still draw their ground and titles.
    window.showFigures(summary::DayFigures{}, QStringLiteral("2024.03.15"));
    window.show();
    for (summary::BarChartView* view : {window.chr_Szinhus, window.chr_Suly}) {
        const QImage picture = view->grab().toImage();
        // The chart's ground must be the theme's Base colour, not a fixed light fill.
        EXPECT_EQ(picture.pixel(1, 1), darkPalette().color(QPalette::Base).rgb());
        // The title band is 4 rows plus 1.3 text lines, with the fraction cut off; a 15-pixel font
        // gives 4 + 19 = 23 rows.
        const int titleRows = 4 + static_cast<int>(view->fontMetrics().height() * 1.3);
        // Some title pixel must reach a ratio of at least 7 against the ground; the message names
        // the failing chart.
        EXPECT_GE(strongestContrast(picture, 4, titleRows), 7.0)
            << view->objectName().toStdString();
    }
}

TEST_F(ChartInkTest, OnPaperTheChartStaysBlackOnWhiteWhateverTheTheme) {
    QImage page(600, 300, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
        // The painter lives in its own block so that it ends, and the painting is finished, before
        // the pixels are read.
        QPainter painter(&page);
        // The pen is the dark theme's light text colour, so the check shows that the paper ink
        // replaces whatever pen the painter brings.
        painter.setPen(QApplication::palette().color(QPalette::Text));
        paintBarChart(painter, QRectF(page.rect()), summary::weightChart(summary::DayFigures{}),
                      summary::paperInk());
    }
    // The gray fill must be painted over with a white ground.
    EXPECT_EQ(page.pixel(1, 1), QColor(Qt::white).rgb());
    const int titleRows = static_cast<int>(QFontMetrics(QApplication::font()).height() * 1.3);
    // A ratio of 15 lets only near-black title ink on white pass.
    EXPECT_GE(strongestContrast(page, 0, titleRows), 15.0);
}

} // namespace
