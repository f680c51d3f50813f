/*
 * Renders the period report as a PDF, either in memory or through writePeriodReport into a file.
 * PeriodReportPainter draws everything with one QPainter on one QPdfWriter. The first page holds
 * the heading and the two control charts, each with its description in words below it. The day
 * table follows on pages of kPeriodRowsPerPage rows, and each table page has its own title and
 * column heads. Every footer shows the page number out of a total from periodReportPageCount, so
 * the painter must split pages by exactly the rule that function counts with.
 */
#include "summary/qt/PeriodReport.h"

#include "framework/SafeFile.h"
#include "summary/PeriodTable.h"
#include "summary/qt/ControlChartView.h"
#include "summary/qt/ReportLook.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace summary {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Converts each UTF-8 cell of one table row, in order, into the QStringList that drawRow takes.
QStringList cellsOf(const std::vector<std::string>& texts) {
    QStringList cells;
    for (const std::string& cell : texts)
        cells << text(cell);
    return cells;
}

// Meant to paint once: paint() ends the painter, after which it is no longer active on the writer.
// It holds references to the caller's header, days and charts, so those must outlive it.
class PeriodReportPainter {
public:
    // page_ is the writer's width and height in device units with its corner at 0,0, so every
    // coordinate below is measured from the painter's origin.
    PeriodReportPainter(QPdfWriter& writer, const PeriodReportHeader& header,
                        const std::vector<PeriodDay>& days, const ControlChartModel& lean,
                        const ControlChartModel& backfat)
        : writer_(writer), painter_(&writer), header_(header), days_(days), lean_(lean),
          backfat_(backfat), page_(0, 0, writer.width(), writer.height()),
          pages_(periodReportPageCount(static_cast<int>(days.size()))) {}

    // The order matters. The chart page is page one, each table page opens with newPage(), and
    // ending the painter completes the output to the writer.
    void paint() {
        paintChartsPage();
        paintTablePages();
        painter_.end();
    }

private:
    // The heading takes 10 mm for the title, 2 mm of gap and 5 mm per line, so with these four
    // lines y is 32 mm before the extra 3 mm below.
    void paintChartsPage() {
        double y =
            paintReportHeading(painter_, page_, QStringLiteral("Időszaki minősítési jelentés"),
                               {QStringLiteral("Időszak: ") + header_.range,
                                QStringLiteral("Forrás: ") + header_.source,
                                QStringLiteral("Határok: ") + header_.reference,
                                QStringLiteral("Készült: ") + header_.madeAt});
        y += millimetres(3);

        // The two charts share what is left above the footer, each with its words under it.
        const double bottom = page_.height() - millimetres(8);
        // Each chart and its words get half of the height between y and 8 mm above the page
        // bottom; with 230 mm left, each gets 115 mm.
        const double share = (bottom - y) / 2;
        for (const ControlChartModel* chart : {&lean_, &backfat_}) {
            painter_.setFont(reportFont(9));
            QStringList words;
            for (const std::string& said : chartInWords(*chart))
                words << text(said);
            const QString said = words.join(QLatin1Char('\n'));
            // The font is set before measuring because boundingRect uses the painter's current
            // font. The text is measured at full page width with the same wrap flag as drawText
            // below, so it wraps the same way when drawn.
            const QRectF wordsBox =
                painter_.boundingRect(QRectF(0, 0, page_.width(), share), Qt::TextWordWrap, said);
            // The chart takes what its words leave. With a 115 mm share and words 14 mm tall, the
            // chart gets 97 mm, the words start 1 mm below it, and 3 mm stay free before the next
            // share.
            const double chartHeight = share - wordsBox.height() - millimetres(4);
            painter_.setFont(reportFont(8));
            paintControlChart(painter_, QRectF(0, y, page_.width(), chartHeight), *chart,
                              paperInk());
            painter_.setFont(reportFont(9));
            painter_.drawText(
                QRectF(0, y + chartHeight + millimetres(1), page_.width(), wordsBox.height()),
                Qt::TextWordWrap, said);
            y += share;
        }
        paintFooter(1);
    }

