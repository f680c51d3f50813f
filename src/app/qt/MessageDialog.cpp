/*
 * Builds the station's modal message boxes and routes error reports to them. TMessageDialog lays
 * out an optional icon, wrapped plain text and a centred row of buttons taken from kButtonRows in
 * bit order, each as wide as the widest caption in either language; every button but Help ends the
 * dialog with its row's result. LocalizedMessageDlg and ShowStandardErrorBox log the text on one
 * line, build a dialog, play a sound through the replaceable player and block in exec().
 * installStandardErrorBox puts a ReportQueue between the framework's error reporter and
 * ShowStandardErrorBox, and showHeldErrorBoxes empties that queue when the program ends.
 */
#include "app/qt/MessageDialog.h"

#include "app/qt/ApplicationTitle.h"
#include "framework/ErrorReport.h"
#include "framework/ReportQueue.h"
#include "framework/qt/QtLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

namespace app {

using framework::MessageButton;
using framework::MessageButtons;
using framework::MessageKind;

namespace {

// One possible button: its flag, the caption used when hungarianCaptions is false, the caption
// used when it is true, and the value handed to done() when it is clicked.
struct ButtonRow {
    MessageButton button;
    const char* standardCaption;
    const char* shownCaption;
    int result;
};

// In bit order, which is also the order of the buttons in the row.
constexpr std::array<ButtonRow, 11> kButtonRows{{
    {MessageButton::Yes, "&Yes", "&Igen", framework::mrYes},
    {MessageButton::No, "&No", "&Nem", framework::mrNo},
    {MessageButton::OK, "OK", "&Rendben", framework::mrOk},
    {MessageButton::Cancel, "Cancel", "&Mégsem", framework::mrCancel},
    {MessageButton::Abort, "&Abort", "&Kilépés", framework::mrAbort},
    {MessageButton::Retry, "&Retry", "&Újra", framework::mrRetry},
    {MessageButton::Ignore, "&Ignore", "Rá&hagy", framework::mrIgnore},
    {MessageButton::All, "&All", "Min&d", framework::mrAll},
    {MessageButton::NoToAll, "N&o to All", "&Egyet sem", framework::mrNoToAll},
    {MessageButton::YesToAll, "Yes to &All", "Minde&gyiket", framework::mrYesToAll},
    {MessageButton::Help, "&Help", "&Súgó", framework::mrNone},
}};

// Candidate order sets priority: with Yes|No|Cancel and candidates {OK, Yes, Retry}, OK is absent,
// so Yes is returned.
std::optional<MessageButton> firstPresent(MessageButtons buttons,
                                          std::initializer_list<MessageButton> candidates) {
    for (MessageButton candidate : candidates)
        if (buttons & candidate)
            return candidate;
    return std::nullopt;
}

// SP_CustomBase stands for "no standard icon"; the constructor then leaves the icon label out.
QStyle::StandardPixmap iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Custom:
        break;
    }
    return QStyle::SP_CustomBase;
}

// Used only to measure widths, since the '&' is not drawn: "&Retry" is measured as "Retry".
QString withoutAccelerator(const char* caption) {
    return QString::fromUtf8(caption).remove(QLatin1Char('&'));
}

// A function-local static, so the default beeping player exists on first use; setSoundPlayer
// replaces it for the whole process.
SoundPlayer& soundPlayer() {
    static SoundPlayer player = [](MessageSound) { QApplication::beep(); };
    return player;
}

} // namespace

std::optional<MessageSound> soundOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return MessageSound::Exclamation;
    case MessageKind::Error:
        return MessageSound::Asterisk;
    case MessageKind::Information:
        return std::nullopt;
    case MessageKind::Question:
        return MessageSound::Question;
    case MessageKind::Custom:
        return MessageSound::Default;
    }
    return MessageSound::Default;
}

// Custom, and any value outside the listed kinds, get the generic caption.
QString captionOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Figyelem...");
    case MessageKind::Error:
        return QStringLiteral("Hiba...");
    case MessageKind::Information:
        return QStringLiteral("Info...");
    case MessageKind::Question:
        return QStringLiteral("Kérdés...");
    case MessageKind::Custom:
        break;
    }
    return QStringLiteral("Üzenet...");
}

void setSoundPlayer(SoundPlayer player) {
    soundPlayer() = std::move(player);
}

