#pragma once

#include "processing/ManualCategoryChoice.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace dayfile {
class TCsvDataSet;
}

namespace processing {

// "SEUROP kategória kézi bevitel": the manual category of one carcass over 120 kg. Shows the
// slaughter date, number and weight of the day-file row being filled and edits its EUROP
// field; made fresh for each carcass. The category list replaces the combo box's items as it
// stands, untrimmed.
class Tfrm_SeuropK : public QDialog {
    Q_OBJECT

public:
    Tfrm_SeuropK(dayfile::TCsvDataSet& dayFile, const std::vector<std::string>& categories,
                 QWidget* parent = nullptr);

    QLabel* DBText1 = nullptr; // VAGDAT
    QLabel* DBText2 = nullptr; // VAGSORSZ
    QLabel* DBText3 = nullptr; // HASITOTTSULY, by its display format
    QComboBox* ComBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Whichever way the dialog ends ("&Rendben" or the close box), the combo box's text goes
    // into the row.
    void done(int result) override;

private:
    void storeCategory();

    dayfile::TCsvDataSet& dayFile_;
};

// The manual category choice of the station: a modal Tfrm_SeuropK for each carcass.
class SeuropKChoice : public ManualCategoryChoice {
public:
    explicit SeuropKChoice(QWidget* parent = nullptr) : parent_(parent) {}

    void chooseCategory(dayfile::TCsvDataSet& dayFile,
                        const std::vector<std::string>& categories) override;

private:
    QWidget* parent_;
};

} // namespace processing
