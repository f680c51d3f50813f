#pragma once

#include "app/Station.h"

#include <QStringList>
#include <QWidget>
#include <deque>

class QPlainTextEdit;
class QPushButton;

namespace app {

// "Forgalom": the bytes on both lines, live, for the service technician. Not modal; it listens
// to the station only while it is shown, so a closed view costs nothing. It keeps the last
// kMaxLines lines; while paused, new lines wait (as many again at most) and come on resume.
class TrafficWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxLines = 10000;

    TrafficWindow(Station& station, QWidget* parent = nullptr);
    ~TrafficWindow() override;

    // The lines shown, in order.
    QStringList lines() const;
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    void clear();
    // Writes the shown lines as UTF-8 text; a failure goes to the standard error report.
    void saveTo(const QString& path);

    QPlainTextEdit* view = nullptr;
    QPushButton* btn_Pause = nullptr;
    QPushButton* btn_Clear = nullptr;
    QPushButton* btn_Save = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void add(const serial::TComPort& port, TrafficDirection direction, std::string_view bytes);
    void askAndSave();

    Station& station_;
    bool paused_ = false;
    std::deque<QString> held_;
};

} // namespace app
