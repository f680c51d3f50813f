#pragma once

#include <cstdint>
#include <string>

namespace framework {

// The station's message kinds and buttons (their captions, icons and sounds are the shell's).
enum class MessageKind : std::uint8_t { Warning = 0, Error = 1, Information = 2, Question = 3, Custom = 4 };

enum MessageButton : std::uint16_t {
    Yes = 1u << 0,
    No = 1u << 1,
    OK = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
using MessageButtons = std::uint16_t;

// The result of the button that closed a box.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The person at the station. The shell answers with real modal dialogs; tests script it.
class Operator {
public:
    virtual ~Operator() = default;

    // The station's message box; text is UTF-8. Blocks until the operator closes it.
    virtual int LocalizedMessageDlg(const std::string& text, MessageKind kind,
                                    MessageButtons buttons) = 0;
};

} // namespace framework
