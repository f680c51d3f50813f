/*
 * Runs the period window: the user picks a day range, optionally a separate reference range for
 * the chart limits, and a source, and load() reads the days on a worker thread. The worker posts
 * progress and results back to the GUI thread as queued calls tagged with a run number, and
 * showProgress and finishLoad drop any call whose number is no longer run_. finishLoad stores the
 * loaded days, and showDays derives from them the shown days, both control charts, the table with
 * out-of-limit means marked, and the notes. saveCsv and savePdf export that state and do nothing
 * while a load runs.
 */
#include "summary/qt/PeriodWindow.h"

#include "framework/ErrorReport.h"
#include "framework/SafeFile.h"
#include "summary/FigureText.h"
#include "summary/PeriodTable.h"
#include "summary/qt/ControlChartView.h"
#include "summary/qt/PeriodReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace summary {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Month and day go through unsigned, the conversion std::chrono::month and day offer.
QDate qDateOf(Date date) {
    return QDate(static_cast<int>(date.year()),
                 static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

// The inverse of qDateOf: year / int / int builds a std::chrono::year_month_day.
Date dateOf(const QDate& date) {
    return std::chrono::year{date.year()} / date.month() / date.day();
}

// Gives the date fields one look: a dotted year-first format and a calendar popup.
QDateEdit* dateEdit(QWidget* parent, const char* name, Date date) {
    auto* field = new QDateEdit(qDateOf(date), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    field->setCalendarPopup(true);
    return field;
}

// Labels for longer text wrap, sit at the top left and can be selected with the mouse.
QLabel* wordsLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Puts one description line per text line, as the PDF report does.
QString chartWords(const ControlChartModel& chart) {
    QStringList words;
    for (const std::string& said : chartInWords(chart))
        words << text(said);
    return words.join(QLatin1Char('\n'));
}

// Drops the dots from a date text so it can go into a file name.
QString compactDate(Date date) {
    return text(dateText(date)).remove(QLatin1Char('.'));
}

} // namespace

TPeriodWindow::TPeriodWindow(std::vector<Source> sources, Date today, std::string folder,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), sources_(std::move(sources)), folder_(std::move(folder)) {
    setObjectName(QStringLiteral("frm_Idoszak"));
    setWindowTitle(QStringLiteral("Időszak"));
    // Closing does not delete the window, so when shown again it still has its range and results.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The default range is 28 days with today included: its first day is 27 days before today.
    const Date monthAgo{std::chrono::sys_days{today} - std::chrono::days{27}};
    de_Tol = dateEdit(this, "de_Tol", monthAgo);
    de_Ig = dateEdit(this, "de_Ig", today);
    chk_Viszonyitas =
        new QCheckBox(QStringLiteral("&Viszonyítási időszak a határokhoz, ha más:"), this);
    chk_Viszonyitas->setObjectName(QStringLiteral("chk_Viszonyitas"));
    de_ViszTol = dateEdit(this, "de_ViszTol", monthAgo);
    de_ViszIg = dateEdit(this, "de_ViszIg", today);
    // The reference fields are editable only while the checkbox is ticked, and load() reads them
    // only then.
    de_ViszTol->setEnabled(false);
    de_ViszIg->setEnabled(false);
    connect(chk_Viszonyitas, &QCheckBox::toggled, this, [this](bool on) {
        de_ViszTol->setEnabled(on);
        de_ViszIg->setEnabled(on);
    });
    cmb_Forras = new QComboBox(this);
    cmb_Forras->setObjectName(QStringLiteral("cmb_Forras"));
    for (const Source& source : sources_)
        cmb_Forras->addItem(source.name);
    // With a single source there is nothing to choose, so the box is disabled.
    cmb_Forras->setEnabled(sources_.size() > 1);
    btn_Megjelenites = new QPushButton(QStringLiteral("&Megjelenítés"), this);
    btn_Megjelenites->setObjectName(QStringLiteral("btn_Megjelenites"));
    // The slots run inside framework::runGuarded, which receives anything load, saveCsv or savePdf
    // throws.
    connect(btn_Megjelenites, &QPushButton::clicked, this,
            [this] { framework::runGuarded([this] { load(); }); });

    prg_Betoltes = new QProgressBar(this);
    prg_Betoltes->setObjectName(QStringLiteral("prg_Betoltes"));
    // %v and %m show the days done out of the days to read.
    prg_Betoltes->setFormat(QStringLiteral("%v / %m nap"));
    prg_Betoltes->setVisible(false);
    lbl_Allapot = wordsLabel(this, "lbl_Allapot");

    tbl_Napok = new QTableWidget(this);
    tbl_Napok->setObjectName(QStringLiteral("tbl_Napok"));
    tbl_Napok->setAccessibleName(QStringLiteral("A napok számai"));
    tbl_Napok->verticalHeader()->hide();
    tbl_Napok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_Napok->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_Napok->verticalHeader()->setDefaultSectionSize(20);
    tbl_Napok->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    chr_Szinhus = new ControlChartView(this);
    chr_Szinhus->setObjectName(QStringLiteral("chr_Szinhus"));
    chr_Szalonna = new ControlChartView(this);
    chr_Szalonna->setObjectName(QStringLiteral("chr_Szalonna"));
    lbl_Szinhus = wordsLabel(this, "lbl_Szinhus");
    lbl_Szalonna = wordsLabel(this, "lbl_Szalonna");
    lbl_Megjegyzes = wordsLabel(this, "lbl_Megjegyzes");
    lbl_Megjegyzes->setVisible(false);

    btn_Csv = new QPushButton(QStringLiteral("&CSV mentése..."), this);
    btn_Csv->setObjectName(QStringLiteral("btn_Csv"));
    btn_Pdf = new QPushButton(QStringLiteral("&PDF jelentés..."), this);
    btn_Pdf->setObjectName(QStringLiteral("btn_Pdf"));
    connect(btn_Csv, &QPushButton::clicked, this,
            [this] { framework::runGuarded([this] { saveCsv(); }); });
    connect(btn_Pdf, &QPushButton::clicked, this,
            [this] { framework::runGuarded([this] { savePdf(); }); });
    // Nothing can be exported before a load has succeeded.
    btn_Csv->setEnabled(false);
    btn_Pdf->setEnabled(false);

    // askSavePath and madeAt are public members that can be replaced, so the dialog and the clock
    // can be swapped out; these are the defaults.
    askSavePath = [this](const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Mentés"), suggested, filter);
    };
    madeAt = [] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
    };

    auto* range = new QHBoxLayout;
    // Each caption is its field's buddy, so the caption's & mnemonic moves focus to that field.
    const auto labelled = [this, range](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        range->addWidget(label);
        range->addWidget(field);
    };
    labelled(QStringLiteral("&Tól:"), de_Tol);
    labelled(QStringLiteral("&Ig:"), de_Ig);
    labelled(QStringLiteral("&Forrás:"), cmb_Forras);
    range->addWidget(btn_Megjelenites);
    range->addStretch(1);
    auto* reference = new QHBoxLayout;
    reference->addWidget(chk_Viszonyitas);
    reference->addWidget(de_ViszTol);
    reference->addWidget(new QLabel(QStringLiteral("–"), this));
    reference->addWidget(de_ViszIg);
    reference->addStretch(1);
    auto* progress = new QHBoxLayout;
    progress->addWidget(prg_Betoltes);
    progress->addWidget(lbl_Allapot, 1);

    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(tbl_Napok, 1);
    tableColumn->addWidget(lbl_Megjegyzes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_Csv);
    buttons->addWidget(btn_Pdf);
    buttons->addStretch(1);
    tableColumn->addLayout(buttons);
    auto* chartsColumn = new QVBoxLayout;
    chartsColumn->addWidget(chr_Szinhus, 1);
    chartsColumn->addWidget(lbl_Szinhus);
    chartsColumn->addWidget(chr_Szalonna, 1);
    chartsColumn->addWidget(lbl_Szalonna);

    // Rows 0 to 2 span both columns, and row 3 takes the spare height, with the table column twice
    // as wide as the charts.
    auto* layout = new QGridLayout(this);
    layout->addLayout(range, 0, 0, 1, 2);
    layout->addLayout(reference, 1, 0, 1, 2);
    layout->addLayout(progress, 2, 0, 1, 2);
    layout->addLayout(tableColumn, 3, 0);
    layout->addLayout(chartsColumn, 3, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    resize(1400, 820);
}

TPeriodWindow::~TPeriodWindow() {
    // The worker reaches this through queued calls, so it is stopped and joined before the members
    // and child widgets go away.
    stopWorker();
}

// request_stop sets the token given to the source's read, and join waits for the worker to return.
void TPeriodWindow::stopWorker() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void TPeriodWindow::load() {
    const DateRange shown{dateOf(de_Tol->date()), dateOf(de_Ig->date())};
    // Invalid ranges are reported in red, and the earlier results and worker are left as they
    // were.
    if (shown.from > shown.to) {
        showStatus(QStringLiteral("A kezdő nap (Tól) nem lehet a záró nap (Ig) után."), true);
        return;
    }
    // Without the checkbox, the limits come from the shown days themselves.
    DateRange reference = shown;
    if (chk_Viszonyitas->isChecked()) {
        reference = {dateOf(de_ViszTol->date()), dateOf(de_ViszIg->date())};
        if (reference.from > reference.to) {
            showStatus(QStringLiteral("A viszonyítási időszak kezdő napja nem lehet a záró "
                                      "napja után."),
                       true);
            return;
        }
    }
    // With no sources, currentIndex() is -1, so the cast index is out of range and at() throws
    // std::out_of_range.
    const Source& source = sources_.at(static_cast<std::size_t>(cmb_Forras->currentIndex()));
    // Any earlier load is stopped and joined first. A stopped worker posts no result, and progress
    // it already queued carries an old run number.
    stopWorker();
    // Every load gets a new number. Its queued calls carry it, so calls from a superseded load no
    // longer match run_ and are ignored.
    const int run = ++run_;
    loading_ = true;
    shown_ = shown;
    reference_ = reference;
    sourceName_ = source.name;
    // The dates to read cover both the shown and the reference range.
    const std::vector<Date> dates = datesOf({shown, reference});
    // The bar starts at the number of dates; showProgress may replace its maximum with the
    // reader's total.
    prg_Betoltes->setRange(0, static_cast<int>(dates.size()));
    prg_Betoltes->setValue(0);
    prg_Betoltes->setVisible(true);
    btn_Csv->setEnabled(false);
    btn_Pdf->setEnabled(false);
    showStatus(QStringLiteral("A napok olvasása: %1 – %2...").arg(rangeText(), source.name));

    // The worker captures the read function and the dates by value, so it touches neither sources_
    // nor any widget. It reaches this only through queued calls, which run on the window's thread.
    worker_ = std::jthread([this, run, read = source.read, dates](std::stop_token stop) {
        std::vector<PeriodDay> days;
        std::string failure;
        try {
            days = read(
                dates,
                [this, run](int done, int total) {
                    QMetaObject::invokeMethod(
                        this, [this, run, done, total] { showProgress(run, done, total); },
                        Qt::QueuedConnection);
                },
                stop);
        } catch (const std::exception& error) {
            // The failure is kept as text for finishLoad to report.
            failure = error.what();
        }
        // A stopped load posts nothing, so finishLoad only sees loads that ran to the end or
        // failed.
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, run, days = std::move(days), failure]() mutable {
                finishLoad(run, std::move(days), failure);
            },
            Qt::QueuedConnection);
    });
}

