/*
 * Paints the day report onto a paged device: ReportPainter draws a first page of heading, outcome
 * and measure tables, notes and two bar charts, then list pages holding kReportRowsPerPage
 * carcasses each, skipping those not graded, with every footer numbering its page against the
 * count dayReportPageCount gives. dayReportPdf renders the report into an in-memory PDF,
 * writeDayReport stores that PDF, and openWith and openInViewer hand a file to an outside viewer
 * and report the result through a callback run from the event loop.
 */
#include "summary/qt/DayReport.h"

#include "framework/Exception.h"
#include "framework/SafeFile.h"
#include "framework/qt/QtText.h"
#include "summary/FigureText.h"
#include "summary/SummaryTable.h"
#include "summary/qt/BarChartView.h"
#include "summary/qt/ReportLook.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace summary {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// One line over the carcass list: where its numbers and categories come from.
QString listNote(const DayFigures& figures) {
    // The note follows the day file's state; the empty string after the switch is reached only for
    // a value outside these cases.
    switch (figures.dayFile) {
    case DayFileState::NotProcessed:
        return QStringLiteral("Feldolgozás előtt: a sorszám a műszeré, vágási sorszám és kézi "
                              "kategória még nincs.");
    case DayFileState::InStep:
        return QStringLiteral("A vágási sorszám (VAGSORSZ) és az osztály a napi állományból "
                              "(%1) való.")
            .arg(text(figures.dayFileName));
    case DayFileState::OutOfStep:
        return QStringLiteral("A napi állomány (%1) nem egyezik a naplókkal: vágási sorszám és "
                              "kézi kategória csak az egyező vágásoknál áll.")
            .arg(text(figures.dayFileName));
    case DayFileState::Unreadable:
        return QStringLiteral("A napi állomány (%1) nem olvasható: a sorszám a műszeré, kézi "
                              "kategória nem látszik.")
            .arg(text(figures.dayFileName));
    }
    return {};
}

class ReportPainter {
public:
    // painter_ begins on the device here, and page_ is the device's size in its own units; header
    // and summary are held by reference and must outlive the painter. The total page count is
    // needed before painting so every footer can show it.
    ReportPainter(QPagedPaintDevice& pages, const DayReportHeader& header,
                  const DaySummary& summary)
        : pages_(pages), painter_(&pages), header_(header), summary_(summary),
          page_(0, 0, pages.width(), pages.height()) {
        for (const Carcass& carcass : summary.carcasses()) {
            if (carcass.outcome != Outcome::NotGraded)
                ++listed_;
        }
        pageCount_ = dayReportPageCount(listed_);
    }

