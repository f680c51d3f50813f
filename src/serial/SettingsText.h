#pragma once

#include "serial/ComTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

// Text forms of the settings as the settings file and the setup dialog show them. A parser
// compares its text with each form without regard to the case of ASCII letters, trims
// nothing, and gives the fallback when no form matches.
std::string BaudRateToText(TBaudRate value);
TBaudRate TextToBaudRate(std::string_view text);
std::string StopBitsToText(TStopBits value);
TStopBits TextToStopBits(std::string_view text);
std::string DataBitsToText(TDataBits value);
TDataBits TextToDataBits(std::string_view text);
std::string ParityToText(TParityBits value);
TParityBits TextToParity(std::string_view text);
std::string FlowControlToText(TFlowControl value);
TFlowControl TextToFlowControl(std::string_view text);
std::string DtrToText(TDTRFlowControl value);
TDTRFlowControl TextToDtr(std::string_view text);
std::string RtsToText(TRTSFlowControl value);
TRTSFlowControl TextToRts(std::string_view text);

// Codes 33..127 as the character itself, any other as "#" and the decimal code.
std::string CharToText(char value);
// "" -> #0; "#n" -> the low eight bits of the integer n (#0 when n is no integer); any other
// text -> its first character ("#" alone is "#").
char TextToChar(std::string_view text);

std::string BoolToText(bool value);
// True exactly for "YES" in any case.
bool TextToBool(std::string_view text);

std::string IntToText(std::int32_t value);
// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after "$", "x",
// "X", "0x" or "0X", and nothing after them; nothing when the syntax breaks or the value does
// not fit in 32 bits.
std::optional<std::int32_t> TextToInt(std::string_view text);

// Every text form of an enumeration, in the order of its enumerators (for the setup lists).
const std::vector<std::string>& BaudRateTexts();
const std::vector<std::string>& DataBitsTexts();
const std::vector<std::string>& StopBitsTexts();
const std::vector<std::string>& ParityTexts();
const std::vector<std::string>& FlowControlTexts();

} // namespace serial