void TPeriodWindow::showProgress(int run, int done, int total) {
    if (run != run_)
        return;
    // The maximum follows the reader's total, which can differ from the count of dates set in
    // load().
    prg_Betoltes->setMaximum(total);
    prg_Betoltes->setValue(done);
}

void TPeriodWindow::finishLoad(int run, std::vector<PeriodDay> days, const std::string& failure) {
    if (run != run_)
        return;
    loading_ = false;
    prg_Betoltes->setVisible(false);
    // A failed load leaves no days, and showDays still runs, so the table and charts of the
    // earlier load are replaced too.
    loadedDays_ = failure.empty() ? std::move(days) : std::vector<PeriodDay>{};
    showDays();
    if (!failure.empty()) {
        showStatus(
            QStringLiteral("A napok nem olvashatók (%1): %2").arg(sourceName_, text(failure)),
            true);
    } else {
        // The day count is shownDays_.size(), the days read inside the shown range, which is not
        // necessarily the length of the range.
        const PeriodDay total = periodTotal(shownDays_);
        showStatus(QStringLiteral("%1 (%2): %3 vágási nap, %4 vágás.")
                       .arg(rangeText(), sourceName_)
                       .arg(shownDays_.size())
                       .arg(total.carcasses));
    }
    // Export is offered only after a successful load.
    btn_Csv->setEnabled(failure.empty());
    btn_Pdf->setEnabled(failure.empty());
    // Emitted after success and failure alike, but never for a superseded load.
    Q_EMIT loaded();
}

