#pragma once

#include "serial/ComPort.h"
#include "serial/InstalledPorts.h"

#include <QComboBox>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace serial {

enum TComProperty { cpNone, cpPort, cpBaudRate, cpDataBits, cpStopBits, cpParity, cpFlowControl };

// The installed ports, sorted; the setup dialog asks anew each time it opens.
using PortLister = std::function<std::vector<PortChoice>()>;
PortLister installedPortLister();

// A drop-down list bound to one property of a port: it shows the port's value and, on
// ApplyToPort (or at once with AutoApply), writes the chosen one back.
class TComComboBox : public QComboBox {
    Q_OBJECT

public:
    // The value OK writes, one slot per kind of property.
    struct Selection {
        std::string port;
        TBaudRate baudRate = brCustom;
        TDataBits dataBits = dbFive;
        TStopBits stopBits = sbOneStopBit;
        TParityBits parity = prNone;
        TFlowControl flowControl = fcHardware;
    };

    explicit TComComboBox(QWidget* parent = nullptr, PortLister listPorts = installedPortLister());

    TComProperty ComProperty() const { return property_; }
    void SetComProperty(TComProperty property);
    TComPort* ComPort() const { return port_; }
    void SetComPort(TComPort* port);
    bool AutoApply = false;
    const Selection& SelectedValue() const { return selected_; }

    void ShowPortValue();
    void ApplyToPort();

private:
    // The value an item stands for: the port name behind a port item, else its text.
    QString valueAt(int index) const;
    void takeSelection(const QString& text);
    std::string portValueText() const;

    PortLister listPorts_;
    TComProperty property_ = cpNone;
    TComPort* port_ = nullptr;
    Selection selected_;
};

// The port setup dialog: port, baud rate, data bits, stop bits, parity and flow control.
class TComSetupFrm : public QDialog {
    Q_OBJECT

public:
    explicit TComSetupFrm(QWidget* parent = nullptr, PortLister listPorts = installedPortLister());

    TComComboBox* Combo1; // port
    TComComboBox* Combo2; // baud rate
    TComComboBox* Combo3; // data bits
    TComComboBox* Combo4; // stop bits
    TComComboBox* Combo5; // parity
    TComComboBox* Combo6; // flow control
    QPushButton* OKButton;
    QPushButton* CancelButton;

    std::vector<TComComboBox*> combos() const {
        return {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6};
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the setup dialog for a port; on OK all six values reach the port in one batch.
void RunSetupDialog(TComPort& port, PortLister listPorts = installedPortLister());

} // namespace serial
