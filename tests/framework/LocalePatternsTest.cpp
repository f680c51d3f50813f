/*
 * Tests turning a C library or Windows short-date pattern into the station's dd/mm/yyyy style,
 * together with the separator it uses. Patterns holding names of days or months, or literal text,
 * are refused.
 */
#include "framework/LocalePatterns.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* pattern;
    const char* expected; // empty: the pattern is refused
    char separator;
};

// %e, the blank-padded day, still becomes dd. The separator is checked only for accepted patterns.
TEST(LocalePatterns, CLibraryShortDates) {
    const PatternCase cases[] = {
        {"%d/%m/%Y", "dd/mm/yyyy", '/'}, {"%Y-%m-%d", "yyyy-mm-dd", '-'},
        {"%e.%m.%y", "dd.mm.yy", '.'},   {"%m/%d/%y", "mm/dd/yy", '/'},
        {"%A %d %B", "", '?'},
    };
    for (const auto& c : cases) {
        char separator = '?';
        EXPECT_EQ(framework::shortDateFromCPattern(c.pattern, separator), c.expected) << c.pattern;
        if (*c.expected) {
            EXPECT_EQ(separator, c.separator) << c.pattern;
        }
    }
}

// Single M and d widen to mm and dd, and spaces and a trailing dot are kept. For every refused
// pattern the separator must still read '?', so a refusal leaves it untouched.
TEST(LocalePatterns, WindowsShortDates) {
    const PatternCase cases[] = {
        {"M/d/yyyy", "mm/dd/yyyy", '/'},
        {"dd.MM.yyyy", "dd.mm.yyyy", '.'},
        {"yyyy. MM. dd.", "yyyy. mm. dd.", '.'},
        {"yyyy-MM-dd", "yyyy-mm-dd", '-'},
        {"d/M/yy", "dd/mm/yy", '/'},
        {"dd-MMM-yy", "", '?'},
        {"dddd, d MMMM", "", '?'},
        {"'Day' d.M.yyyy", "", '?'},
    };
    for (const auto& c : cases) {
        char separator = '?';
        EXPECT_EQ(framework::shortDateFromWindowsPattern(c.pattern, separator), c.expected)
            << c.pattern;
        EXPECT_EQ(separator, c.separator) << c.pattern;
    }
}

} // namespace
