/*
 * Converts serial-settings enumerations, characters, booleans and integers to and from the text of
 * the settings file and setup dialog. Each enumeration has one static list of forms, indexed by
 * the enumerator's numeric value. textOf looks a value up in its list, and parse returns the index
 * of the first case-insensitive match, so each list's order must follow its enumerators.
 * TextToChar relies on TextToInt for its "#n" form, and TextToInt accepts decimal and several
 * hexadecimal prefixes within 32 bits.
 */
#include "serial/SettingsText.h"

#include "framework/AsciiText.h"

#include <cstdint>
#include <limits>

namespace serial {

namespace {

template <typename E> std::string textOf(const std::vector<std::string>& texts, E value) {
    // A value past the end of the list gives an empty string instead of reading out of bounds.
    const auto index = static_cast<std::size_t>(value);
    return index < texts.size() ? texts[index] : std::string{};
}

template <typename E>
E parse(const std::vector<std::string>& texts, std::string_view text, E fallback) {
    // The index is cast back to E, which assumes enumerators numbered 0, 1, 2 and so on in list
    // order; the first matching form wins.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (framework::equalsIgnoringAsciiCase(texts[i], text))
            return static_cast<E>(i);
    return fallback;
}

const std::vector<std::string>& dtrTexts() {
    static const std::vector<std::string> texts{"Disable", "Enable", "Handshake"};
    return texts;
}

const std::vector<std::string>& rtsTexts() {
    static const std::vector<std::string> texts{"Disable", "Enable", "Handshake", "Toggle"};
    return texts;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is not below either base, so any character that is not a digit makes TextToInt reject the
    // text.
    return 99;
}

} // namespace

const std::vector<std::string>& BaudRateTexts() {
    // Index 0 is "Custom", so a numeric rate missing from the list, such as "31250", parses to the
    // br9600 fallback and not to brCustom.
    static const std::vector<std::string> texts{
        "Custom", "110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",
        "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
    return texts;
}

const std::vector<std::string>& DataBitsTexts() {
    static const std::vector<std::string> texts{"5", "6", "7", "8"};
    return texts;
}

const std::vector<std::string>& StopBitsTexts() {
    static const std::vector<std::string> texts{"1", "1.5", "2"};
    return texts;
}

const std::vector<std::string>& ParityTexts() {
    static const std::vector<std::string> texts{"None", "Odd", "Even", "Mark", "Space"};
    return texts;
}

const std::vector<std::string>& FlowControlTexts() {
    static const std::vector<std::string> texts{"Hardware", "Software", "None", "Custom"};
    return texts;
}

std::string BaudRateToText(TBaudRate value) {
    return textOf(BaudRateTexts(), value);
}
TBaudRate TextToBaudRate(std::string_view text) {
    return parse(BaudRateTexts(), text, br9600);
}
std::string StopBitsToText(TStopBits value) {
    return textOf(StopBitsTexts(), value);
}
TStopBits TextToStopBits(std::string_view text) {
    return parse(StopBitsTexts(), text, sbOneStopBit);
}
std::string DataBitsToText(TDataBits value) {
    return textOf(DataBitsTexts(), value);
}
TDataBits TextToDataBits(std::string_view text) {
    return parse(DataBitsTexts(), text, dbEight);
}
std::string ParityToText(TParityBits value) {
    return textOf(ParityTexts(), value);
}
TParityBits TextToParity(std::string_view text) {
    return parse(ParityTexts(), text, prNone);
}
std::string FlowControlToText(TFlowControl value) {
    return textOf(FlowControlTexts(), value);
}
TFlowControl TextToFlowControl(std::string_view text) {
    // Unrecognised flow text becomes fcCustom, not "None".
    return parse(FlowControlTexts(), text, fcCustom);
}
std::string DtrToText(TDTRFlowControl value) {
    return textOf(dtrTexts(), value);
}
TDTRFlowControl TextToDtr(std::string_view text) {
    return parse(dtrTexts(), text, dtrDisable);
}
std::string RtsToText(TRTSFlowControl value) {
    return textOf(rtsTexts(), value);
}
TRTSFlowControl TextToRts(std::string_view text) {
    return parse(rtsTexts(), text, rtsDisable);
}

std::string CharToText(char value) {
    const auto code = static_cast<unsigned char>(value);
    // Space and control codes come out numeric, so ' ' becomes "#32" and keeps no blank that a
    // trimming reader would drop. '#' itself comes out as "#", which TextToChar reads back as '#'
    // because a lone "#" is not taken as a number.
    if (code >= 33 && code <= 127)
        return std::string(1, value);
    std::string text(1, '#');
    text.append(std::to_string(code));
    return text;
}

char TextToChar(std::string_view text) {
    if (text.empty())
        return 0;
    if (text[0] == '#' && text.size() > 1) {
        const auto number = TextToInt(text.substr(1));
        // Only the low byte is kept: "#321" gives 321 & 0xFF = 65. Text that is not an integer,
        // such as "#abc", gives 0.
        return number ? static_cast<char>(static_cast<std::uint32_t>(*number) & 0xFF) : 0;
    }
    return text[0];
}

std::string BoolToText(bool value) {
    return value ? "Yes" : "No";
}

bool TextToBool(std::string_view text) {
    return framework::equalsIgnoringAsciiCase(text, "YES");
}

std::string IntToText(std::int32_t value) {
    return std::to_string(value);
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
    std::size_t at = 0;
    // Only spaces are skipped, not tabs. A trailing blank fails digitValue, so the whole text is
    // rejected.
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    // The sign comes before the hex prefix, so "-$10" parses and "$-10" does not.
    if (at < text.size() && (text[at] == '$' || text[at] == 'x' || text[at] == 'X')) {
        base = 16;
        ++at;
    } else if (at + 1 < text.size() && text[at] == '0' &&
               (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, gives nothing.
    if (at >= text.size())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(text[at]);
        if (digit >= base)
            return std::nullopt;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked after every digit, this bound keeps the 64-bit accumulator from overflowing
        // however long the text is. The exact 32-bit limits are checked below.
        if (magnitude > 0x1'0000'0000ULL)
            return std::nullopt;
    }
    // Hexadecimal digits stand for the 32 bits themselves, so $FFFFFFFF is -1.
    if (base == 16) {
        if (magnitude > 0xFFFF'FFFFULL)
            return std::nullopt;
        const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        // A leading '-' negates the 32 bits modulo 2^32: "-$1" gives -1, and "-$FFFFFFFF" gives 1.
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Decimal keeps its sign, so "-2147483648" fits while "2147483648" gives nothing.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace serial
