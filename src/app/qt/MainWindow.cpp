/*
 * Builds the station's main window as a fixed 905×582 panel inside a scroll area, with a menu, and
 * joins its controls to a Station. The Station is built from two MemoJournalView wrappers over the
 * journal boxes and from this window, seen through its private StationWindow base. Handlers hand
 * their work to the station inside framework::runGuarded, and the station reports back through the
 * StationWindow overrides and the callbacks set in the constructor. The summary, period and
 * traffic windows are made on first use and kept. Controls must exist before the views and the
 * station that wrap them, and FormCreate runs last.
 */
#include "app/qt/MainWindow.h"

#include "app/qt/AboutBox.h"
#include "app/qt/JournalMemo.h"
#include "app/qt/MemoJournalView.h"
#include "app/qt/MessageDialog.h"
#include "app/qt/TrafficWindow.h"
#include "app/qt/WindowsInsideScreen.h"
#include "dayfile/DayFile.h"
#include "dayfile/qt/DataSetTableModel.h"
#include "framework/ErrorReport.h"
#include "framework/PathSeparator.h"
#include "framework/qt/QtText.h"
#include "framework/qt/StationFonts.h"
#include "processing/ProcessingRun.h"
#include "processing/qt/SeuropKDialog.h"
#include "serial/qt/ComSetupDialog.h"
#include "summary/LocalPeriod.h"
#include "summary/ReportPath.h"
#include "summary/qt/DayReport.h"
#include "summary/qt/PeriodWindow.h"
#include "summary/qt/ReportLook.h"
#include "summary/qt/SummaryWindow.h"
#include "widgets/qt/DateEdit.h"
#include "widgets/qt/ValidateEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace app {

