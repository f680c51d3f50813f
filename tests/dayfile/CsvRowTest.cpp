/*
 * Tests splitting text into CSV lines and columns and editing single columns of a row.
 * splitCsvLines breaks on CR or LF only outside double quotes and enforces kMaxLineLength.
 * CsvRow::parse splits one line on a separator with a cap of 120 columns. setColumn rewrites the
 * whole line text, so the columns after the changed one shift.
 */
#include "dayfile/CsvRow.h"

#include "dayfile/DataSetError.h"

#include <gtest/gtest.h>

namespace {

using dayfile::CsvRow;
using dayfile::splitCsvLines;
using Lines = std::vector<std::string>;

TEST(CsvRow, LinesEndAtAnyLineBreakOutsideQuotes) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // A run of line breaks leaves no empty lines, and a doubled quote inside quotes keeps the
    // quote open. With an unclosed quote the rest of the text stays one line, though its final CR
    // LF is still dropped. The explicit string lengths keep the embedded NUL byte, 11 bytes in and
    // 9 out.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n\r\n\n\rb", {"a", "b"}},
        {"a\tb", {"a\tb"}},
        {"\"x\r\ny\"\tz\r\nw\r\n", {"\"x\r\ny\"\tz", "w"}},
        {"\"a\"\"b\"\r\nc", {"\"a\"\"b\"", "c"}},
        {"\"unbalanced\r\nrest\r\n", {"\"unbalanced\r\nrest"}},
        {std::string("bin\0ary\x01\xFF\r\n", 11), {std::string("bin\0ary\x01\xFF", 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitCsvLines(c.text), c.lines);
    }
}

TEST(CsvRow, ALineOverTheLimitFailsWithItsStart) {
    const std::string longest(dayfile::kMaxLineLength, 'x');
    EXPECT_EQ(splitCsvLines(longest + "\r\n").size(), 1u);
    // Forty leading a's make the quoted start easy to check: the message shows exactly those 40
    // characters and then three dots, and nothing of the ok line before the long one.
    const std::string tooLong = std::string(40, 'a') + std::string(dayfile::kMaxLineLength, 'b');
    try {
        splitCsvLines("ok\r\n" + tooLong + "\r\n");
        FAIL() << "expected an error";
    } catch (const dayfile::DataSetError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "CSV string is too long: " + std::string(40, 'a') + "...");
    }
}

TEST(CsvRow, AtMostOneHundredTwentyColumns) {
    // 119 separators make 120 empty columns, the largest count allowed. Separators inside quotes
    // do not count, and one more bare separator throws.
    const std::string separators119(119, '\t');
    EXPECT_EQ(CsvRow::parse(separators119, '\t', false).columnCount(), 120);
    EXPECT_EQ(CsvRow::parse("\"" + std::string(200, '\t') + "\"", '\t', false).columnCount(), 1);
    try {
        CsvRow::parse(separators119 + "\t", '\t', false);
        FAIL() << "expected an error";
    } catch (const dayfile::DataSetError& error) {
        EXPECT_EQ(std::string(error.what()), "CsvData - Internal Limit of MAXCOLUMNS (120) "
                                             "reached. CSV Data has too many columns");
    }
}

TEST(CsvRow, ColumnsAreFoundOutsideQuotes) {
    struct Case {
        std::string line;
        bool escapes;
        std::vector<std::string> columns;
    };
    // Columns keep their quotes as written. A backslash before a quote hides that quote only when
    // escapes is true; otherwise the quote closes the text, so the next tab splits. An empty line
    // is one empty column.
    const Case cases[] = {
        {"a\tb\t\tc", false, {"a", "b", "", "c"}},
        {"\"a\tb\"\tc", false, {"\"a\tb\"", "c"}},
        {"\"a\"\"\tb\"\tc", false, {"\"a\"\"\tb\"", "c"}},
        {"\"\"\tc", false, {"\"\"", "c"}},
        {"\"a\\\"\tb\"\tc", true, {"\"a\\\"\tb\"", "c"}},
        {"\"a\\\"\tb", false, {"\"a\\\"", "b"}},
        {"", false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CsvRow row = CsvRow::parse(c.line, '\t', c.escapes);
        ASSERT_EQ(row.columnCount(), static_cast<int>(c.columns.size()));
        for (int i = 0; i < row.columnCount(); ++i)
            EXPECT_EQ(row.column(i), c.columns[static_cast<std::size_t>(i)]);
    }
}

TEST(CsvRow, SettingAColumnMovesTheOnesAfterIt) {
    // empty(4) gives a line of three separators. Each setColumn rewrites the line text, so the
    // columns after the changed one move. A column past the end reads as empty text.
    CsvRow row = CsvRow::empty(4, '\t');
    EXPECT_EQ(row.line(), "\t\t\t");
    row.setColumn(1, "17", '\t');
    row.setColumn(3, "end", '\t');
    row.setColumn(0, "2024.03.05", '\t');
    row.setColumn(1, "", '\t');
    row.setColumn(2, "\"a\tb\"", '\t');
    EXPECT_EQ(row.line(), "2024.03.05\t\t\"a\tb\"\tend");
    EXPECT_EQ(row.column(2), "\"a\tb\"");
    EXPECT_EQ(row.column(3), "end");
    EXPECT_EQ(row.column(7), "");
}

TEST(CsvRow, ShortRowsGrowAndLongRowsKeepTheirExtraColumns) {
    // Setting a column past the end pads with empty columns, while columns beyond the changed one
    // survive unchanged.
    CsvRow shortRow = CsvRow::parse("a", '\t', false);
    shortRow.setColumn(2, "c", '\t');
    EXPECT_EQ(shortRow.line(), "a\t\tc");

    CsvRow longRow = CsvRow::parse("a\tb\tx\ty", '\t', false);
    longRow.setColumn(1, "bee", '\t');
    EXPECT_EQ(longRow.line(), "a\tbee\tx\ty");
}

} // namespace