// Widgets are created with this dialog as parent, so they go with it; the map holds the buttons
// actually made.
TMessageDialog::TMessageDialog(const QString& text, const Look& look, MessageButtons buttons,
                               QWidget* parent)
    : QDialog(parent) {
    // A caption and nothing else in the title bar: no system menu, no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(look.caption);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    // The icon is shown only when the look names a kind with a standard pixmap; no kind, or
    // Custom, gives text only.
    if (look.icon && iconOf(*look.icon) != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(style()->standardIcon(iconOf(*look.icon)).pixmap(32, 32));
        icon->setFixedSize(32, 32);
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    // Turning "\r\n" into "\n" keeps a stray '\r' out of both the label and the per-line width
    // measured below.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* label = new QLabel(plain, this);
    label->setObjectName(QStringLiteral("message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Falls back to 640 pixels when the dialog has no screen yet.
    const int halfScreen = screen() ? screen()->availableGeometry().width() / 2 : 640;
    int widest = 0;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    // Wide enough for the widest line, so short messages do not wrap, but never over half the
    // screen: with a 1920-pixel screen, halfScreen is 960 and a 1200-pixel line wraps within 960.
    label->setMinimumWidth(std::min(widest + 2, halfScreen));
    label->setMaximumWidth(halfScreen);
    top->addWidget(label, 1);

    // Every button is as wide as the widest caption needs, at least 50 dialog units.
    const QFontMetrics metrics = fontMetrics();
    // A horizontal dialog unit is a quarter of the average character width: at 8 pixels, 50 units
    // give 100 pixels.
    int buttonWidth = metrics.averageCharWidth() * 50 / 4;
    for (const ButtonRow& row : kButtonRows) {
        if (!(buttons & row.button))
            continue;
        // Both captions are measured whichever is shown, so button widths do not depend on the
        // language; 24 pixels leave room for the frame.
        for (const char* caption : {row.standardCaption, row.shownCaption})
            buttonWidth =
                std::max(buttonWidth, metrics.horizontalAdvance(withoutAccelerator(caption)) + 24);
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (const ButtonRow& row : kButtonRows) {
        if (!(buttons & row.button))
            continue;
        auto* button = new QPushButton(
            QString::fromUtf8(look.hungarianCaptions ? row.shownCaption : row.standardCaption),
            this);
        button->setFixedWidth(buttonWidth);
        // Only buttons asked for enter the map; the default and cancel lookups below use keys
        // firstPresent found set in buttons, so they are always present.
        buttons_[row.button] = button;
        const int result = row.result;
        // Help gets no handler, so clicking it leaves the dialog open.
        if (row.button != MessageButton::Help)
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        bottom->addWidget(button);
    }
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's preferred size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(bottom);

    // Enter presses OK, else Yes, else Retry, whichever comes first among the buttons present.
    if (auto defaultButton =
            firstPresent(buttons, {MessageButton::OK, MessageButton::Yes, MessageButton::Retry})) {
        buttons_[*defaultButton]->setDefault(true);
        buttons_[*defaultButton]->setFocus();
    }
    // With only Yes|No, No becomes the cancel button; with Abort|Retry|Ignore none does, and Esc
    // does nothing.
    if (auto cancel =
            firstPresent(buttons, {MessageButton::Cancel, MessageButton::No, MessageButton::OK}))
        cancelButton_ = buttons_[*cancel];
}

// Returns nullptr for a button that was not asked for.
QPushButton* TMessageDialog::button(MessageButton which) const {
    auto found = buttons_.find(which);
    return found == buttons_.end() ? nullptr : found->second;
}

// Clicking the button runs its handler, so Esc returns that button's result through done() rather
// than QDialog's own rejection value.
void TMessageDialog::reject() {
    // Esc answers as the cancel button does; a box without one stays open.
    if (cancelButton_)
        cancelButton_->click();
}

// Requests from the window system to close are refused; only a button's done() ends exec().
void TMessageDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

namespace {
// What the operator is told goes to the service log on one line.
QString oneLogLine(QString text) {
    // "\r\n" goes first, or the second replace would leave "\r / ": "a\r\nb\nc" becomes "a / b /
    // c".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    return text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
}
} // namespace

// Warnings and errors are logged at warning level, every other kind at info. The sound plays after
// the dialog is built and before exec() shows it.
int LocalizedMessageDlg(const QString& text, MessageKind kind, MessageButtons buttons) {
    if (kind == MessageKind::Warning || kind == MessageKind::Error)
        qCWarning(framework::logOperator).noquote() << captionOf(kind) << oneLogLine(text);
    else
        qCInfo(framework::logOperator).noquote() << captionOf(kind) << oneLogLine(text);
    TMessageDialog dialog(text, {captionOf(kind), kind, true}, buttons);
    if (auto sound = soundOf(kind))
        soundPlayer()(*sound);
    return dialog.exec();
}

// "Port busy" with count 3 becomes "Port busy. (3×)"; a count of 1 or less adds nothing.
QString errorBoxText(const QString& message, int count) {
    QString text = message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
    if (count > 1)
        text += QStringLiteral(" (%1×)").arg(count);
    return text;
}

// Unlike LocalizedMessageDlg, this box uses the standard button captions and the Stop sound.
void ShowStandardErrorBox(const QString& message, int count) {
    qCWarning(framework::logOperator).noquote() << oneLogLine(errorBoxText(message, count));
    TMessageDialog dialog(errorBoxText(message, count),
                          {applicationTitle(), MessageKind::Error, false}, MessageButton::OK);
    soundPlayer()(MessageSound::Stop);
    dialog.exec();
}

namespace {

// Empty until installStandardErrorBox runs; owns the queue that the installed reporter points
// into.
std::unique_ptr<framework::ReportQueue>& errorBoxes() {
    static std::unique_ptr<framework::ReportQueue> queue;
    return queue;
}

} // namespace

void installStandardErrorBox(framework::MainThread& mainThread) {
    // The current reporter holds a raw pointer to the old queue, so it is removed before the
    // assignment below destroys that queue.
    framework::setErrorReporter(nullptr);
    errorBoxes() = std::make_unique<framework::ReportQueue>(
        mainThread, [](const std::string& text, int count) {
            ShowStandardErrorBox(QString::fromStdString(text), count);
        });
    // The lambda keeps a raw pointer, valid as long as errorBoxes() still owns that same queue.
    framework::setErrorReporter(
        [queue = errorBoxes().get()](const std::string& text) { queue->report(text); });
}

// Does nothing if no queue was ever installed.
void showHeldErrorBoxes() {
    if (errorBoxes())
        errorBoxes()->showHeld();
}

} // namespace app