namespace {

// The style hint picks a sans-serif substitute when the station's named family is not installed.
QFont arial(int points, bool bold = false) {
    QFont font(framework::kStationSans, points);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

// The journal views line up their columns in a fixed-pitch font.
QFont courier() {
    QFont font(framework::kStationMono, 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QGroupBox* groupBox(QWidget* parent, const QString& caption, QRect frame) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(frame);
    return box;
}

QLabel* label(QWidget* parent, const QString& text, QPoint at, QWidget* buddy = nullptr) {
    auto* shown = new QLabel(text, parent);
    shown->setFont(arial(8, true));
    shown->adjustSize();
    shown->move(at);
    // The field is announced by its label, and the label's Alt letter moves into it.
    if (buddy)
        shown->setBuddy(buddy);
    return shown;
}

// Alt letters of the buttons that cannot carry a mnemonic in their fixed captions. They
// belong to the window, not to the button: a button's shortcut goes with its next caption.
void bindAltKey(QWidget* window, QPushButton* button, Qt::Key key, const QString& hint) {
    // The shortcut lives on the window, so the Alt letter works wherever focus is, and its object
    // name follows the button's, as in "btn_Open_Alt". It calls click(), so the button's clicked
    // handler runs as for a mouse click, and a disabled button ignores it.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), window);
    shortcut->setObjectName(button->objectName() + QStringLiteral("_Alt"));
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    button->setToolTip(hint);
}

QPlainTextEdit* memo(QWidget* parent, QRect frame, const char* name) {
    // Each journal is a JournalMemo. With no wrapping, one journal line stays one row so the
    // columns line up, and the vertical scroll bar is always shown, so the text width stays the
    // same as lines are added.
    auto* view = new JournalMemo(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(frame);
    view->setFont(courier());
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setTabChangesFocus(true);
    return view;
}

widgets::TValidateEdit* validateEdit(QWidget* parent, QRect frame, const char* name,
                                     widgets::DisplayFormat format) {
    auto* field = new widgets::TValidateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(frame);
    field->setDisplayFormat(format);
    return field;
}

// Hint for the site fields that are only shown: it names the INI file, its [Site] section and the
// given key.
QString siteSettingHint(const char* key) {
    return QStringLiteral("Csak olvasható. Beállítása: di300.ini, [Site] szakasz, %1 kulcs.")
        .arg(QLatin1String(key));
}

// "yyyy.mm.dd HH:MM", when a report was made.
QString minuteText(const framework::DateTime& time) {
    // Fields are zero-padded, so month 3 becomes "03" and minute 5 becomes "05".
    return QString::asprintf("%04d.%02u.%02u %02d:%02d", static_cast<int>(time.date.year()),
                             static_cast<unsigned>(time.date.month()),
                             static_cast<unsigned>(time.date.day()), time.hour, time.minute);
}

} // namespace

Tfrm_DI300::Tfrm_DI300(const StationServices& services, QWidget* parent)
    : QMainWindow(parent), clock_(services.clock) {
    setObjectName(QStringLiteral("frm_DI300"));
    setWindowTitle(QStringLiteral("TAMLOR UltraFOM-300 adatgyűjtő modul"));
    // A fixed frame with only the system menu: no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(arial(8));
    // Closing does not delete the window, so station_, the views and CsvDS stay alive after
    // closeEvent until the object itself is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The dataset is configured before buildControls builds the grid's model over it.
    dayfile::configureDayFileDataSet(CsvDS);
    buildControls();
    buildMenu();
    // The views wrap Memo and Memo1, which exist only after buildControls.
    gradingView_ = std::make_unique<MemoJournalView>(*Memo);
    weightView_ = std::make_unique<MemoJournalView>(*Memo1);
    StationWindow& shown = *this;
    // The station reaches this window only through StationWindow; the conversion works here
    // because the base is private and visible only inside the class.
    station_ = std::make_unique<Station>(services, shown, *gradingView_, *weightView_);
    station_->runSetupDialog = [](serial::TComPort& port) { serial::RunSetupDialog(port); };
    station_->closeDayFile = [this] { CsvDS.Close(); };
    station_->onSummaryChanged = [this] { showSummary(); };
    // Debounce for hand edits: each edit restarts the single-shot timer, so edits 100 ms apart
    // lead to a single rebuild 400 ms after the last one. The rebuild runs only while the summary
    // window is open and visible.
    summaryAfterEdits_ = new QTimer(this);
    summaryAfterEdits_->setSingleShot(true);
    summaryAfterEdits_->setInterval(400);
    connect(summaryAfterEdits_, &QTimer::timeout, this, [this] {
        if (frm_Osszesito && frm_Osszesito->isVisible())
            framework::runGuarded([this] { station_->rebuildSummary(); });
    });
    gradingView_->onHandEdit = [this] { summaryAfterEdits_->start(); };
    weightView_->onHandEdit = [this] { summaryAfterEdits_->start(); };
    manualCategory_ = std::make_unique<processing::SeuropKChoice>(this);

    // The window keeps its designed size wherever that fits; on a smaller screen it may only be
    // smaller, and its contents scroll.
    const QSize designed(905,
                         582 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // The window may grow by one scroll-bar extent in each direction beyond the design. With an
    // extent of 17 px, it can be at most 922 px wide, which leaves room for a vertical scroll bar
    // beside the whole panel.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setMaximumSize(designed + QSize(scrollBar, scrollBar));
    setMinimumSize(320, 200);
    resize(designed);
    // Centres the window on its screen's available area by moving it by the difference between the
    // two centres.
    if (QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
    // Every window of the station opens inside the screen, this one included.
    qApp->installEventFilter(new WindowsInsideScreen(this));

    // Runs after the controls, views and station all exist, since the station's start-up works on
    // them.
    FormCreate();
}

Tfrm_DI300::~Tfrm_DI300() {
    // The ports go before the controls their handlers show the state in, and the grid's model
    // before the dataset it follows. The traffic view stops listening before the station goes.
    delete traffic_;
    // Reset here, before the member destructors run, so the station and its ports go while the
    // LEDs and the Open button still stand.
    station_.reset();
    // Child widgets are deleted only by QWidget's destructor, which runs after members such as
    // CsvDS are gone. Deleting the grid here removes its model while the dataset still exists.
    delete DBGrid1;
}

void Tfrm_DI300::buildControls() {
    // The controls keep their places; where the screen is smaller than the window, they scroll.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scr_Panel1"));
    scroller->setFrameShape(QFrame::NoFrame);
    auto* Panel1 = new QWidget(scroller);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Matches the 905×582 used for the designed window size; the scroll area shows scroll bars
    // only when its viewport is smaller than this.
    Panel1->setFixedSize(905, 582);
    scroller->setWidget(Panel1);
    setCentralWidget(scroller);

    auto* GroupBox4 = groupBox(Panel1, QStringLiteral("  Súly bevitel  "), {8, 8, 209, 273});
    Memo1 = memo(GroupBox4, {8, 19, 193, 246}, "Memo1");
    auto* GroupBox2 =
        groupBox(Panel1, QStringLiteral("  UF-300 minősítési adatok  "), {224, 8, 489, 273});
    Memo = memo(GroupBox2, {8, 19, 473, 246}, "Memo");

    auto* GroupBox1 = groupBox(Panel1, QStringLiteral(" Vágóhídi adatok "), {720, 8, 176, 209});
    DateEdit1 = new widgets::TDateEdit(clock_, GroupBox1);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setGeometry(14, 38, 146, 24);
    // Entering the field resets its date range, and a change is passed to the station unless the
    // station made it.
    DateEdit1->setOnEnter([this] { DateEdit1Enter(); });
    DateEdit1->setOnChange([this] { DateEdit1Change(); });
    // The "&" letter together with the buddy makes Alt+V move focus into the date field.
    label(GroupBox1, QStringLiteral("&Vágás kezdete:"), {15, 22}, DateEdit1);
    ValEdit3 =
        validateEdit(GroupBox1, {15, 86, 146, 24}, "ValEdit3", widgets::DisplayFormat::dfDecimal);
    label(GroupBox1, QStringLiteral("&Min. engsz.:"), {16, 70}, ValEdit3);
    ValEdit1 =
        validateEdit(GroupBox1, {14, 131, 147, 24}, "ValEdit1", widgets::DisplayFormat::dfDecimal);
    label(GroupBox1, QStringLiteral("Vágóhíd &tenyészetkódja:"), {15, 115}, ValEdit1);
    ValEdit2 = validateEdit(GroupBox1, {14, 177, 147, 24}, "ValEdit2",
                            widgets::DisplayFormat::dfCheckChars);
    // Only letters, digits, '/', space and '-' are accepted.
    ValEdit2->setCheckChars(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/ -"));
    label(GroupBox1, QStringLiteral("Terminál &gyári száma:"), {15, 161}, ValEdit2);
    // Both are the installation's own values: the window shows them, the INI file sets them.
    ValEdit1->setToolTip(siteSettingHint("HoldingCode"));
    ValEdit2->setToolTip(siteSettingHint("SerialNumber"));

    // The caption comes from kOpenCaption and is later replaced through setOpenButtonCaption,
    // which is why the Alt key is bound apart from the caption.
    btn_Open = new QPushButton(QString::fromStdString(kOpenCaption), Panel1);
    btn_Open->setObjectName(QStringLiteral("btn_Open"));
    btn_Open->setGeometry(719, 221, 176, 27);
    connect(btn_Open, &QPushButton::clicked, this, &Tfrm_DI300::btn_OpenClick);
    bindAltKey(this, btn_Open, Qt::Key_O,
               QStringLiteral("Kommunikáció indítása és lezárása (Alt+O)"));

    auto* GroupBox5 = groupBox(Panel1, QString(), {720, 248, 176, 33});
    label(GroupBox5, QStringLiteral("Kijelző:"), {7, 12});
    LED2 = new TLed(GroupBox5);
    LED2->setObjectName(QStringLiteral("LED2"));
    LED2->move(49, 10);
    // With this prefix, a screen reader hears "Kijelző: zárva" until the port opens.
    LED2->setAccessiblePrefix(QStringLiteral("Kijelző"));
    label(GroupBox5, QStringLiteral("UF-300:"), {106, 12});
    LED1 = new TLed(GroupBox5);
    LED1->setObjectName(QStringLiteral("LED1"));
    LED1->move(151, 10);
    LED1->setAccessiblePrefix(QStringLiteral("UF-300"));

    auto* GroupBox3 = groupBox(Panel1, QString(), {8, 281, 889, 292});
    ve_VagSorsz = validateEdit(GroupBox3, {144, 13, 41, 20}, "ve_VagSorsz",
                               widgets::DisplayFormat::dfInteger);
    label(GroupBox3, QStringLiteral("Kezdő vágási &sorszám:"), {8, 16}, ve_VagSorsz);
    // The starting sequence number runs from 1 to 9999, is at most four digits long and starts at
    // 1.
    ve_VagSorsz->setHasMinValue(true);
    ve_VagSorsz->setMinValue(1);
    ve_VagSorsz->setMaxValue(9999);
    ve_VagSorsz->setMaxLength(4);
    ve_VagSorsz->setText(QStringLiteral("1"));
    lbl_Archive = new QLabel(GroupBox3);
    lbl_Archive->setObjectName(QStringLiteral("lbl_Archive"));
    lbl_Archive->setGeometry(200, 13, 520, 20);
    // Hidden until showArchiveState first reports an archive.
    lbl_Archive->hide();
    btn_Feldolgozas = new QPushButton(QStringLiteral("Feldolgozás"), GroupBox3);
    btn_Feldolgozas->setObjectName(QStringLiteral("btn_Feldolgozas"));
    btn_Feldolgozas->setGeometry(728, 10, 150, 25);
    connect(btn_Feldolgozas, &QPushButton::clicked, this, &Tfrm_DI300::btn_FeldolgozasClick);
    bindAltKey(this, btn_Feldolgozas, Qt::Key_F, QStringLiteral("Feldolgozás (Alt+F)"));

    DBGrid1 = new QTableView(GroupBox3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 40, 873, 241);
    // The grid is display only: it takes no focus, so Tab passes over it, and no edit trigger
    // opens an editor.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new dayfile::DataSetTableModel(CsvDS, dayfile::kDayFileGridColumns, DBGrid1);
    DBGrid1->setModel(model);
    DBGrid1->verticalHeader()->setDefaultSectionSize(17);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setFixedHeight(17);
    DBGrid1->horizontalHeader()->setFont(arial(8, true));
    DBGrid1->setFont(arial(8));
    // Column widths come from the model's column list.
    for (int column = 0; column < model->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, model->columnWidth(column));

    // A line that stays until the next record, not a box: the line goes on while it is read.
    lbl_Rekord = new QLabel(this);
    lbl_Rekord->setObjectName(QStringLiteral("lbl_Rekord"));
    lbl_Rekord->setFont(arial(9, true));
    QPalette warning = lbl_Rekord->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    lbl_Rekord->setPalette(warning);
    lbl_Rekord->setAccessibleName(QStringLiteral("Az utolsó minősítés"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(lbl_Rekord, 1);
}

void Tfrm_DI300::buildMenu() {
    QMenuBar* MainMenu1 = menuBar();
    // Alt letters: K, E, R, L, N here; O and F on the buttons; V, M, T, G, S on the fields.
    QMenu* mnu_KommBeall = MainMenu1->addMenu(QStringLiteral("&Kommunikációs beállítások"));
    mnu_TermCS = mnu_KommBeall->addAction(QStringLiteral("&Terminál"));
    mnu_DispCS = mnu_KommBeall->addAction(QStringLiteral("&Kijelző"));
    mnu_Osszesito = MainMenu1->addAction(QStringLiteral("Össz&esítő"));
    mnu_Idoszak = MainMenu1->addAction(QStringLiteral("&Időszak"));
    mnu_Forgalom = MainMenu1->addAction(QStringLiteral("Fo&rgalom"));
    mnu_Kilepes = MainMenu1->addAction(QStringLiteral("Ki&lépés"));
    mnu_About = MainMenu1->addAction(QStringLiteral("&Névjegy"));
    connect(mnu_Forgalom, &QAction::triggered, this, &Tfrm_DI300::mnu_ForgalomClick);
    connect(mnu_TermCS, &QAction::triggered, this, &Tfrm_DI300::mnu_TermCSClick);
    connect(mnu_DispCS, &QAction::triggered, this, &Tfrm_DI300::mnu_DispCSClick);
    connect(mnu_Kilepes, &QAction::triggered, this, &Tfrm_DI300::mnu_KilepesClick);
    connect(mnu_About, &QAction::triggered, this, &Tfrm_DI300::mnu_AboutClick);
    connect(mnu_Osszesito, &QAction::triggered, this, &Tfrm_DI300::mnu_OsszesitoClick);
    connect(mnu_Idoszak, &QAction::triggered, this, &Tfrm_DI300::mnu_IdoszakClick);
}

void Tfrm_DI300::FormCreate() {
    framework::runGuarded([this] { station_->FormCreate(); });
}

// Runs on every activation, so the two site fields are always read-only once the window is active;
// ValEdit3 stays editable.
void Tfrm_DI300::FormActivate() {
    ValEdit1->setReadOnly(true);
    ValEdit2->setReadOnly(true);
}

void Tfrm_DI300::FormClose() {
    framework::runGuarded([this] { station_->FormClose(); });
}

bool Tfrm_DI300::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void Tfrm_DI300::closeEvent(QCloseEvent* event) {
    // closed_ makes the close steps run once, even when a second close reaches the window, for
    // example Kilépés followed by the system close button. Every close event is accepted.
    if (!closed_) {
        closed_ = true;
        // The summary and period windows close before the station's own close steps.
        if (frm_Osszesito)
            frm_Osszesito->close();
        if (frm_Idoszak)
            frm_Idoszak->close();
        FormClose();
        // While the window still stands: once it is gone the program's loop ends with it.
        showHeldErrorBoxes();
    }
    event->accept();
}

void Tfrm_DI300::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Cut short in height only, the window takes the width of the scroll bar it now needs.
    const auto* scroller = static_cast<QScrollArea*>(centralWidget());
    const QSize panel = scroller->widget()->size();
    const QSize view = scroller->maximumViewportSize();
    // Example: a 905×582 panel in a 905×500 viewport falls short only in height. The window then
    // widens by the 17-pixel scroll bar (width + 905 + 17 − 905) and is fitted back into the
    // screen's available area.
    if (view.height() < panel.height() && view.width() <= panel.width()) {
        resize(width() + panel.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                   view.width(),
               height());
        fitIntoAvailableArea(*this);
    }
}

void Tfrm_DI300::btn_OpenClick() {
    framework::runGuarded([this] { station_->btn_OpenClick(); });
}

void Tfrm_DI300::btn_FeldolgozasClick() {
    framework::runGuarded([this] { runProcessing(); });
}

void Tfrm_DI300::runProcessing() {
    // The views of a day that could not be loaded are empty: a day file from them would be
    // empty too and overwrite the real one.
    if (station_->refusesUnloadedDay("ezért a feldolgozás nem indítható!"))
        return;
    // Texts go to processing in cp1250. The sequence number fits int32, because its field allows
    // only 1 to 9999.
    const processing::ProcessingInputs inputs{
        DateEdit1->date(),
        dateText(),
        framework::cp1250FromQString(ValEdit1->text()),
        framework::cp1250FromQString(ValEdit2->text()),
        framework::cp1250FromQString(ValEdit3->text()),
        static_cast<std::int32_t>(ve_VagSorsz->integerValue()),
    };
    // Lets processing ask whether the terminal is connected, run the same open or close step as
    // the Open button, and disable the Feldolgozás button.
    const processing::ProcessingWindow window{
        [this] { return station_->Terminal().Connected(); },
        [this] { station_->btn_OpenClick(); },
        [this] { btn_Feldolgozas->setEnabled(false); },
    };
    // The summary shows the day file's numbers and categories once there is one, also when
    // the save failed half-way.
    processing::ProcessingResult result;
    try {
        result = processing::runProcessing(station_->fields(), *gradingView_, *weightView_, CsvDS,
                                           inputs, window, station_->person(), *manualCategory_);
    } catch (...) {
        station_->rebuildSummary();
        // Rethrows the same exception after the rebuild, so runGuarded still shows it in the error
        // box.
        throw;
    }
    station_->rebuildSummary();
    // Only a run that completed counts the date as processed.
    if (result.completed)
        station_->dayProcessed(inputs.slaughterDate);
}

// Runs each time the field is entered, so the allowed range is always yesterday to today by the
// station's clock, even after midnight passes.
void Tfrm_DI300::DateEdit1Enter() {
    const auto today = station_->clock().today();
    DateEdit1->setMinDate(std::chrono::sys_days{today} - std::chrono::days{1});
    DateEdit1->setMaxDate(today);
}

void Tfrm_DI300::DateEdit1Change() {
    // Set while clearDate or setDate changes the field, so the station's own change is not sent
    // back to it as an edit.
    if (dateChangeByStation_)
        return;
    framework::runGuarded([this] { station_->DateEdit1Change(DateEdit1->date()); });
}

void Tfrm_DI300::mnu_TermCSClick() {
    framework::runGuarded([this] { station_->mnu_TermCSClick(); });
}

void Tfrm_DI300::mnu_DispCSClick() {
    framework::runGuarded([this] { station_->mnu_DispCSClick(); });
}

void Tfrm_DI300::mnu_AboutClick() {
    framework::runGuarded(
        [this] { ShowAboutBox(QString::fromStdString(station_->fields().VersionText)); });
}

void Tfrm_DI300::mnu_KilepesClick() {
    close();
}

void Tfrm_DI300::mnu_ForgalomClick() {
    // Made once as a child of this window and only shown again afterwards. The destructor deletes
    // it first.
    if (!traffic_)
        traffic_ = new TrafficWindow(*station_, this);
    traffic_->show();
    traffic_->raise();
    traffic_->activateWindow();
}

void Tfrm_DI300::mnu_OsszesitoClick() {
    framework::runGuarded([this] {
        if (!frm_Osszesito) {
            // Made once. Its report and print buttons call back into this window.
            frm_Osszesito = new summary::TSummaryWindow(this);
            frm_Osszesito->onReport = [this] { btn_JelentesClick(); };
            frm_Osszesito->onPrint = [this] { btn_NyomtatasClick(); };
        }
        // Shown before the rebuild, because showSummary passes figures only to a visible window.
        frm_Osszesito->show();
        // The views may have been edited by hand since the window last showed them.
        station_->rebuildSummary();
        frm_Osszesito->raise();
        frm_Osszesito->activateWindow();
    });
}

void Tfrm_DI300::mnu_IdoszakClick() {
    framework::runGuarded([this] {
        if (!frm_Idoszak) {
            const std::string& appDir = station_->fields().AppDir;
            // The local DATA folder is always the first source, followed by any archive sources,
            // in the order archivePeriodSources returns them.
            std::vector<summary::TPeriodWindow::Source> sources{
                {QStringLiteral("ez az állomás (DATA mappa)"), summary::localPeriodSource(appDir)}};
            for (PeriodSourceChoice& choice : archivePeriodSources(appDir))
                sources.push_back({QString::fromStdString(choice.name), std::move(choice.read)});
            frm_Idoszak =
                new summary::TPeriodWindow(std::move(sources), clock_.today(),
                                           appDir + "DATA" + framework::kPathSeparator, this);
            // Each report's time stamp is read from the clock when the report is made, not when
            // the window is opened.
            frm_Idoszak->madeAt = [this] { return minuteText(clock_.now()); };
            frm_Idoszak->show();
            // Loads only when the window is first made; later menu commands just show and raise
            // it.
            frm_Idoszak->load();
        }
        frm_Idoszak->show();
        frm_Idoszak->raise();
        frm_Idoszak->activateWindow();
    });
}

void Tfrm_DI300::showSummary() {
    if (frm_Osszesito && frm_Osszesito->isVisible())
        frm_Osszesito->showFigures(station_->summary().figures(), DateEdit1->text());
}

void Tfrm_DI300::btn_JelentesClick() {
    framework::runGuarded([this] { writeDayReport(); });
}

void Tfrm_DI300::btn_NyomtatasClick() {
    framework::runGuarded([this] { printDayReport(); });
}

std::optional<summary::DayReportHeader> Tfrm_DI300::dayReportHeader() {
    // A space left in the date text counts as a date that is not filled in.
    if (dateText().find(' ') != std::string::npos) {
        station_->person().LocalizedMessageDlg("A vágási dátum kitöltése kötelező!",
                                               framework::MessageKind::Warning, framework::OK);
        return std::nullopt;
    }
    if (station_->refusesUnloadedDay("ezért a napi jelentés nem készíthető el!"))
        return std::nullopt;
    // The report reads the views as they stand, hand edits included.
    station_->rebuildSummary();
    const framework::DateTime now = clock_.now();
    return summary::DayReportHeader{
        DateEdit1->text(), ValEdit1->text(), ValEdit2->text(), ValEdit3->text(), minuteText(now),
    };
}

void Tfrm_DI300::writeDayReport() {
    const auto header = dayReportHeader();
    if (!header)
        return;
    // frm_Osszesito exists here, because this path is reached only through the summary window's
    // onReport.
    const std::string path = summary::dayReportPathOf(station_->fields().AppDir, DateEdit1->date());
    summary::writeDayReport(path, *header, station_->summary());
    // The path is decoded with the file-name encoding so the status line shows it as the file
    // system names it.
    const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
    frm_Osszesito->showStatus(QStringLiteral("A jelentés elkészült: %1").arg(shownPath));
    // QPointer turns null if the summary window is deleted before the viewer reports back, and
    // then the callback does nothing.
    summary::openInViewer(path, [shown = QPointer(frm_Osszesito), shownPath](bool opened) {
        if (!shown)
            return;
        shown->showStatus(
            (opened ? QStringLiteral("A jelentés elkészült és megnyílt: %1")
                    : QStringLiteral("A jelentés elkészült, de nincs program, amely megnyitná. "
                                     "A fájl: %1"))
                .arg(shownPath));
    });
}

void Tfrm_DI300::printDayReport() {
    const auto header = dayReportHeader();
    if (!header)
        return;
    // A cancelled dialog returns without changing the summary window's status line.
    QPrinter printer(QPrinter::HighResolution);
    summary::setUpReportPages(printer);
    printer.setDocName(QStringLiteral("Napi minősítési jelentés ") + header->date);
    QPrintDialog dialog(&printer, frm_Osszesito);
    dialog.setWindowTitle(QStringLiteral("Nyomtatás"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The report measures its pages at its own resolution, on paper as in the PDF.
    printer.setResolution(summary::kReportResolution);
    // The journals may have grown while the dialog was open; the pages show them as they are.
    station_->rebuildSummary();
    // The status line tells whether the pages went to the printer or the printer could not be
    // reached.
    frm_Osszesito->showStatus(summary::paintDayReport(printer, *header, station_->summary())
                                  ? QStringLiteral("A jelentés nyomtatásra elment.")
                                  : QStringLiteral("A nyomtatás nem indult el: a nyomtató nem "
                                                   "érhető el."));
}

// LED1 shows the terminal port and LED2 the display port.
void Tfrm_DI300::setTerminalLed(bool on) {
    LED1->setOn(on);
}

void Tfrm_DI300::setDisplayLed(bool on) {
    LED2->setOn(on);
}

void Tfrm_DI300::setOpenButtonCaption(const std::string& caption) {
    if (btn_Open)
        btn_Open->setText(QString::fromStdString(caption));
}

void Tfrm_DI300::showSiteValues(const SiteValues& values) {
    // Site values arrive in cp1250 and are converted for display.
    ValEdit1->setText(framework::qStringFromCp1250(values.holdingCode));
    ValEdit2->setText(framework::qStringFromCp1250(values.serialNumber));
    ValEdit3->setText(framework::qStringFromCp1250(values.permitNumber));
}

void Tfrm_DI300::showArchiveState(const std::string& text, bool problem) {
    const QString line = QString::fromStdString(text);
    // The whole text stays in the tooltip (and for screen readers) when the line cuts it.
    lbl_Archive->setText(
        lbl_Archive->fontMetrics().elidedText(line, Qt::ElideRight, lbl_Archive->width()));
    lbl_Archive->setToolTip(line);
    lbl_Archive->setAccessibleName(line);
    // Without a problem, the style sheet is cleared, so a red line from an earlier problem goes
    // back to the normal look.
    lbl_Archive->setStyleSheet(problem ? QStringLiteral("color: #b00000; font-weight: bold;")
                                       : QString());
    lbl_Archive->show();
}

void Tfrm_DI300::showRecordNotice(const std::string& text) {
    lbl_Rekord->setText(QString::fromStdString(text));
}

std::string Tfrm_DI300::dateText() const {
    return framework::cp1250FromQString(DateEdit1->text());
}

std::chrono::year_month_day Tfrm_DI300::clearDate() {
    // QScopedValueRollback sets the flag for the duration of the call and restores it on return or
    // on an exception. The return value is the date the edit reports once it is empty.
    const QScopedValueRollback byStation(dateChangeByStation_, true);
    DateEdit1->setText(QString());
    return DateEdit1->date();
}

std::chrono::year_month_day Tfrm_DI300::setDate(std::chrono::year_month_day date) {
    // Returns what the edit holds after the change rather than the argument, so the station works
    // with the date the field actually shows.
    const QScopedValueRollback byStation(dateChangeByStation_, true);
    DateEdit1->setDate(date);
    return DateEdit1->date();
}

} // namespace app
