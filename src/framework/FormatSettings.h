#pragma once

#include <string>

namespace framework {

// The process-wide regional settings that govern the station's own date, time and number
// conversions. They start as the system has them; start-up may fix them for the station.
struct FormatSettings {
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string shortTimeFormat = "hh:nn";
    char decimalSeparator = '.';
    std::string currencySymbol;

    // The settings of the computer's locale (LC_ALL, LC_NUMERIC, LC_TIME from the environment).
    static FormatSettings systemDefaults();
    // The station's own: "." between date parts, "yyyy.mm.dd", "hh:mm", decimal comma.
    static FormatSettings station(FormatSettings base);
};

// The settings in force; main-thread data, changed only at start-up.
FormatSettings& formatSettings();

} // namespace framework