void TPeriodWindow::showDays() {
    // shownDays_ keeps only the loaded days inside the shown range, while loadedDays_ may also
    // hold days of the reference range.
    shownDays_.clear();
    for (const PeriodDay& day : loadedDays_) {
        if (shown_.contains(day.date))
            shownDays_.push_back(day);
    }
    // Both charts get every loaded day and both ranges, so their limits can come from the
    // reference range while their points are the shown days.
    leanChart_ = controlChartOf(loadedDays_, ChartedMeasure::Lean, shown_, reference_);
    backfatChart_ = controlChartOf(loadedDays_, ChartedMeasure::Backfat, shown_, reference_);
    chr_Szinhus->setChart(leanChart_);
    chr_Szalonna->setChart(backfatChart_);
    lbl_Szinhus->setText(chartWords(leanChart_));
    lbl_Szalonna->setText(chartWords(backfatChart_));

    const PeriodTable table = periodTable(shownDays_, "–");
    // clear() removes the old items and headers before the table is sized again.
    tbl_Napok->clear();
    tbl_Napok->setColumnCount(static_cast<int>(table.heads.size()));
    tbl_Napok->setRowCount(static_cast<int>(table.rows.size()));
    QStringList heads;
    for (const std::string& head : table.heads)
        heads << text(head);
    tbl_Napok->setHorizontalHeaderLabels(heads);
    QFont bold = tbl_Napok->font();
    bold.setBold(true);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // The table's last row is the total and is shown bold.
        const bool total = row + 1 == table.rows.size();
        for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
            auto* item = new QTableWidgetItem(text(table.rows[row][column]));
            item->setTextAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            if (total)
                item->setFont(bold);
            tbl_Napok->setItem(static_cast<int>(row), static_cast<int>(column), item);
        }
    }
    // The means outside their limits stand out in the table as on the chart.
    const auto markOutside = [&](const ControlChartModel& chart, std::size_t column) {
        for (const ControlPoint& point : chart.points) {
            if (point.side == LimitSide::Within)
                continue;
            for (std::size_t row = 0; row < shownDays_.size(); ++row) {
                if (shownDays_[row].date != point.date)
                    continue;
                QTableWidgetItem* item =
                    tbl_Napok->item(static_cast<int>(row), static_cast<int>(column));
                item->setFont(bold);
                // Out-of-limit cells take the palette's highlight colours, and the tooltip says
                // which limit was crossed.
                item->setBackground(palette().color(QPalette::Highlight));
                item->setForeground(palette().color(QPalette::HighlightedText));
                item->setToolTip(point.side == LimitSide::Above
                                     ? QStringLiteral("A felső határ felett")
                                     : QStringLiteral("Az alsó határ alatt"));
            }
        }
    };
    markOutside(leanChart_, table.firstMean + 1);
    markOutside(backfatChart_, table.firstMean + 2);

    QStringList notes;
    // Notes come from every loaded day, reference days included, and the label is hidden when
    // there are none.
    for (const std::string& note : periodNotes(loadedDays_))
        notes << text(note);
    lbl_Megjegyzes->setText(notes.join(QLatin1Char('\n')));
    lbl_Megjegyzes->setVisible(!notes.isEmpty());
}