    // An inactive painter means the device could not be started; end tells whether the pages were
    // finished.
    bool paint() {
        if (!painter_.isActive())
            return false;
        paintFiguresPage();
        paintListPages();
        return painter_.end();
    }

private:
    void paintFiguresPage() {
        const DayFigures& figures = summary_.figures();
        // The heading returns the height below it, where the tables start.
        double y = paintReportHeading(
            painter_, page_, QStringLiteral("Napi minősítési jelentés"),
            {
                QStringLiteral("Vágás dátuma: ") + header_.date,
                QStringLiteral("Vágóhíd tenyészetkódja: ") + header_.holdingCode,
                QStringLiteral("Terminál gyári száma: ") + header_.serialNumber,
                QStringLiteral("Minősítő engedélyszáma: ") + header_.permitNumber,
                QStringLiteral("Készült: ") + header_.madeAt,
            });
        y += millimetres(4);

        painter_.setFont(reportFont(9));
        const double rowHeight = millimetres(4.6);
        // The measures' heads are the longer ones: that table takes the larger part.
        const double outcomesWidth = page_.width() * 0.44;
        const double measuresWidth = page_.width() * 0.52;
        const TableLayout outcomes{
            0, {outcomesWidth * 0.6, outcomesWidth * 0.18, outcomesWidth * 0.22}, rowHeight};
        const TableLayout measures{page_.width() - measuresWidth,
                                   {measuresWidth * 0.31, measuresWidth * 0.23,
                                    measuresWidth * 0.23, measuresWidth * 0.23},
                                   rowHeight};
        // left and right follow the bottoms of the two tables separately, since they may have
        // different row counts.
        double left =
            drawHead(painter_, outcomes, y,
                     {QStringLiteral("Osztály"), QStringLiteral("Darab"), QStringLiteral("Arány")});
        for (const OutcomeRow& row : outcomeRows(figures)) {
            drawRow(painter_, outcomes, left,
                    {text(row.caption), text(row.count), text(row.share)});
            left += rowHeight;
        }
        double right = drawHead(painter_, measures, y,
                                {QString(), QStringLiteral("Átlag"), QStringLiteral("Legkisebb"),
                                 QStringLiteral("Legnagyobb")});
        for (const MeasureLine& line : measureLines(figures)) {
            // A coverage line is one italic cell as wide as the whole table; the plain font is
            // restored for the next row.
            if (line.coverage) {
                QFont italic = painter_.font();
                italic.setItalic(true);
                const QFont plain = painter_.font();
                painter_.setFont(italic);
                drawRow(painter_, {measures.left, {tableWidth(measures)}, rowHeight}, right,
                        {text(line.caption)});
                painter_.setFont(plain);
            } else {
                drawRow(painter_, measures, right,
                        {QStringLiteral("  ") + text(line.caption), text(line.mean), text(line.min),
                         text(line.max)});
            }
            right += rowHeight;
        }
        // Notes start under the longer of the two tables.
        y = std::max(left, right) + millimetres(3);
        std::vector<std::string> notes = figureNotes(figures);
        // The day file's note, when there is one, comes first.
        if (const std::string numbering = dayFileNote(figures); !numbering.empty())
            notes.insert(notes.begin(), numbering);
        for (const std::string& note : notes) {
            const QRectF box(0, y, page_.width(), rowHeight * 3);
            // The wrapped height is measured so each note starts just under the last one, plus 1
            // mm.
            const QRectF used = painter_.boundingRect(box, Qt::TextWordWrap, text(note));
            painter_.drawText(box, Qt::TextWordWrap, text(note));
            y += used.height() + millimetres(1);
        }
        y += millimetres(2);

        // The two charts share what is left above the footer.
        const double chartsBottom = page_.height() - millimetres(8);
        // What is left above an 8 mm footer band is split in two; each chart is 2 mm shorter for a
        // gap, and drawn in paperInk so the page is black on white whatever the theme.
        const double chartHeight = (chartsBottom - y) / 2;
        painter_.setFont(reportFont(8));
        paintBarChart(painter_, QRectF(0, y, page_.width(), chartHeight - millimetres(2)),
                      leanChart(figures), paperInk());
        paintBarChart(painter_,
                      QRectF(0, y + chartHeight, page_.width(), chartHeight - millimetres(2)),
                      weightChart(figures), paperInk());
        paintFooter(1);
    }

