#pragma once

#include <QWidget>

namespace devicesim {

class DisplayTerminal;

// The glass of the display terminal: 4 rows of 20 characters and the cursor, when the
// terminal shows it (the station blinks it by showing and hiding it).
class ScreenWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScreenWidget(const DisplayTerminal& terminal, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize cellSize() const;

    const DisplayTerminal& terminal_;
};

} // namespace devicesim
