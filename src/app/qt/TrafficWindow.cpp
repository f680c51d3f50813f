/*
 * A separate window showing serial traffic as lines formatted by formatTrafficLine. It sets the
 * station's traffic listener when shown and clears it when hidden or destroyed. add() either
 * appends a line to the read-only view, which drops its oldest lines past kMaxLines, or, while
 * paused, queues it in held_, which resume flushes. Clear empties both; Save writes the view as
 * UTF-8 text to a file chosen in a dialog.
 */
#include "app/qt/TrafficWindow.h"

#include "app/PortMessages.h"
#include "app/TrafficLine.h"
#include "framework/ErrorReport.h"
#include "framework/SafeFile.h"
#include "framework/qt/StationFonts.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace app {

TrafficWindow::TrafficWindow(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Window), station_(station) {
    setObjectName(QStringLiteral("frm_Forgalom"));
    setWindowTitle(QStringLiteral("Forgalom"));
    resize(760, 480);

    view = new QPlainTextEdit(this);
    view->setObjectName(QStringLiteral("view"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Once kMaxLines lines are shown, each new line removes the oldest from the top.
    view->setMaximumBlockCount(kMaxLines);
    QFont fixed(framework::kStationMono, 9);
    fixed.setStyleHint(QFont::TypeWriter);
    view->setFont(fixed);
    view->setAccessibleName(QStringLiteral("Forgalom a soros vonalakon"));

    auto* legend = new QLabel(
        QStringLiteral("ki: az állomás küldi az eszköznek;  be: az eszköz küldi az állomásnak"),
        this);
    btn_Pause = new QPushButton(QStringLiteral("&Szünet"), this);
    btn_Pause->setCheckable(true);
    btn_Clear = new QPushButton(QStringLiteral("&Törlés"), this);
    btn_Save = new QPushButton(QStringLiteral("&Mentés..."), this);
    connect(btn_Pause, &QPushButton::toggled, this, &TrafficWindow::setPaused);
    connect(btn_Clear, &QPushButton::clicked, this, &TrafficWindow::clear);
    connect(btn_Save, &QPushButton::clicked, this, &TrafficWindow::askAndSave);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(legend, 1);
    buttons->addWidget(btn_Pause);
    buttons->addWidget(btn_Clear);
    buttons->addWidget(btn_Save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
}

TrafficWindow::~TrafficWindow() {
    // The listener's lambda captures this, so it must be removed before the window goes, or the
    // station would call into a destroyed object.
    station_.setTrafficListener({});
}

void TrafficWindow::showEvent(QShowEvent* event) {
    // Set on every show, replacing whatever listener the station had.
    station_.setTrafficListener([this](const serial::TComPort& port, TrafficDirection direction,
                                       std::string_view bytes) { add(port, direction, bytes); });
    QWidget::showEvent(event);
}

void TrafficWindow::hideEvent(QHideEvent* event) {
    station_.setTrafficListener({});
    QWidget::hideEvent(event);
}

void TrafficWindow::add(const serial::TComPort& port, TrafficDirection direction,
                        std::string_view bytes) {
    const QString line = QString::fromStdString(
        formatTrafficLine(station_.clock().now(), portRoleName(port), direction, bytes));
    if (paused_) {
        held_.push_back(line);
        // Bounded like the view: the 10001st held line pushes out the first.
        if (held_.size() > static_cast<std::size_t>(kMaxLines))
            held_.pop_front();
        return;
    }
    view->appendPlainText(line);
}

QStringList TrafficWindow::lines() const {
    QStringList shown;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        shown << block.text();
    // An empty document still has one empty block; it counts as no lines.
    if (shown.size() == 1 && shown.front().isEmpty())
        shown.clear();
    return shown;
}

void TrafficWindow::setPaused(bool paused) {
    // Needed because setChecked emits toggled, which calls setPaused again; the second call
    // returns here.
    if (paused == paused_)
        return;
    paused_ = paused;
    btn_Pause->setChecked(paused);
    btn_Pause->setText(paused ? QStringLiteral("&Folytatás") : QStringLiteral("&Szünet"));
    if (!paused) {
        // Held lines arrive in their original order; the view then keeps only the newest
        // kMaxLines.
        for (const QString& line : held_)
            view->appendPlainText(line);
        held_.clear();
    }
}

void TrafficWindow::clear() {
    view->clear();
    held_.clear();
}

void TrafficWindow::saveTo(const QString& path) {
    framework::runGuarded([&] {
        QString text = view->toPlainText();
        // The newline is added only after some text, so an empty view writes an empty file.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        framework::replaceFileSafely(QFile::encodeName(path).toStdString(),
                                     text.toUtf8().toStdString());
    });
}

void TrafficWindow::askAndSave() {
    // The quoted parts of the pattern are copied as written; the rest is the current local time to
    // the second.
    const QString suggested =
        QString::fromStdString(station_.fields().AppDir) +
        QDateTime::currentDateTime().toString(QStringLiteral("'forgalom-'yyyyMMdd-HHmmss'.txt'"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Forgalom mentése"),
                                                      suggested, QStringLiteral("Szöveg (*.txt)"));
    // A cancelled dialog returns an empty path, and nothing is written.
    if (!path.isEmpty())
        saveTo(path);
}

} // namespace app
