#pragma once

#include "devicesim/GradingFrame.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace devicesim {

// One line of a headless script. See tools/README.md for the language.
struct ScriptCommand {
    enum class Kind {
        Type,          // text: the keys, then Enter
        Key,           // text: one key name
        Grade,         // values: explicit measurements, or random when absent
        Repeat,        // values: new measurements, or the last ones when absent
        OutOfOrder,    // number: the sequence number
        Wait,          // number: milliseconds
        WaitScreen,    // text: shown anywhere on the screen
        WaitDelivered, // every graded frame acknowledged by the station
        ExpectScreen,  // number: row 1..4; text: what the row reads
        Quit,
    };
    Kind kind = Kind::Quit;
    std::string text;
    int number = 0;
    std::optional<Measurements> values;
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one script line: std::nullopt for a blank line or a comment ("#" first). Throws
// ScriptError naming the line for anything else it does not understand.
std::optional<ScriptCommand> parseScriptLine(std::string_view line, int lineNumber);

} // namespace devicesim