void TPeriodWindow::showStatus(const QString& said, bool failure) {
    lbl_Allapot->setText(said);
    QPalette colours = lbl_Allapot->palette();
    // Text that is not a failure gets the window's own text colour back, undoing the red of an
    // earlier failure.
    colours.setColor(QPalette::WindowText,
                     failure ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lbl_Allapot->setPalette(colours);
}

QString TPeriodWindow::rangeText() const {
    return text(dateText(shown_.from)) + QStringLiteral(" – ") + text(dateText(shown_.to));
}

QString TPeriodWindow::suggestedPath(const QString& extension) const {
    // folder_ is joined as given, so it must end with a separator. The name is Idoszak_ followed
    // by both dates without dots and then the extension.
    return QFile::decodeName(QByteArray::fromStdString(folder_)) + QStringLiteral("Idoszak_") +
           compactDate(shown_.from) + QLatin1Char('_') + compactDate(shown_.to) + QLatin1Char('.') +
           extension;
}

void TPeriodWindow::saveCsv() {
    // The buttons are disabled during a load, but these methods are public, so they check loading_
    // themselves.
    if (loading_)
        return;
    const QString path =
        askSavePath(suggestedPath(QStringLiteral("csv")), QStringLiteral("CSV fájl (*.csv)"));
    // An empty path means the user chose not to save.
    if (path.isEmpty())
        return;
    // encodeName turns the chosen path into the local 8-bit file name carried by the std::string.
    framework::replaceFileSafely(QFile::encodeName(path).toStdString(), periodCsv(shownDays_));
    showStatus(QStringLiteral("A CSV fájl elkészült: %1").arg(path));
}

void TPeriodWindow::savePdf() {
    if (loading_)
        return;
    const QString path =
        askSavePath(suggestedPath(QStringLiteral("pdf")), QStringLiteral("PDF fájl (*.pdf)"));
    if (path.isEmpty())
        return;
    // The header says where the limits came from. When the reference range equals the shown one it
    // names the shown days, even if the box is ticked; otherwise it gives the reference range's
    // dates.
    const QString reference =
        reference_ == shown_
            ? QStringLiteral("a megjelenített napokból")
            : QStringLiteral("a viszonyítási időszakból (%1 – %2)")
                  .arg(text(dateText(reference_.from)), text(dateText(reference_.to)));
    // The time stamp comes from madeAt, so replacing madeAt changes what the PDF says.
    const PeriodReportHeader header{rangeText(), reference, sourceName_, madeAt()};
    // The PDF holds what the window shows: the shown days and the two charts as last computed.
    writePeriodReport(QFile::encodeName(path).toStdString(), header, shownDays_, leanChart_,
                      backfatChart_);
    showStatus(QStringLiteral("A PDF jelentés elkészült: %1").arg(path));
}

} // namespace summary
