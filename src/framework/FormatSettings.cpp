/*
 * Reads the user's regional number, date and currency settings from the platform. It keeps one
 * process-wide FormatSettings, created from those system defaults on first use. A value read
 * replaces its default only when usable: a one-character decimal separator, or a short date
 * pattern that converts. station() returns a copy of its base with fixed separators and date and
 * time patterns.
 */
#include "framework/FormatSettings.h"

#include "framework/LocalePatterns.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#endif

namespace framework {

namespace {

#ifdef _WIN32

// The user's regional settings, in the system's code page like every text of the station.
std::string localeText(LCTYPE what) {
    char buffer[128] = {};
    // The returned length counts the terminating null, so 1 or less means nothing usable was read,
    // and the text drops that null.
    const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, what, buffer, sizeof buffer);
    return length > 1 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

void readSystemSettings(FormatSettings& settings) {
    if (const std::string radix = localeText(LOCALE_SDECIMAL); radix.size() == 1)
        settings.decimalSeparator = radix[0];
    // The separator is taken only together with a pattern that converted, so the two stay
    // consistent.
    char separator = settings.dateSeparator;
    const std::string pattern = localeText(LOCALE_SSHORTDATE);
    if (std::string shortDate = shortDateFromWindowsPattern(pattern, separator);
        !shortDate.empty()) {
        settings.shortDateFormat = shortDate;
        settings.dateSeparator = separator;
    }
    settings.currencySymbol = localeText(LOCALE_SCURRENCY);
}

#else

void readSystemSettings(FormatSettings& settings) {
    // Builds a locale from the environment without changing the process's own locale.
    locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return;
    // Only a single-byte radix fits the char field; anything longer keeps the default.
    if (const char* radix = nl_langinfo_l(RADIXCHAR, locale); radix && radix[0] && !radix[1])
        settings.decimalSeparator = radix[0];
    char separator = settings.dateSeparator;
    if (const char* pattern = nl_langinfo_l(D_FMT, locale); pattern) {
        if (std::string shortDate = shortDateFromCPattern(pattern, separator); !shortDate.empty()) {
            settings.shortDateFormat = shortDate;
            settings.dateSeparator = separator;
        }
    }
    if (const char* currency = nl_langinfo_l(CRNCYSTR, locale); currency && currency[0])
        settings.currencySymbol = currency + 1; // the first character tells the position
    // Reached only when a locale was created; the early return above frees nothing because nothing
    // was made.
    freelocale(locale);
}

#endif

} // namespace

FormatSettings FormatSettings::systemDefaults() {
    FormatSettings settings;
    readSystemSettings(settings);
    return settings;
}

FormatSettings FormatSettings::station(FormatSettings base) {
    // The currency symbol and time separator keep the base's values.
    base.dateSeparator = '.';
    base.shortDateFormat = "yyyy.mm.dd";
    base.shortTimeFormat = "hh:mm";
    base.decimalSeparator = ',';
    return base;
}

FormatSettings& formatSettings() {
    // A function-local static, read from the system once on the first call and shared by reference
    // after that.
    static FormatSettings settings = FormatSettings::systemDefaults();
    return settings;
}

} // namespace framework
