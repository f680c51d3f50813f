/*
 * Qt setup dialog for a TComPort. Six TComComboBox lists are each bound to one port property. A
 * list shows the port's current value, keeps the operator's pick in selected_ and writes it back
 * only on ApplyToPort. RunSetupDialog binds every list to the port, shows its values and runs the
 * dialog modally. On OK it applies all picks inside one BeginChange/EndChange batch. Fixed item
 * texts come from the settings text functions and port items from a PortLister. All text passes
 * through the cp1250 conversions.
 */
#include "serial/qt/ComSetupDialog.h"

#include "framework/qt/QtText.h"
#include "framework/qt/StationFonts.h"
#include "serial/InstalledPorts.h"
#include "serial/SettingsText.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace serial {

namespace {

// The fixed items; the port list comes from the lister, with descriptions.
std::vector<std::string> itemsOf(TComProperty property) {
    // cpNone and cpPort have no fixed items; SetComProperty adds the port items from the lister.
    switch (property) {
    case cpNone:
        return {};
    case cpPort:
        return {};
    case cpBaudRate:
        return BaudRateTexts();
    case cpDataBits:
        return DataBitsTexts();
    case cpStopBits:
        return StopBitsTexts();
    case cpParity:
        return ParityTexts();
    case cpFlowControl:
        return FlowControlTexts();
    }
    return {};
}

QString shown(const std::string& text) {
    // Station strings are held in code page 1250; shown converts them for Qt and taken converts
    // back.
    return framework::qStringFromCp1250(text);
}

std::string taken(const QString& text) {
    return framework::cp1250FromQString(text);
}

// A port item reads "name  (description)"; its data is the name alone.
QString portItemText(const PortChoice& choice) {
    // For example, name COM3 with description "USB Serial" reads "COM3  (USB Serial)", while
    // valueAt still yields "COM3".
    return choice.description.empty()
               ? shown(choice.name)
               : shown(choice.name) + QStringLiteral("  (") + shown(choice.description) + ')';
}

} // namespace

PortLister installedPortLister() {
    // ListPortChoices runs on each call, so the list reflects the ports present when the property
    // is set.
    return [] { return ListPortChoices(); };
}

TComComboBox::TComComboBox(QWidget* parent, PortLister listPorts)
    : QComboBox(parent), listPorts_(std::move(listPorts)) {
    setEditable(false);
    // activated fires only on the operator's choice, not on setCurrentIndex. ShowPortValue
    // therefore calls takeSelection itself. With AutoApply set, the pick reaches the port at once.
    connect(this, &QComboBox::activated, this, [this](int index) {
        takeSelection(valueAt(index));
        if (AutoApply)
            ApplyToPort();
    });
}

void TComComboBox::SetComProperty(TComProperty property) {
    property_ = property;
    // Earlier items are dropped, so calling this again rebuilds the list.
    clear();
    for (const std::string& item : itemsOf(property))
        addItem(shown(item));
    // Each port item carries the bare name as its item data, which valueAt and ShowPortValue use
    // instead of the display text.
    if (property == cpPort && listPorts_)
        for (const PortChoice& choice : listPorts_())
            addItem(portItemText(choice), shown(choice.name));
    // Stable names are long: the open list shows them whole.
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    if (count() == 0)
        return;
    // Without a port, the first item is only shown; selected_ keeps its earlier value until a port
    // is bound or the operator picks.
    if (!port_)
        setCurrentIndex(0);
    else
        ShowPortValue();
}

void TComComboBox::SetComPort(TComPort* port) {
    // Rebinding the same port does not read its values again.
    if (port == port_)
        return;
    port_ = port;
    if (port_)
        ShowPortValue();
}

// Requires port_ to be set; ShowPortValue checks that before calling.
std::string TComComboBox::portValueText() const {
    switch (property_) {
    case cpNone:
        return {};
    case cpPort:
        return port_->Port();
    case cpBaudRate:
        return BaudRateToText(port_->BaudRate());
    case cpDataBits:
        return DataBitsToText(port_->DataBits());
    case cpStopBits:
        return StopBitsToText(port_->StopBits());
    case cpParity:
        return ParityToText(port_->Parity().Bits());
    case cpFlowControl:
        return FlowControlToText(port_->FlowControl().FlowControl());
    }
    return {};
}

void TComComboBox::ShowPortValue() {
    if (!port_ || property_ == cpNone)
        return;
    const std::string value = portValueText();
    // Letter case ignored; a port item is found by the name behind it.
    int found = property_ == cpPort ? findData(shown(value), Qt::UserRole, Qt::MatchFixedString)
                                    : findText(shown(value), Qt::MatchFixedString);
    if (found < 0 && property_ == cpPort && !value.empty()) {
        // A configured port the system does not list now (unplugged, or a path of its own) is
        // still the one set: the operator sees it chosen, and OK alone keeps it.
        insertItem(0, shown(value), shown(value));
        found = 0;
    }
    // When nothing is found, index -1 leaves the list blank and selected_ unchanged.
    setCurrentIndex(found);
    if (found >= 0)
        takeSelection(valueAt(found));
}