    void paintTablePages() {
        const PeriodTable table = periodTable(days_, "–");
        const double width = page_.width();
        const auto columns = table.heads.size();
        // The date is the widest cell; the counts share what the means leave.
        std::vector<double> widths(columns, 0);
        // The date column gets 12% of the width, and each mean column from firstMean on gets 9.5%.
        widths[0] = width * 0.12;
        for (std::size_t column = table.firstMean; column < columns; ++column)
            widths[column] = width * 0.095;
        // The count columns 1 to firstMean-1 split what remains equally. With 9 columns and
        // firstMean 4, the five means take 47.5% and the date 12%, leaving 40.5% / 3 = 13.5% per
        // count.
        const double counts = width - widths[0] - width * 0.095 * (columns - table.firstMean);
        for (std::size_t column = 1; column < table.firstMean; ++column)
            widths[column] = counts / static_cast<double>(table.firstMean - 1);
        const double rowHeight = millimetres(5);
        const TableLayout layout{0, widths, rowHeight};
        const QStringList heads = cellsOf(table.heads);

        int page = 1;
        double y = 0;
        for (std::size_t index = 0; index < table.rows.size(); ++index) {
            // Rows are split by a fixed count rather than measured height, so the pages match
            // periodReportPageCount whatever the fonts; index 0 opens the first table page after
            // the chart page.
            const int onPage = static_cast<int>(index) % kPeriodRowsPerPage;
            if (onPage == 0) {
                writer_.newPage();
                // page was 1 for the chart page, so the first table page is numbered 2.
                ++page;
                painter_.setFont(reportFont(12, true));
                const double titleHeight = millimetres(8);
                painter_.drawText(QRectF(0, 0, width, titleHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("Napok – ") + header_.range);
                painter_.setFont(reportFont(7.5));
                // After the 8 mm title and 2 mm gap, the heads start 10 mm down and take two row
                // heights.
                y = drawHeadOnTwoLines(layout, titleHeight + millimetres(2), heads);
                paintFooter(page);
            }
            // The table's last row is the total, drawn bold.
            const bool total = index + 1 == table.rows.size();
            // Every second row on a page gets a light grey band, counted from the page's first
            // row, so each page starts unshaded.
            if (onPage % 2 == 1)
                painter_.fillRect(QRectF(0, y, width, rowHeight), QColor(0xf0, 0xf0, 0xf0));
            painter_.setFont(reportFont(7.5, total));
            drawRow(painter_, layout, y, cellsOf(table.rows[index]));
            y += rowHeight;
        }
    }

    // The means' heads are long: they may take two lines.
    double drawHeadOnTwoLines(const TableLayout& layout, double top, const QStringList& heads) {
        // The current font is kept so the rows after the head return to the plain table font.
        const QFont plain = painter_.font();
        QFont bold = plain;
        bold.setBold(true);
        painter_.setFont(bold);
        // Two row heights with bottom alignment put one-line and wrapped heads on the same bottom
        // line, just above the rule.
        const double height = layout.rowHeight * 2;
        double x = layout.left;
        for (int column = 0; column < heads.size(); ++column) {
            const double cell = layout.widths[static_cast<std::size_t>(column)];
            const Qt::Alignment align =
                (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom;
            // A 0.5 mm inset on each side keeps neighbouring heads apart.
            painter_.drawText(QRectF(x + millimetres(0.5), top, cell - millimetres(1), height),
                              align | Qt::TextWordWrap, heads[column]);
            x += cell;
        }
        painter_.setFont(plain);
        const double rule = top + height + millimetres(0.5);
        painter_.setPen(QPen(Qt::black, millimetres(0.25)));
        painter_.drawLine(QPointF(layout.left, rule),
                          QPointF(layout.left + tableWidth(layout), rule));
        // Returns where the first row starts. With heads at 10 mm and 5 mm rows, the rule falls at
        // 20.5 mm and the first row at 21 mm.
        return rule + millimetres(0.5);
    }

    void paintFooter(int page) {
        paintReportFooter(painter_, page_,
                          QStringLiteral("TAMLOR UF-300 adatgyűjtő – időszaki jelentés, ") +
                              header_.range,
                          page, pages_);
    }

    QPdfWriter& writer_;
    QPainter painter_;
    const PeriodReportHeader& header_;
    const std::vector<PeriodDay>& days_;
    const ControlChartModel& lean_;
    const ControlChartModel& backfat_;
    QRectF page_;
    int pages_;
};

} // namespace

// One chart page plus the table pages, rounded up. 28 days give 29 rows and 2 pages in all, and 44
// days fill one table page exactly with 45 rows. 45 days need a second table page, 3 pages in all.
int periodReportPageCount(int days) {
    // The table has a row for every day and one for the total.
    return 1 + (days + 1 + kPeriodRowsPerPage - 1) / kPeriodRowsPerPage;
}

QByteArray periodReportPdf(const PeriodReportHeader& header, const std::vector<PeriodDay>& days,
                           const ControlChartModel& lean, const ControlChartModel& backfat) {
    QByteArray bytes;
    // The PDF is written into bytes through an in-memory buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer's scope ends in this block, after paint() has ended its painter and before
        // bytes is returned.
        QPdfWriter writer(&buffer);
        setUpReport(writer, QStringLiteral("Időszaki minősítési jelentés ") + header.range);
        PeriodReportPainter(writer, header, days, lean, backfat).paint();
    }
    return bytes;
}

void writePeriodReport(const std::string& path, const PeriodReportHeader& header,
                       const std::vector<PeriodDay>& days, const ControlChartModel& lean,
                       const ControlChartModel& backfat) {
    // The whole PDF is built in memory before the file is touched, so if building it throws,
    // replaceFileSafely is never called.
    const QByteArray bytes = periodReportPdf(header, days, lean, backfat);
    framework::replaceFileSafely(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace summary
