/*
 * Builds the summary window once and afterwards only refills it. The constructor creates both
 * tables with every cell item already in place, sizing them from the row counts that outcomeRows
 * and measureLines give for an empty DayFigures, and sets spans, tints and fonts that stay fixed
 * from then on. showFigures writes texts into those items by row index, so any figures must yield
 * no more rows than the empty ones. The two buttons only forward to onReport and onPrint, and
 * showStatus sets the line under them.
 */
#include "summary/qt/SummaryWindow.h"

#include "summary/SummaryTable.h"
#include "summary/qt/BarChartView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace summary {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Makes a read-only table that shows all its rows at once, with no editing, selection or focus.
// Every item is created here with its alignment, the first column left and the others right,
// because setRow only sets texts and relies on item() finding one in each cell.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& columns, int rows) {
    auto* shown = new QTableWidget(rows, static_cast<int>(columns.size()), parent);
    shown->setObjectName(QString::fromLatin1(name));
    shown->setHorizontalHeaderLabels(columns);
    shown->verticalHeader()->hide();
    shown->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shown->setSelectionMode(QAbstractItemView::NoSelection);
    shown->setFocusPolicy(Qt::NoFocus);
    shown->verticalHeader()->setDefaultSectionSize(20);
    shown->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < columns.size(); ++column)
        shown->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The fixed height is the header plus 20 pixels per row, matching the section size set above,
    // plus 4. With 5 rows and a 25-pixel header that is 129, so the vertical scroll bar can stay
    // off.
    shown->setFixedHeight(shown->horizontalHeader()->sizeHint().height() + rows * 20 + 4);
    shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            shown->setItem(row, column, item);
        }
    }
    return shown;
}

// Columns past the end of texts keep their old text. A row or column outside the table has no
// item, so callers keep within the sizes given to table().
void setRow(QTableWidget* shown, int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column)
        shown->item(row, column)->setText(texts[column]);
}

} // namespace