QString TComComboBox::valueAt(int index) const {
    if (index < 0)
        return {};
    // Fixed items carry no data, so their text is the value.
    const QVariant name = itemData(index);
    return name.isValid() ? name.toString() : itemText(index);
}

void TComComboBox::takeSelection(const QString& text) {
    const std::string value = taken(text);
    switch (property_) {
    case cpNone:
        break;
    case cpPort:
        selected_.port = value;
        break;
    case cpBaudRate:
        // The Text* functions turn the shown text back into the port's value type for a later
        // ApplyToPort.
        selected_.baudRate = TextToBaudRate(value);
        break;
    case cpDataBits:
        selected_.dataBits = TextToDataBits(value);
        break;
    case cpStopBits:
        selected_.stopBits = TextToStopBits(value);
        break;
    case cpParity:
        selected_.parity = TextToParity(value);
        break;
    case cpFlowControl:
        selected_.flowControl = TextToFlowControl(value);
        break;
    }
}

void TComComboBox::ApplyToPort() {
    // Only this list's property is written, and nothing when no port is bound.
    if (!port_)
        return;
    switch (property_) {
    case cpNone:
        break;
    case cpPort:
        port_->SetPort(selected_.port);
        break;
    case cpBaudRate:
        port_->SetBaudRate(selected_.baudRate);
        break;
    case cpDataBits:
        port_->SetDataBits(selected_.dataBits);
        break;
    case cpStopBits:
        port_->SetStopBits(selected_.stopBits);
        break;
    case cpParity:
        // Parity and flow control are set through their sub-objects of the port.
        port_->Parity().SetBits(selected_.parity);
        break;
    case cpFlowControl:
        port_->FlowControl().SetFlowControl(selected_.flowControl);
        break;
    }
}

TComSetupFrm::TComSetupFrm(QWidget* parent, PortLister listPorts) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Setup"));
    // Fixed pixel layout: each label sits 8 px below its list's top and is lifted 2 px.
    setFixedSize(231, 216);
    setFont(QFont(framework::kStationSans, 8));

    auto* settings = new QGroupBox(QStringLiteral(" Settings "), this);
    settings->setGeometry(8, 8, 217, 169);

    const struct {
        const char* label;
        int labelY;
        TComProperty property;
        int listY;
    } rows[] = {
        {"Port", 24, cpPort, 16},          {"Baud rate", 48, cpBaudRate, 40},
        {"Data bits", 72, cpDataBits, 64}, {"Stop bits", 96, cpStopBits, 88},
        {"Parity", 120, cpParity, 112},    {"Flow control", 144, cpFlowControl, 136},
    };
    std::vector<TComComboBox*> lists;
    // The row order sets which list becomes Combo1 to Combo6, from Port down to Flow control.
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), settings);
        label->move(8, row.labelY - 2);
        auto* list = new TComComboBox(settings, listPorts);
        list->setGeometry(80, row.listY, 129, 21);
        list->SetComProperty(row.property);
        label->setBuddy(list);
        lists.push_back(list);
    }
    Combo1 = lists[0];
    Combo2 = lists[1];
    Combo3 = lists[2];
    Combo4 = lists[3];
    Combo5 = lists[4];
    Combo6 = lists[5];

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(70, 184, 75, 25);
    // OK is the default button, so Enter accepts; Cancel is kept from taking the default.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setGeometry(150, 184, 75, 25);
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Tab moves down through the six lists, then to OK and Cancel.
    QWidget* previous = Combo1;
    for (QWidget* next : {static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Combo3),
                          static_cast<QWidget*>(Combo4), static_cast<QWidget*>(Combo5),
                          static_cast<QWidget*>(Combo6), static_cast<QWidget*>(OKButton),
                          static_cast<QWidget*>(CancelButton)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void TComSetupFrm::keyPressEvent(QKeyEvent* event) {
    // No button answers Esc; closing the frame still cancels.
    if (event->key() == Qt::Key_Escape) {
        // The accepted Esc never reaches QDialog, which would otherwise reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunSetupDialog(TComPort& port, PortLister listPorts) {
    TComSetupFrm dialog(nullptr, std::move(listPorts));
    // Before OK, nothing reaches the port except through a list with AutoApply set; Cancel leaves
    // the port as it was.
    for (TComComboBox* list : dialog.combos())
        list->SetComPort(&port);
    for (TComComboBox* list : dialog.combos())
        list->ShowPortValue();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All six writes fall inside one batch, so the port applies them to its device together at
    // EndChange.
    port.BeginChange();
    // The batch closes whatever a write raises, or the port would never update its device
    // again.
    try {
        for (TComComboBox* list : dialog.combos())
            list->ApplyToPort();
    } catch (...) {
        port.EndChange();
        throw;
    }
    port.EndChange();
}

} // namespace serial
