#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;

namespace app {

// The station's emblem, drawn at the given size.
QPixmap stationEmblem(int size);

// The about box: the program's name, its version and four lines about its maker.
class Tfrm_AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_AboutBox(const QString& versionText, QWidget* parent = nullptr);

    QLabel* Label18 = nullptr; // the version line

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Opens a fresh about box modally and returns when it has closed.
void ShowAboutBox(const QString& versionText);

} // namespace app
