/*
 * Two converters turn a system short-date pattern into the station's "dd/mm/yyyy" style. Each
 * passes back the separator through its out parameter and returns empty on any field it cannot
 * express.
 */
#include "framework/LocalePatterns.h"

namespace framework {

std::string shortDateFromCPattern(const std::string& pattern, char& separator) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A plain character, or a '%' at the very end, is copied as is and becomes the separator.
        // So "%d.%m.%Y" gives "dd.mm.yyyy" with separator '.'.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            result += pattern[i];
            separator = pattern[i];
            continue;
        }
        switch (pattern[++i]) {
        case 'Y':
            result += "yyyy";
            break;
        case 'y':
            result += "yy";
            break;
        case 'm':
            result += "mm";
            break;
        case 'd':
        case 'e':
            result += "dd";
            break;
        default:
            // Any other directive, such as a month name, empties the whole result, although
            // separator may already have changed.
            return {};
        }
    }
    return result;
}

std::string shortDateFromWindowsPattern(const std::string& pattern, char& separator) {
    std::string result;
    char found = separator;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        // Counts the run of equal letters, so "yyyy" is one run of 4 and "MM" one run of 2.
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'y') {
            result += run <= 2 ? "yy" : "yyyy";
        } else if (c == 'M' || c == 'd') {
            // Three or more letters are names, which the station's dates never hold.
            if (run > 2)
                return {};
            result += c == 'M' ? "mm" : "dd";
        } else if (c == '\'' || c == 'g') {
            return {}; // quoted text or an era
        } else {
            // Other characters keep their whole run, but spaces never become the separator. "yyyy.
            // MM. dd." gives "yyyy. mm. dd." with separator '.'.
            result.append(run, c);
            if (c != ' ')
                found = c;
        }
        i += run;
    }
    // Written only on success; with no separator character the incoming value stays, since found
    // started as it.
    separator = found;
    return result;
}

} // namespace framework
