/*
 * Builds the manual category dialog for one heavy carcass and ties its combo box to the EUROP
 * field of the day-file row being inserted. The row's date, number and weight are shown as read at
 * construction. The combo box starts with the row's current category, and its text is written back
 * whenever editing finishes and again in done, so every way of closing leaves it in the row.
 * SeuropKChoice makes a dialog on the stack for each call and waits for it modally.
 */
#include "processing/qt/SeuropKDialog.h"

#include "dayfile/CsvDataSet.h"
#include "framework/qt/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace processing {

namespace {

QLabel* boldLabel(const char* utf8, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(utf8), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The label shows the field's display text as it stands at construction and is not refreshed
// afterwards.
QLabel* fieldText(dayfile::TCsvDataSet& dayFile, const char* field, QWidget* parent) {
    auto* text =
        new QLabel(framework::qStringFromCp1250(dayFile.FieldByName(field).DisplayText()), parent);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    return text;
}

} // namespace

Tfrm_SeuropK::Tfrm_SeuropK(dayfile::TCsvDataSet& dayFile,
                           const std::vector<std::string>& categories, QWidget* parent)
    : QDialog(parent), dayFile_(dayFile) {
    setObjectName("frm_SeuropK");
    setWindowTitle(QString::fromUtf8("SEUROP kategória kézi bevitel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed, and the centering at the end uses this rectangle.
    setFixedSize(569, 71);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(boldLabel("Vágás dátuma", panel), 0, 0);
    grid->addWidget(boldLabel("Vágás sorszáma", panel), 0, 1);
    grid->addWidget(boldLabel("Vágott m. suly", panel), 0, 2);
    grid->addWidget(boldLabel("EUROP", panel), 0, 3);
    DBText1 = fieldText(dayFile, "VAGDAT", panel);
    DBText2 = fieldText(dayFile, "VAGSORSZ", panel);
    DBText3 = fieldText(dayFile, "HASITOTTSULY", panel);
    grid->addWidget(DBText1, 1, 0);
    grid->addWidget(DBText2, 1, 1);
    grid->addWidget(DBText3, 1, 2);

    ComBox1 = new QComboBox(panel);
    ComBox1->setObjectName("ComBox1");
    ComBox1->setEditable(true);
    // With NoInsert, a typed category stays in the edit text only and is never added to the list.
    ComBox1->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& category : categories)
        ComBox1->addItem(framework::qStringFromCp1250(category));
    // No item is selected, so the edit text set below shows the row's own category rather than the
    // first item.
    ComBox1->setCurrentIndex(-1);
    ComBox1->setEditText(framework::qStringFromCp1250(dayFile.FieldByName("EUROP").AsString()));
    grid->addWidget(ComBox1, 1, 3);
    // Leaving the combo box puts its text into the row, as a bound control does.
    connect(ComBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] { storeCategory(); });

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QString::fromUtf8("&Rendben"), panel);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    grid->addWidget(BitBtn1, 0, 4, 2, 1);
    // accept ends in done, which stores the text before the dialog closes.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrm_SeuropK::done(int result) {
    storeCategory();
    QDialog::done(result);
}

void Tfrm_SeuropK::storeCategory() {
    dayFile_.FieldByName("EUROP").SetAsString(framework::cp1250FromQString(ComBox1->currentText()));
}

void SeuropKChoice::chooseCategory(dayfile::TCsvDataSet& dayFile,
                                   const std::vector<std::string>& categories) {
    Tfrm_SeuropK frm_SeuropK(dayFile, categories, parent_);
    // The dialog's result is not used: the category is already in the row when exec returns, and
    // the dialog is destroyed on return.
    frm_SeuropK.exec();
}

} // namespace processing