    void paintListPages() {
        const std::vector<Carcass>& carcasses = summary_.carcasses();
        const double rowHeight = millimetres(4.9);
        const double width = page_.width();
        const TableLayout table{0,
                                {width * 0.07, width * 0.12, width * 0.12, width * 0.08,
                                 width * 0.11, width * 0.12, width * 0.12, width * 0.11,
                                 width * 0.15},
                                rowHeight};
        const QStringList heads = {
            QStringLiteral("Sor"),       QStringLiteral("Műszer sz."), QStringLiteral("Vágási sz."),
            QStringLiteral("Idő"),       QStringLiteral("Súly (kg)"),  QStringLiteral("Szalonna"),
            QStringLiteral("Karajizom"), QStringLiteral("Színhús %"),  QStringLiteral("Osztály")};
        const QString numbering = listNote(summary_.figures());
        int page = 1;
        // onPage starts at the limit so the first listed carcass opens a page; page starts at 1,
        // the figures page, and is raised before each list page's footer.
        int onPage = kReportRowsPerPage;
        double y = 0;
        // Rows are numbered index + 1 over all carcasses, skipped ones included, so the number
        // keeps a carcass's place in the journals.
        for (std::size_t index = 0; index < carcasses.size(); ++index) {
            const Carcass& carcass = carcasses[index];
            if (carcass.outcome == Outcome::NotGraded)
                continue;
            // Each new list page gets its title, the numbering note, the column heads and its
            // footer before any row.
            if (onPage == kReportRowsPerPage) {
                pages_.newPage();
                ++page;
                onPage = 0;
                painter_.setFont(reportFont(12, true));
                const double titleHeight = millimetres(8);
                painter_.drawText(QRectF(0, 0, width, titleHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter,
                                  QStringLiteral("Vágások listája – ") + header_.date);
                painter_.setFont(reportFont(8));
                const double noteHeight = millimetres(4);
                painter_.drawText(QRectF(0, titleHeight, width, noteHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, numbering);
                painter_.setFont(reportFont(9));
                y = drawHead(painter_, table, titleHeight + noteHeight + millimetres(1), heads);
                paintFooter(page);
            }
            // Every second row on a page is shaded.
            if (onPage % 2 == 1)
                painter_.fillRect(QRectF(0, y, width, rowHeight), QColor(0xf0, 0xf0, 0xf0));
            drawRow(painter_, table, y, rowCells(index + 1, carcass));
            y += rowHeight;
            ++onPage;
        }
    }

    // A cell stays blank where it has no value: a sequence of 0 or less, no booked running number,
    // weight on an unreadable carcass, or the three measures on a carcass without a class. The
    // time is converted from CP1250.
    static QStringList rowCells(std::size_t journalLine, const Carcass& carcass) {
        const bool read = carcass.outcome != Outcome::Unreadable;
        const bool classed = isClass(carcass.outcome);
        return {QString::number(journalLine),
                carcass.sequence > 0 ? QString::number(carcass.sequence) : QString(),
                carcass.booked ? QString::number(carcass.booked->runningNumber) : QString(),
                framework::qStringFromCp1250(carcass.time),
                read ? text(decimalText(carcass.weight, 1)) : QString(),
                classed ? text(decimalText(carcass.backfat, 0)) : QString(),
                classed ? text(decimalText(carcass.loin, 0)) : QString(),
                classed ? text(decimalText(carcass.lean, 1)) : QString(),
                text(classCaption(carcass))};
    }

    void paintFooter(int page) {
        paintReportFooter(painter_, page_,
                          QStringLiteral("TAMLOR UF-300 adatgyűjtő – napi jelentés, ") +
                              header_.date,
                          page, pageCount_);
    }

    QPagedPaintDevice& pages_;
    QPainter painter_;
    const DayReportHeader& header_;
    const DaySummary& summary_;
    QRectF page_;
    int listed_ = 0;
    int pageCount_ = 1;
};

} // namespace

// Ceiling division plus the figures page: 0 listed gives 1 page, 50 give 2, 51 give 3.
int dayReportPageCount(int listedCarcasses) {
    return 1 + (listedCarcasses + kReportRowsPerPage - 1) / kReportRowsPerPage;
}

bool paintDayReport(QPagedPaintDevice& pages, const DayReportHeader& header,
                    const DaySummary& summary) {
    // The painter lives only for this call, so header and summary outlive it.
    return ReportPainter(pages, header, summary).paint();
}

// The writer sits in an inner scope so its destruction finishes the PDF into the buffer before the
// bytes are returned.
QByteArray dayReportPdf(const DayReportHeader& header, const DaySummary& summary) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReport(writer, QStringLiteral("Napi minősítési jelentés ") + header.date);
        paintDayReport(writer, header, summary);
    }
    return bytes;
}

void writeDayReport(const std::string& path, const DayReportHeader& header,
                    const DaySummary& summary) {
    // The whole PDF is made in memory before anything is written.
    const QByteArray bytes = dayReportPdf(header, summary);
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A failure to create the folder is not raised here; error only absorbs it.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    // Something in the way of the folder is reported by the write itself, with its own reason.
    framework::replaceFileSafely(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void openWith(const QString& program, const std::string& path, std::function<void(bool)> done) {
    // The process has no parent and deletes itself later once it has finished or failed to start;
    // both connections use it as context, so their lambdas go with it.
    auto* opener = new QProcess;
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, done](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         done(status == QProcess::NormalExit && exitCode == 0);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, done](QProcess::ProcessError error) {
                         // Only a failure to start is handled here, since a process that never
                         // started emits no finished; other errors are left to finished.
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         done(false);
                     });
    // The viewer may outlive the station; its output is not ours to show.
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is thrown away; standard error goes on to the station's own.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->start(program, {QString::fromStdString(path)});
}

void openInViewer(const std::string& path, std::function<void(bool)> done) {
    const QString platform = QGuiApplication::platformName();
    // Headless platforms have no viewer; done still runs later from the event loop, as it does on
    // every other path.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QTimer::singleShot(0, [done] { done(false); });
        return;
    }
#ifdef Q_OS_WIN
    // openUrl's answer is known at once but is delivered through a zero timer, so done is never
    // called before this function returns.
    const bool opened =
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    QTimer::singleShot(0, [done, opened] { done(opened); });
#else
    openWith(QStringLiteral("xdg-open"), path, std::move(done));
#endif
}

} // namespace summary
