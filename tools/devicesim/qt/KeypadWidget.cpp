/*
 * Builds the display terminal's 13 keypad buttons and maps computer keys onto the same key names.
 * Both paths yield the script language's names, so a click and a keystroke drive the simulator
 * identically.
 */
#include "devicesim/qt/KeypadWidget.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace devicesim {

KeypadWidget::KeypadWidget(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    struct Place {
        const char* name;
        int row, column, columnSpan;
    };
    // Calculator layout: 7-8-9 on top, 0, "." and D on row 3, Enter spanning all three columns
    // below.
    const Place places[] = {
        {"7", 0, 0, 1}, {"8", 0, 1, 1}, {"9", 0, 2, 1},     {"4", 1, 0, 1}, {"5", 1, 1, 1},
        {"6", 1, 2, 1}, {"1", 2, 0, 1}, {"2", 2, 1, 1},     {"3", 2, 2, 1}, {"0", 3, 0, 1},
        {".", 3, 1, 1}, {"D", 3, 2, 1}, {"Enter", 4, 0, 3},
    };
    for (const Place& place : places) {
        const QString name = QString::fromLatin1(place.name);
        auto* button = new QPushButton(name, this);
        // "." becomes "key_point"; every other name is used as it stands, such as "key_7" or
        // "key_Enter".
        button->setObjectName(QStringLiteral("key_") +
                              (name == "." ? QStringLiteral("point") : name));
        // The keyboard belongs to the window, so typing never presses a focused button twice.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(48, 40);
        grid->addWidget(button, place.row, place.column, 1, place.columnSpan);
        // The name is captured by value, so each button emits its own label after the loop
        // variable is gone.
        connect(button, &QPushButton::clicked, this, [this, name] { emit keyPressed(name); });
    }
}

// Qt reports a letter's key code without regard to shift, so "d" and "D" both match Key_D;
// numeric-pad digits share the Key_0..Key_9 codes.
QString keypadKeyFor(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Backspace:
    case Qt::Key_D:
        return QStringLiteral("D");
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return QStringLiteral(".");
    default:
        break;
    }
    if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
        return QString(QChar('0' + (event.key() - Qt::Key_0)));
    return {};
}

} // namespace devicesim