TSummaryWindow::TSummaryWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frm_Osszesito"));
    setWindowTitle(QStringLiteral("Összesítő"));
    // Closing only hides the window; the object and its widgets remain for the next time it is
    // shown.
    setAttribute(Qt::WA_DeleteOnClose, false);

    lbl_Datum = new QLabel(this);
    lbl_Datum->setObjectName(QStringLiteral("lbl_Datum"));
    QFont bold = lbl_Datum->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbl_Datum->setFont(bold);

    const int outcomeRowCount = static_cast<int>(outcomeRows(DayFigures{}).size());
    tbl_Osztalyok =
        table(this, "tbl_Osztalyok",
              {QStringLiteral("Osztály"), QStringLiteral("Darab"), QStringLiteral("Arány")},
              outcomeRowCount);
    tbl_Adatok = table(this, "tbl_Adatok",
                       {QString(), QStringLiteral("Átlag"), QStringLiteral("Legkisebb"),
                        QStringLiteral("Legnagyobb")},
                       static_cast<int>(measureLines(DayFigures{}).size()));
    // The line before each group of measures names the carcasses they cover, across the table.
    const auto lines = measureLines(DayFigures{});
    // Spans and the italic font are set once, from the empty figures' lines, so the rows marked
    // coverage must sit at the same indexes for every figures.
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        if (!lines[static_cast<std::size_t>(row)].coverage)
            continue;
        tbl_Adatok->setSpan(row, 0, 1, tbl_Adatok->columnCount());
        QFont italic = tbl_Adatok->font();
        italic.setItalic(true);
        tbl_Adatok->item(row, 0)->setFont(italic);
    }
    // The class rows keep their colours, as the bars of the chart have them.
    for (Outcome outcome : kClasses) {
        // Each class row is found by the outcome's enum value, so that value must equal the row's
        // index in outcomeRows. Alpha 110 of 255 lightens the bar colour behind the text.
        QColor tint = qColour(outcomeColour(outcome));
        tint.setAlpha(110);
        tbl_Osztalyok->item(static_cast<int>(outcome), 0)->setBackground(tint);
    }
    // The last row of the class table is bold in every column.
    QFont totalFont = tbl_Osztalyok->font();
    totalFont.setBold(true);
    for (int column = 0; column < tbl_Osztalyok->columnCount(); ++column)
        tbl_Osztalyok->item(outcomeRowCount - 1, column)->setFont(totalFont);

    chr_Szinhus = new BarChartView(this);
    chr_Szinhus->setObjectName(QStringLiteral("chr_Szinhus"));
    chr_Suly = new BarChartView(this);
    chr_Suly->setObjectName(QStringLiteral("chr_Suly"));
    // Screen readers name the tables and charts; the tables' cells speak for themselves.
    tbl_Osztalyok->setAccessibleName(QStringLiteral("Darabszám osztályonként"));
    tbl_Adatok->setAccessibleName(QStringLiteral("Átlag, legkisebb és legnagyobb érték"));

    lbl_Sorszamok = new QLabel(this);
    lbl_Sorszamok->setObjectName(QStringLiteral("lbl_Sorszamok"));
    lbl_Sorszamok->setWordWrap(true);
    lbl_Megjegyzes = new QLabel(this);
    lbl_Megjegyzes->setObjectName(QStringLiteral("lbl_Megjegyzes"));
    lbl_Megjegyzes->setWordWrap(true);
    btn_Jelentes = new QPushButton(QStringLiteral("Napi &jelentés (PDF)"), this);
    btn_Jelentes->setObjectName(QStringLiteral("btn_Jelentes"));
    // An empty std::function would throw when called, so a click does nothing until the shell sets
    // the callback; the same holds for onPrint.
    connect(btn_Jelentes, &QPushButton::clicked, this, [this] {
        if (onReport)
            onReport();
    });
    btn_Nyomtatas = new QPushButton(QStringLiteral("Nyomtatás"), this);
    btn_Nyomtatas->setObjectName(QStringLiteral("btn_Nyomtatas"));
    btn_Nyomtatas->setToolTip(QStringLiteral("A napi jelentés nyomtatása"));
    connect(btn_Nyomtatas, &QPushButton::clicked, this, [this] {
        if (onPrint)
            onPrint();
    });
    lbl_Allapot = new QLabel(this);
    lbl_Allapot->setObjectName(QStringLiteral("lbl_Allapot"));
    lbl_Allapot->setWordWrap(true);
    lbl_Allapot->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* figuresColumn = new QVBoxLayout;
    figuresColumn->addWidget(lbl_Datum);
    figuresColumn->addWidget(tbl_Osztalyok);
    figuresColumn->addWidget(tbl_Adatok);
    figuresColumn->addWidget(lbl_Sorszamok);
    figuresColumn->addWidget(lbl_Megjegyzes);
    // The stretch pushes the buttons and the status line to the bottom of the left column.
    figuresColumn->addStretch(1);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addWidget(btn_Jelentes, 1);
    reportButtons->addWidget(btn_Nyomtatas);
    figuresColumn->addLayout(reportButtons);
    figuresColumn->addWidget(lbl_Allapot);
    auto* chartsColumn = new QVBoxLayout;
    // Both charts take equal shares of the right column's height, and the grid's second column
    // takes all spare width.
    chartsColumn->addWidget(chr_Szinhus, 1);
    chartsColumn->addWidget(chr_Suly, 1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(figuresColumn, 0, 0);
    layout->addLayout(chartsColumn, 0, 1);
    layout->setColumnStretch(1, 1);
    tbl_Osztalyok->setMinimumWidth(330);
    resize(1000, 620);

    // Filling in empty figures and no date gives every cell its first text and lets showFigures
    // decide at once whether the two note labels show.
    showFigures(DayFigures{}, QString());
}

// Rows are written in the order that outcomeRows and measureLines return them. Each note label is
// hidden whenever its text comes out empty, so it takes no space in the column.
void TSummaryWindow::showFigures(const DayFigures& figures, const QString& dateText) {
    lbl_Datum->setText(QStringLiteral("Vágás dátuma: %1").arg(dateText));
    const auto outcomes = outcomeRows(figures);
    for (std::size_t row = 0; row < outcomes.size(); ++row)
        setRow(tbl_Osztalyok, static_cast<int>(row),
               {text(outcomes[row].caption), text(outcomes[row].count), text(outcomes[row].share)});
    const auto lines = measureLines(figures);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const MeasureLine& line = lines[row];
        setRow(tbl_Adatok, static_cast<int>(row),
               {text(line.caption), text(line.mean), text(line.min), text(line.max)});
    }
    const QString numbering = text(dayFileNote(figures));
    lbl_Sorszamok->setText(numbering);
    lbl_Sorszamok->setVisible(!numbering.isEmpty());
    QStringList notes;
    for (const std::string& note : figureNotes(figures))
        notes << text(note);
    lbl_Megjegyzes->setText(notes.join(QLatin1Char('\n')));
    lbl_Megjegyzes->setVisible(!notes.isEmpty());
    chr_Szinhus->setChart(leanChart(figures));
    chr_Suly->setChart(weightChart(figures));
}

void TSummaryWindow::showStatus(const QString& text) {
    lbl_Allapot->setText(text);
}

} // namespace summary
