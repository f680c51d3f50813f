#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;

namespace devicesim {

// The display terminal's keypad: 0-9, ".", "D" and Enter.
class KeypadWidget : public QWidget {
    Q_OBJECT
public:
    explicit KeypadWidget(QWidget* parent = nullptr);

signals:
    // The key's name as the script language spells it: "0".."9", ".", "D", "Enter".
    void keyPressed(const QString& keyName);
};

// The keypad key a key of the computer's keyboard stands for; empty for none. Digits and "."
// (also the numeric pad's and ","), "D" with or without shift, Backspace as "D", Return and
// Enter as Enter.
QString keypadKeyFor(const QKeyEvent& event);

} // namespace devicesim
