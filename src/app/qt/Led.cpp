/*
 * Draws TLed as a fixed 17-pixel round lamp shaded by a radial gradient, green when on and red
 * when off, and keeps its accessible name in step with that state. setOn repaints and renames only
 * on a real change, setAccessiblePrefix renames at once, and with no prefix the accessible name is
 * left as it is.
 */
#include "app/qt/Led.h"

#include <QPainter>
#include <QRadialGradient>

namespace app {

TLed::TLed(QWidget* parent) : QWidget(parent) {
    setFixedSize(17, 17);
}

void TLed::setOn(bool on) {
    if (on == on_)
        return;
    on_ = on;
    updateAccessibleName();
    update();
}

void TLed::setAccessiblePrefix(const QString& prefix) {
    prefix_ = prefix;
    updateAccessibleName();
}

void TLed::updateAccessibleName() {
    if (prefix_.isEmpty())
        return;
    setAccessibleName(prefix_ + (on_ ? QStringLiteral(": nyitva") : QStringLiteral(": zárva")));
}

void TLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lit = on_ ? QColor(40, 200, 60) : QColor(220, 40, 40);
    const QRectF lamp = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The gradient's centre sits 2.5 px up and left of the lamp's centre, so the light side is top
    // left; its radius is 0.7 of the 14-pixel lamp, about 9.8 px.
    QRadialGradient shine(lamp.center() - QPointF(2.5, 2.5), lamp.width() * 0.7);
    shine.setColorAt(0, lit.lighter(170));
    shine.setColorAt(1, lit.darker(130));
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(shine);
    painter.drawEllipse(lamp);
}

} // namespace app
