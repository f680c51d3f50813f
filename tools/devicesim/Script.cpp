/*
 * Turns one line of a headless script into a ScriptCommand, or into nothing for a blank line or a
 * comment. The line is trimmed, the command word is split off, and the remaining words are checked
 * against what that command accepts. Anything refused throws ScriptError with the line number in
 * its message. Commands that take text, wait-screen and expect-screen, read the rest of the line
 * as written rather than as words, so runs of blanks inside it survive.
 */
#include "devicesim/Script.h"

#include "devicesim/DisplayTerminal.h"

#include <charconv>
#include <vector>

namespace devicesim {

namespace {

using Kind = ScriptCommand::Kind;

// Blanks, tabs and CR are trimmed at both ends. A line of nothing but these gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Arguments are split on blanks and tabs only. For example, "  1.0  2.0 " gives "1.0" and "2.0".
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    while (!(text = trimmed(text)).empty()) {
        const auto end = text.find_first_of(" \t");
        result.push_back(text.substr(0, end));
        // The separator is kept in the remainder so that the next trimmed call strips it.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    return result;
}

[[noreturn]] void refuse(int lineNumber, const std::string& why) {
    throw ScriptError("script line " + std::to_string(lineNumber) + ": " + why);
}

// from_chars accepts no leading blank or '+'. The end check refuses trailing characters, so "12x"
// is refused. A value too large for int comes back as an error and is refused as well.
int wholeNumber(std::string_view text, int low, int high, int lineNumber, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        refuse(lineNumber, std::string(what) + " must be a whole number from " +
                               std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                               std::string(text) + "\"");
    return value;
}

std::optional<Measurements> measurements(const std::vector<std::string_view>& arguments,
                                         int lineNumber) {
    // With no arguments, the caller decides the values: random for grade, the last ones for
    // repeat.
    if (arguments.empty())
        return std::nullopt;
    if (arguments.size() != 3)
        refuse(lineNumber, "give all three of backfat, loin and lean, or none");
    int tenths[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!parseTenths(arguments[static_cast<std::size_t>(i)], tenths[i]))
            refuse(lineNumber, "\"" + std::string(arguments[static_cast<std::size_t>(i)]) +
                                   "\" is no measurement from 0.0 to 99.9");
    // The argument order, backfat then loin then lean, matches the field order of Measurements.
    return Measurements{tenths[0], tenths[1], tenths[2]};
}

// The rest of the line after the command word and one separating blank, kept as written so
// screen texts may hold runs of blanks; a trailing CR (a script saved with CR LF) is dropped.
std::string restOfLine(std::string_view line, std::size_t after) {
    // When the command word ends the line, after + 1 would be past the end, and min turns it into
    // an empty rest. Only one separating blank is skipped, so "wait-screen  A" waits for " A".
    std::string_view rest = line.substr(std::min(after + 1, line.size()));
    if (!rest.empty() && rest.back() == '\r')
        rest.remove_suffix(1);
    return std::string(rest);
}

} // namespace

std::optional<ScriptCommand> parseScriptLine(std::string_view line, int lineNumber) {
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#')
        return std::nullopt;
    // Leading indentation is allowed; the command word starts at the first non-blank.
    line.remove_prefix(line.find_first_not_of(" \t"));
    // The word ends at a blank, a tab or a CR, or at the end of the line when none is found.
    const std::size_t wordEnd = std::min(line.find_first_of(" \t\r"), line.size());
    const std::string_view word = line.substr(0, wordEnd);
    const std::vector<std::string_view> arguments = words(line.substr(wordEnd));

    ScriptCommand command;
    command.line = lineNumber;
    auto argumentCount = [&](std::size_t count) {
        if (arguments.size() != count)
            refuse(lineNumber, "\"" + std::string(word) + "\" takes " + std::to_string(count) +
                                   " argument" + (count == 1 ? "" : "s"));
    };

    if (word == "type") {
        command.kind = Kind::Type;
        argumentCount(1);
        // Each character must be accepted by keypadBytes as a one-character key. A multi-character
        // name such as Enter is therefore refused here, and the runner presses Enter after the
        // keys anyway.
        for (const char key : arguments[0])
            if (keypadBytes(std::string_view(&key, 1)).empty())
                refuse(lineNumber, std::string("\"") + key + "\" is no key of the keypad");
        command.text = std::string(arguments[0]);
    } else if (word == "key") {
        command.kind = Kind::Key;
        argumentCount(1);
        if (keypadBytes(arguments[0]).empty())
            refuse(lineNumber, "\"" + std::string(arguments[0]) +
                                   "\" is no key of the keypad (0-9, ., D, Enter)");
        command.text = std::string(arguments[0]);
    } else if (word == "grade") {
        command.kind = Kind::Grade;
        command.values = measurements(arguments, lineNumber);
    } else if (word == "repeat") {
        command.kind = Kind::Repeat;
        command.values = measurements(arguments, lineNumber);
    } else if (word == "out-of-order") {
        command.kind = Kind::OutOfOrder;
        argumentCount(1);
        // Numbers range over 0 to kMaxSequence; the wait is capped at 3600000 ms, one hour.
        command.number = wholeNumber(arguments[0], 0, kMaxSequence, lineNumber, "the number");
    } else if (word == "wait") {
        command.kind = Kind::Wait;
        argumentCount(1);
        command.number = wholeNumber(arguments[0], 0, 3600000, lineNumber, "the wait");
    } else if (word == "wait-screen") {
        command.kind = Kind::WaitScreen;
        command.text = restOfLine(line, wordEnd);
        // An empty wait text is refused because any screen would contain it.
        if (command.text.empty())
            refuse(lineNumber, "\"wait-screen\" needs the text to wait for");
    } else if (word == "wait-delivered") {
        command.kind = Kind::WaitDelivered;
        argumentCount(0);
    } else if (word == "expect-screen") {
        command.kind = Kind::ExpectScreen;
        if (arguments.empty())
            refuse(lineNumber, "\"expect-screen\" needs a row from 1 to 4 and the text");
        command.number =
            wholeNumber(arguments[0], 1, DisplayTerminal::kRows, lineNumber, "the row");
        // The argument views point into line, so the pointer difference is the row's offset. In
        // "expect-screen 2 HELLO" the row "2" sits at offset 14, rowEnd is 15, and the text read
        // from 16 is "HELLO". The text may be empty, which expects a blank row.
        const auto rowEnd =
            static_cast<std::size_t>(arguments[0].data() - line.data()) + arguments[0].size();
        command.text = restOfLine(line, rowEnd);
    } else if (word == "quit") {
        command.kind = Kind::Quit;
        argumentCount(0);
    } else {
        // Unknown words, including misspelt command names, stop the parse with the word quoted.
        refuse(lineNumber, "unknown command \"" + std::string(word) + "\"");
    }
    return command;
}

} // namespace devicesim
