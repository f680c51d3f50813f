#include "framework/FormatSettings.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace framework {

namespace {

// Turns a C date pattern such as "%d/%m/%Y" into the station's "dd/mm/yyyy" form.
std::string shortDateFromPattern(const std::string& pattern, char& separator) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            result += pattern[i];
            separator = pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'Y': result += "yyyy"; break;
        case 'y': result += "yy"; break;
        case 'm': result += "mm"; break;
        case 'd':
        case 'e': result += "dd"; break;
        default: return {};
        }
    }
    return result;
}

} // namespace

FormatSettings FormatSettings::systemDefaults() {
    FormatSettings settings;
    locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return settings;
    if (const char* radix = nl_langinfo_l(RADIXCHAR, locale); radix && radix[0] && !radix[1])
        settings.decimalSeparator = radix[0];
    char separator = settings.dateSeparator;
    if (const char* pattern = nl_langinfo_l(D_FMT, locale); pattern) {
        if (std::string shortDate = shortDateFromPattern(pattern, separator); !shortDate.empty()) {
            settings.shortDateFormat = shortDate;
            settings.dateSeparator = separator;
        }
    }
    if (const char* currency = nl_langinfo_l(CRNCYSTR, locale); currency && currency[0])
        settings.currencySymbol = currency + 1; // the first character tells the position
    freelocale(locale);
    return settings;
}

FormatSettings FormatSettings::station(FormatSettings base) {
    base.dateSeparator = '.';
    base.shortDateFormat = "yyyy.mm.dd";
    base.shortTimeFormat = "hh:mm";
    base.decimalSeparator = ',';
    return base;
}

FormatSettings& formatSettings() {
    static FormatSettings settings = FormatSettings::systemDefaults();
    return settings;
}

} // namespace framework
