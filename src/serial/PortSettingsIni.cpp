// The port's settings in its section of the INI file.

#include "serial/ComPort.h"
#include "serial/ProfileFile.h"
#include "serial/SettingsText.h"

namespace serial {

namespace {

// The groups in the order they are written and read (not the order of their declaration).
constexpr TStoredProp kGroupOrder[] = {spBasic,  spOthers,   spParity,
                                       spBuffer, spTimeouts, spFlowControl};

// Writes string values into one section of a loaded ProfileFile, turning integers, flags and
// characters into text with the SettingsText converters. It keeps a reference to the section name,
// which must outlive the writer; the port's name_ does.
class SectionWriter {
public:
    SectionWriter(ProfileFile& file, const std::string& section) : file_(file), section_(section) {}
    void text(const char* key, const std::string& value) { file_.write(section_, key, value); }
    void integer(const char* key, int value) { text(key, IntToText(value)); }
    void flag(const char* key, bool value) { text(key, BoolToText(value)); }
    void character(const char* key, char value) { text(key, CharToText(value)); }

private:
    ProfileFile& file_;
    const std::string& section_;
};

// Reads one section, passing each key's current value, as text, as the default, so a missing key
// leaves the setting unchanged.
class SectionReader {
public:
    SectionReader(const ProfileFile& file, const std::string& section)
        : file_(file), section_(section) {}
    std::string text(const char* key, const std::string& current) const {
        return file_.read(section_, key, current);
    }
    int integer(const char* key, int current) const {
        // For integers an unparseable entry also falls back to current through value_or; flag and
        // character return whatever TextToBool and TextToChar make of the text.
        return TextToInt(text(key, IntToText(current))).value_or(current);
    }
    bool flag(const char* key, bool current) const {
        return TextToBool(text(key, BoolToText(current)));
    }
    char character(const char* key, char current) const {
        return TextToChar(text(key, CharToText(current)));
    }

private:
    const ProfileFile& file_;
    const std::string& section_;
};

} // namespace

// Starts from the file's present contents and writes only the groups named in StoredProps, in
// kGroupOrder; any std::exception on the way becomes EComPort with CE_StoreFailed.
void TComPort::SaveToIni(const std::string& path) {
    try {
        ProfileFile file = ProfileFile::load(path);
        SectionWriter out(file, name_);
        const PortSettings& s = settings_;
        for (TStoredProp group : kGroupOrder) {
            if (!s.StoredProps.contains(group))
                continue;
            switch (group) {
            case spBasic:
                out.text("Port", s.Port);
                out.text("BaudRate", BaudRateToText(s.BaudRate));
                // The key is written only for brCustom; LoadFromIni reads it back under the same
                // condition.
                if (s.BaudRate == brCustom)
                    out.integer("CustomBaudRate", s.CustomBaudRate);
                out.text("StopBits", StopBitsToText(s.StopBits));
                out.text("DataBits", DataBitsToText(s.DataBits));
                out.text("Parity", ParityToText(s.Parity.Bits));
                // The basic group stores flow control as a preset; the spFlowControl group stores
                // each field.
                out.text("FlowControl", FlowControlToText(s.FlowControl.preset()));
                break;
            case spOthers:
                out.character("EventChar", s.EventChar);
                out.flag("DiscardNull", s.DiscardNull);
                break;
            case spParity:
                out.flag("Parity.Check", s.Parity.Check);
                out.flag("Parity.Replace", s.Parity.Replace);
                out.character("Parity.ReplaceChar", s.Parity.ReplaceChar);
                break;
            case spBuffer:
                out.integer("Buffer.OutputSize", s.Buffer.OutputSize);
                out.integer("Buffer.InputSize", s.Buffer.InputSize);
                break;
            case spTimeouts:
                out.integer("Timeouts.ReadInterval", s.Timeouts.ReadInterval);
                out.integer("Timeouts.ReadTotalConstant", s.Timeouts.ReadTotalConstant);
                out.integer("Timeouts.ReadTotalMultiplier", s.Timeouts.ReadTotalMultiplier);
                out.integer("Timeouts.WriteTotalConstant", s.Timeouts.WriteTotalConstant);
                out.integer("Timeouts.WriteTotalMultiplier", s.Timeouts.WriteTotalMultiplier);
                break;
            case spFlowControl: {
                const FlowControlSettings& f = s.FlowControl;
                out.text("FlowControl.ControlRTS", RtsToText(f.ControlRTS));
                out.text("FlowControl.ControlDTR", DtrToText(f.ControlDTR));
                out.flag("FlowControl.DSRSensitivity", f.DSRSensitivity);
                out.flag("FlowControl.OutCTSFlow", f.OutCTSFlow);
                out.flag("FlowControl.OutDSRFlow", f.OutDSRFlow);
                out.flag("FlowControl.TxContinueOnXoff", f.TxContinueOnXoff);
                out.flag("FlowControl.XonXoffIn", f.XonXoffIn);
                out.flag("FlowControl.XonXoffOut", f.XonXoffOut);
                out.character("FlowControl.XoffChar", f.XoffChar);
                out.character("FlowControl.XonChar", f.XonChar);
                break;
            }
            }
        }
        // The whole file is replaced at once, so a failure leaves the old one as it was.
        file.save(path);
    } catch (const std::exception&) {
        // The caught error's own message is not passed on; callers see only CE_StoreFailed.
        throw EComPort(CE_StoreFailed);
    }
}

// Reads the same groups, in the same order, inside one batch so the ApplyAllSettings of the
// closing EndChange pushes them together. Values stored before a failure stay stored: nothing is
// rolled back.
void TComPort::LoadFromIni(const std::string& path) {
    bool failed = false;
    BeginChange();
    try {
        const ProfileFile file = ProfileFile::load(path);
        // The reader keeps references to file and name_, both alive for the whole loop.
        const SectionReader in(file, name_);
        for (TStoredProp group : kGroupOrder) {
            if (!settings_.StoredProps.contains(group))
                continue;
            switch (group) {
            case spBasic:
                // SetPort ignores the batch: a new port name on a connected port reopens it here,
                // before the remaining groups are read.
                SetPort(in.text("Port", Port()));
                SetBaudRate(TextToBaudRate(in.text("BaudRate", BaudRateToText(BaudRate()))));
                // BaudRate() now holds the value just read, so the custom rate is read only when
                // the file chose brCustom.
                if (BaudRate() == brCustom)
                    SetCustomBaudRate(in.integer("CustomBaudRate", 9600));
                SetStopBits(TextToStopBits(in.text("StopBits", StopBitsToText(StopBits()))));
                SetDataBits(TextToDataBits(in.text("DataBits", DataBitsToText(DataBits()))));
                parity_.SetBits(TextToParity(in.text("Parity", ParityToText(parity_.Bits()))));
                // The preset is applied here; when spFlowControl is stored too, its fields are
                // read later in kGroupOrder and override what the preset set.
                flowControl_.SetFlowControl(TextToFlowControl(
                    in.text("FlowControl", FlowControlToText(flowControl_.FlowControl()))));
                break;
            case spOthers:
                SetEventChar(in.character("EventChar", EventChar()));
                SetDiscardNull(in.flag("DiscardNull", DiscardNull()));
                break;
            case spParity:
                parity_.SetCheck(in.flag("Parity.Check", parity_.Check()));
                parity_.SetReplace(in.flag("Parity.Replace", parity_.Replace()));
                parity_.SetReplaceChar(in.character("Parity.ReplaceChar", parity_.ReplaceChar()));
                break;
            case spBuffer:
                // The stored size is evenQueueSize of the file's value, not necessarily the value
                // itself.
                buffer_.SetOutputSize(in.integer("Buffer.OutputSize", buffer_.OutputSize()));
                buffer_.SetInputSize(in.integer("Buffer.InputSize", buffer_.InputSize()));
                break;
            case spTimeouts: {
                TComTimeouts& t = timeouts_;
                // Each timeout setter compares with the stored value, so an unchanged entry causes
                // no apply call.
                t.SetReadInterval(in.integer("Timeouts.ReadInterval", t.ReadInterval()));
                t.SetReadTotalConstant(
                    in.integer("Timeouts.ReadTotalConstant", t.ReadTotalConstant()));
                t.SetReadTotalMultiplier(
                    in.integer("Timeouts.ReadTotalMultiplier", t.ReadTotalMultiplier()));
                t.SetWriteTotalConstant(
                    in.integer("Timeouts.WriteTotalConstant", t.WriteTotalConstant()));
                t.SetWriteTotalMultiplier(
                    in.integer("Timeouts.WriteTotalMultiplier", t.WriteTotalMultiplier()));
                break;
            }
            case spFlowControl: {
                TComFlowControl& f = flowControl_;
                // Individual fields, read after any preset from spBasic, so these win.
                f.SetControlRTS(
                    TextToRts(in.text("FlowControl.ControlRTS", RtsToText(f.ControlRTS()))));
                f.SetControlDTR(
                    TextToDtr(in.text("FlowControl.ControlDTR", DtrToText(f.ControlDTR()))));
                f.SetDSRSensitivity(in.flag("FlowControl.DSRSensitivity", f.DSRSensitivity()));
                f.SetOutCTSFlow(in.flag("FlowControl.OutCTSFlow", f.OutCTSFlow()));
                f.SetOutDSRFlow(in.flag("FlowControl.OutDSRFlow", f.OutDSRFlow()));
                f.SetTxContinueOnXoff(
                    in.flag("FlowControl.TxContinueOnXoff", f.TxContinueOnXoff()));
                f.SetXonXoffIn(in.flag("FlowControl.XonXoffIn", f.XonXoffIn()));
                f.SetXonXoffOut(in.flag("FlowControl.XonXoffOut", f.XonXoffOut()));
                f.SetXoffChar(in.character("FlowControl.XoffChar", f.XoffChar()));
                f.SetXonChar(in.character("FlowControl.XonChar", f.XonChar()));
                break;
            }
            }
        }
    } catch (const std::exception&) {
        // Remember the failure but still end the batch below, so batch_ returns to its level
        // before the call.
        failed = true;
    }
    try {
        // An exception from EndChange, which may run ApplyAllSettings, counts as a failure too.
        EndChange();
    } catch (const std::exception&) {
        failed = true;
    }
    // Both kinds of failure surface as one EComPort with CE_LoadFailed, after the batch has ended.
    if (failed)
        throw EComPort(CE_LoadFailed);
}

} // namespace serial
