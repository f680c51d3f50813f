#pragma once

#include <QWidget>

namespace app {

// A round indicator lamp: green when on, red when off.
class TLed : public QWidget {
    Q_OBJECT

public:
    explicit TLed(QWidget* parent = nullptr);

    void setOn(bool on);
    // Screen readers hear "<prefix>: nyitva" or "<prefix>: zárva" (the port's state).
    void setAccessiblePrefix(const QString& prefix);
    bool isOn() const { return on_; }
    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    bool on_ = false;
    QString prefix_;
};

} // namespace app
