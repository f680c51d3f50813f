/*
 * Tests the conversions between single values and CSV column text under a CsvStyle. Texts are cut
 * to a size and quoted only when they hold a quote, the separator or a line break, or when the
 * style asks for it. Reading undoes that: it trims blanks and strips the quotes. Numbers, dates,
 * times and booleans each have a write and a read form, and the read side gives no value for text
 * it rejects.
 */
#include "dayfile/CsvValues.h"

#include <gtest/gtest.h>

namespace {

using namespace dayfile;

// Tab-separated with a comma as the decimal separator; every other option keeps its default.
CsvStyle stationStyle() {
    CsvStyle style;
    style.separator = '\t';
    style.decimalSeparator = ',';
    return style;
}

TEST(CsvValues, TextIsCutAndQuotedOnlyWhenItMustBe) {
    CsvStyle escapes = stationStyle();
    escapes.backslashEscapes = true;
    CsvStyle quoteAll = stationStyle();
    quoteAll.quoteAllTexts = true;
    struct Case {
        std::string value;
        int size;
        CsvStyle style;
        std::string written;
    };
    // Text is cut to size before quoting, so the twelve-character value loses its last two
    // characters. A comma needs no quotes because the separator is a tab. A lone backslash is
    // written as is unless backslashEscapes is set, which doubles it and quotes the text.
    const Case cases[] = {
        {"2024.03.05", 10, stationStyle(), "2024.03.05"},
        {"2024.03.05xy", 10, stationStyle(), "2024.03.05"},
        {"a\"b", 10, stationStyle(), "\"a\"\"b\""},
        {"a\tb", 10, stationStyle(), "\"a\tb\""},
        {"a\r\nb", 10, stationStyle(), "\"a\r\nb\""},
        {"a,b", 10, stationStyle(), "a,b"},
        {"a\\b", 10, stationStyle(), "a\\b"},
        {"a\\b\nc", 10, stationStyle(), "\"a\\b\nc\""},
        {"a\\b", 10, escapes, "\"a\\\\b\""},
        {"ab", 10, quoteAll, "\"ab\""},
        {"", 10, stationStyle(), ""},
        {"SA", 2, stationStyle(), "SA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(writeText(c.value, c.size, c.style), c.written);
    }
}

TEST(CsvValues, TextsSurviveWritingAndReading) {
    CsvStyle escapes = stationStyle();
    escapes.backslashEscapes = true;
    CsvStyle commas = stationStyle();
    commas.separator = ',';
    const std::string values[] = {"plain",
                                  "a\"b",
                                  "\"quoted\"",
                                  "a\tb",
                                  "line\r\nbreak",
                                  "back\\slash\r\n",
                                  "\\",
                                  "\"",
                                  "a,b",
                                  "\xE1rv\xED"
                                  "zt\xFBr\xF5"};
    // Every value must read back exactly under each style. This includes a comma when the
    // separator is a comma, and bytes above 127, which pass through untouched.
    for (const CsvStyle& style : {stationStyle(), escapes, commas}) {
        for (const std::string& value : values) {
            SCOPED_TRACE(value);
            const std::string written = writeText(value, 80, style);
            EXPECT_EQ(readText(written, 80, style), value);
        }
    }
}

TEST(CsvValues, ReadingTextTrimsBlanksAndUnquotes) {
    CsvStyle escapes = stationStyle();
    escapes.backslashEscapes = true;
    struct Case {
        std::string column;
        CsvStyle style;
        std::string value;
    };
    // Blanks and tabs outside quotes are dropped, while those inside quotes are kept. A lone or
    // unclosed quote stays as text. With escapes, \n, \s, \t, \r and a doubled backslash turn into
    // their characters, while an unknown one such as \q keeps its backslash. Without escapes the
    // backslash is plain. The size cut applies after reading.
    const Case cases[] = {
        {"  abc \t", stationStyle(), "abc"},
        {" \" abc \" ", stationStyle(), " abc "},
        {"\"", stationStyle(), "\""},
        {"\"abc", stationStyle(), "\"abc"},
        {"\"\"", stationStyle(), ""},
        {"\"a\\nb\\sc\\t\\\\\\q\\r\"", escapes, "a\nb c\t\\q\r"},
        {"\"a\\nb\"", stationStyle(), "a\\nb"},
        {"ABCDEFGHIJKL", stationStyle(), "ABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(readText(c.column, 10, c.style), c.value);
    }
}

TEST(CsvValues, NumbersAreWrittenPlain) {
    CsvStyle quoteFloats = stationStyle();
    quoteFloats.quoteAllFloats = true;
    CsvStyle commaSeparated = stationStyle();
    commaSeparated.separator = ',';
    EXPECT_EQ(writeInteger(17), "17");
    EXPECT_EQ(writeInteger(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(writeFloat(95.5, stationStyle()), "95,5");
    EXPECT_EQ(writeFloat(95.5, quoteFloats), "\"95,5\"");
    // When the separator is the comma, which is also the decimal separator, every float is quoted,
    // even a whole number with no comma in it.
    EXPECT_EQ(writeFloat(95.5, commaSeparated), "\"95,5\"");
    EXPECT_EQ(writeFloat(12, commaSeparated), "\"12\"");
}

TEST(CsvValues, NumbersReadBackOrGiveNoValue) {
    struct FloatCase {
        const char* column;
        std::optional<double> value;
    };
    // readFloat is lenient. It takes a point or a comma and strips blanks and quotes. It reads a
    // point before a comma as grouping, so 1.234,5 gives 1234.5, and it keeps the leading number
    // before trailing text, yet it still rejects text such as 1+2.
    const FloatCase floats[] = {
        {"95,5", 95.5}, {"95.5", 95.5},   {" 12 ", 12.0},  {"\"95,5\"", 95.5}, {"1.234,5", 1234.5},
        {"-", -0.0},    {"5,", 5.0},      {"12 kg", 12.0}, {"", {}},           {"abc", {}},
        {"1+2", {}},    {"1,5E2", 150.0},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(readFloat(c.column, stationStyle()), c.value);
    }
    struct IntegerCase {
        const char* column;
        std::optional<std::int32_t> value;
    };
    // readInteger is strict. Blanks and a plus sign pass, but decimals, quotes and values outside
    // the 32-bit range give no value.
    const IntegerCase integers[] = {
        {"17", 17},  {" -3\t", -3},      {"+5", 5}, {"", {}},
        {"1,5", {}}, {"2147483648", {}}, {"x", {}}, {"\"17\"", {}},
    };
    for (const IntegerCase& c : integers) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(readInteger(c.column), c.value);
    }
}

TEST(CsvValues, OtherTypesUseTheirWrittenForms) {
    framework::DateTime moment;
    moment.date = std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3},
                                              std::chrono::day{5}};
    moment.hour = 8;
    moment.minute = 15;
    moment.second = 30;
    CsvStyle corrected = stationStyle();
    corrected.timeZoneCorrection = 3600;
    struct Case {
        ColumnType type;
        CsvStyle style;
        std::string written;
    };
    // Each written form must parse back to the same moment. UnixTime is hexadecimal, and the local
    // form is lower by E10, the 3600 seconds of timeZoneCorrection.
    const Case cases[] = {
        {ColumnType::DateTime, stationStyle(), "2024-03-05 08:15:30"},
        {ColumnType::UnixTime, stationStyle(), "65E6D4A2"},
        {ColumnType::UnixTimeLocal, corrected, "65E6C692"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(writeDateTime(moment, c.type, c.style), c.written);
        EXPECT_EQ(readDateTime(c.written, c.type, c.style), moment);
    }
    EXPECT_EQ(writeDateTime(moment, ColumnType::Date, stationStyle()), "2024-03-05");
    EXPECT_EQ(writeDateTime(moment, ColumnType::Time, stationStyle()), "08:15:30");
    // A date or time the calendar does not allow gives no value instead of rolling over.
    EXPECT_EQ(readDateTime("2024-02-30", ColumnType::Date, stationStyle()), std::nullopt);
    EXPECT_EQ(readDateTime("25:00:00", ColumnType::Time, stationStyle()), std::nullopt);
    EXPECT_EQ(writeBoolean(true), "1");
    // Reading accepts -1 as true, although writing gives 1; other words give no value.
    EXPECT_EQ(readBoolean("-1"), true);
    EXPECT_EQ(readBoolean("0"), false);
    EXPECT_EQ(readBoolean("yes"), std::nullopt);
    // The size counts characters. Size 3 keeps four bytes here because the leading two-byte
    // sequence counts once, and the result comes back quoted.
    EXPECT_EQ(writeWideText("\xC3\xA1rv\xC3\xADz", 3, stationStyle()), "\"\xC3\xA1rv\"");
}

} // namespace
