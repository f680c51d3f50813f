/*
 * Builds the fixed-size about dialog and the round emblem it shows. The emblem is painted in a
 * 100-by-100 unit space scaled to the requested pixel size. The dialog lays out its labels at
 * fixed pixel positions on a raised panel through the place helper, and keeps the version label
 * reachable through Label18. ShowAboutBox runs one such dialog modally.
 */
#include "app/qt/AboutBox.h"

#include "framework/Operator.h"
#include "framework/qt/StationFonts.h"

#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace app {

namespace {

// The label gets a parent, so Qt deletes it with the panel; its font starts from the parent's
// font, and only the size and weight change.
QLabel* place(QWidget* parent, const QString& text, QRect frame, int pixelSize, bool bold,
              Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop) {
    auto* label = new QLabel(text, parent);
    QFont font = parent->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setGeometry(frame);
    return label;
}

} // namespace

QPixmap stationEmblem(int size) {
    // A grading probe over a carcass outline on a round badge: the instrument's work.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing coordinates run from 0 to 100 whatever the size: at size 89, each unit is 0.89
    // pixels.
    painter.scale(size / 100.0, size / 100.0);
    painter.setPen(QPen(QColor(20, 60, 120), 4));
    painter.setBrush(QColor(225, 236, 250));
    // The badge leaves 4 units free all round, so its 4-unit pen is not clipped at the pixmap's
    // edge.
    painter.drawEllipse(QRectF(4, 4, 92, 92));

    QPainterPath carcass;
    carcass.moveTo(22, 62);
    carcass.cubicTo(22, 40, 40, 34, 56, 36);
    carcass.cubicTo(70, 37, 80, 44, 80, 56);
    carcass.cubicTo(80, 66, 72, 70, 60, 70);
    carcass.lineTo(34, 70);
    carcass.cubicTo(27, 70, 22, 67, 22, 62);
    painter.setPen(QPen(QColor(150, 60, 60), 3));
    painter.setBrush(QColor(240, 180, 170));
    painter.drawPath(carcass);

    painter.setPen(QPen(QColor(20, 60, 120), 3));
    // Qt angles are in sixteenths of a degree, so each arc runs from 200° through 340°, its lower
    // side. The three rectangles all centre on (50, 22), with radii 6, 12 and 18, so the arcs
    // spread out under the probe drawn next.
    for (int wave = 0; wave < 3; ++wave)
        painter.drawArc(QRectF(44 - wave * 6, 16 - wave * 6, 12 + wave * 12, 12 + wave * 12),
                        200 * 16, 140 * 16);
    painter.setBrush(QColor(20, 60, 120));
    painter.drawRect(QRectF(47, 10, 6, 14));
    return pixmap;
}

Tfrm_AboutBox::Tfrm_AboutBox(const QString& versionText, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Névjegy"));
    // The box has only a title, a system menu and a close button: no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(313, 216);
    QFont base(framework::kStationSans);
    base.setStyleHint(QFont::SansSerif);
    base.setPixelSize(11);
    setFont(base);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(8, 8, 297, 161);

    auto* ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 89, 89);
    ProgramIcon->setPixmap(stationEmblem(89));

    auto* title =
        place(panel, QStringLiteral("TAMLOR VORTANA UltraFOM-300"), {104, 12, 185, 45}, 17, true);
    title->setWordWrap(true);
    place(panel, QStringLiteral("adatgyűjtő modul"), {104, 52, 169, 20}, 17, true);
    // The version label is kept in Label18 so it can still be reached after construction.
    Label18 = place(panel, versionText, {104, 76, 169, 16}, 13, true);
    Label18->setObjectName(QStringLiteral("Label18"));
    place(panel, QStringLiteral("Készítette:"), {104, 96, 60, 14}, 11, false, Qt::AlignLeft);
    place(panel, QStringLiteral("Állomásfejlesztő csoport"), {154, 96, 129, 14}, 11, false);
    place(panel, QStringLiteral("Vágóhídi Informatika"), {154, 111, 129, 14}, 11, false);
    place(panel, QStringLiteral("\u260E"), {136, 126, 18, 16}, 16, false, Qt::AlignLeft);
    place(panel, QStringLiteral("+36 1 555 0300"), {154, 128, 129, 14}, 11, false);
    place(panel, QStringLiteral("\u2709"), {136, 142, 18, 16}, 16, false, Qt::AlignLeft);
    place(panel, QStringLiteral("adatgyujto@example.com"), {154, 141, 129, 14}, 11, false);

    auto* OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(119, 180, 75, 25);
    OKButton->setDefault(true);
    // The box's result is framework::mrOk, the same code the operator's message dialogs answer
    // with.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(framework::mrOk); });
}

void Tfrm_AboutBox::keyPressEvent(QKeyEvent* event) {
    // Esc does not close the box; Enter presses OK.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event here keeps QDialog from rejecting the box on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowAboutBox(const QString& versionText) {
    Tfrm_AboutBox box(versionText);
    box.exec();
}

} // namespace app
