/*
 * Tests parseFieldDefs, which turns a definition string of NAME:type entries into ColumnDef
 * values. Each entry gives a name, a one-character type and, for texts, a size. The total row
 * space the columns claim is capped, and faults throw DefinitionError or DataSetError with set
 * messages.
 */
#include "dayfile/FieldDefs.h"

#include "dayfile/DataSetError.h"
#include "dayfile/DayFile.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using dayfile::ColumnDef;
using dayfile::ColumnType;
using dayfile::parseFieldDefs;

// The eleven station columns. Integer and float columns carry size 0, and text sizes come from the
// $ entries.
const std::vector<ColumnDef> kStationColumns = {
    {"VAGDAT", ColumnType::Text, 10},       {"VAGSORSZ", ColumnType::Integer, 0},
    {"HASITOTTSULY", ColumnType::Float, 0}, {"SZALONNA", ColumnType::Float, 0},
    {"KARAJIZOM", ColumnType::Float, 0},    {"SZINHUS_SZ", ColumnType::Float, 0},
    {"EUROP", ColumnType::Text, 2},         {"MINIDOPONT", ColumnType::Text, 20},
    {"MINENGSZ", ColumnType::Text, 3},      {"MUSZGYSZ", ColumnType::Text, 6},
    {"VHTENYKOD", ColumnType::Text, 7},
};

std::string withCommas(std::string_view definition) {
    std::string text(definition);
    std::replace(text.begin(), text.end(), '\t', ',');
    return text;
}

TEST(FieldDefs, StationDefinitionGivesTheElevenColumnsWhateverSplitsIt) {
    struct Case {
        std::string definition;
        char separator;
    };
    // Commas and tabs split entries whatever separator is passed, and blanks around an entry are
    // dropped, so all four forms give the same columns.
    const Case cases[] = {
        {std::string(dayfile::kDayFileFieldDef), '\t'},
        {withCommas(dayfile::kDayFileFieldDef), '\t'},
        {withCommas(dayfile::kDayFileFieldDef), ','},
        {" VAGDAT:$10 ,\tVAGSORSZ:%, HASITOTTSULY:&,SZALONNA:&,KARAJIZOM:&,SZINHUS_SZ:&,"
         "EUROP:$2,MINIDOPONT:$20,MINENGSZ:$3,MUSZGYSZ:$6,VHTENYKOD:$7\t",
         ';'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const auto columns = parseFieldDefs(c.definition, c.separator);
        EXPECT_EQ(columns, kStationColumns);
    }
}

TEST(FieldDefs, StationDefinitionClaimsSeventyThreeOfTheRowSpace) {
    // Texts claim their size and the other types a fixed amount: 48 for the six texts, plus 5 for
    // the integer and 5 for each of the four floats, gives 73.
    const auto columns = parseFieldDefs(dayfile::kDayFileFieldDef, '\t');
    const int claimed =
        std::accumulate(columns.begin(), columns.end(), 0, [](int sum, const ColumnDef& column) {
            return sum + dayfile::rowSpaceOf(column);
        });
    EXPECT_EQ(claimed, 73);
}

TEST(FieldDefs, EachEntryFormGivesItsColumn) {
    struct Case {
        const char* entry;
        ColumnDef column;
    };
    // With no type, an entry is an 80-character text. A semicolon marks the type only when the
    // entry has no colon. A size that is missing, malformed or negative falls back to 80, while $0
    // is kept. Sizes after other types are ignored, and X or } also give the default text.
    const Case cases[] = {
        {"NAME", {"NAME", ColumnType::Text, 80}},
        {"NAME;$12", {"NAME", ColumnType::Text, 12}},
        {"A;B:%", {"A;B", ColumnType::Integer, 0}},
        {"NAME:X", {"NAME", ColumnType::Text, 80}},
        {"NAME:}", {"NAME", ColumnType::Text, 80}},
        {"NAME:$", {"NAME", ColumnType::Text, 80}},
        {"NAME:$1x", {"NAME", ColumnType::Text, 80}},
        {"NAME:$-5", {"NAME", ColumnType::Text, 80}},
        {"NAME:$0", {"NAME", ColumnType::Text, 0}},
        {"NAME:%99", {"NAME", ColumnType::Integer, 0}},
        {"NAME:&", {"NAME", ColumnType::Float, 0}},
        {"NAME:!", {"NAME", ColumnType::Boolean, 0}},
        {"NAME:/", {"NAME", ColumnType::Date, 0}},
        {"NAME:*", {"NAME", ColumnType::Time, 0}},
        {"NAME:@", {"NAME", ColumnType::DateTime, 0}},
        {"NAME:#", {"NAME", ColumnType::UnixTime, 0}},
        {"NAME:-", {"NAME", ColumnType::UnixTimeLocal, 0}},
        {"NAME:~30", {"NAME", ColumnType::WideText, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto columns = parseFieldDefs(c.entry, '\t');
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0], c.column);
    }
}

TEST(FieldDefs, FaultsRaiseTheirMessages) {
    struct Case {
        std::string definition;
        std::string message;
        bool carriesFileName;
    };
    // carriesFileName marks the faults expected as DefinitionError; the row-space overflows must
    // arrive as a plain DataSetError. An empty name, an empty entry between two tabs, and a
    // missing or unknown type character are definition faults.
    const Case cases[] = {
        {":$10", "Unexpected error parsing CSV Field Definitions", true},
        {"A:$1\t\tB:$1", "Unexpected error parsing CSV Field Definitions", true},
        {"A:?", "Invalid field type character: ?", true},
        {"A:0", "Invalid field type character: 0", true},
        {"A:", "Invalid field type character: ", true},
        {"A:$2049",
         "Too many fields, or too many long string fields in this record. You must increase the "
         "internal record size of the CsvDataSet",
         false},
        {"A:$2000\tB:@\tC:@\tD:&\tE:&",
         "Too many fields, or too many long string fields in this record. You must increase the "
         "internal record size of the CsvDataSet",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        try {
            parseFieldDefs(c.definition, '\t');
            ADD_FAILURE() << "expected an error";
        } catch (const dayfile::DefinitionError& error) {
            EXPECT_TRUE(c.carriesFileName);
            EXPECT_EQ(std::string(error.what()), c.message);
        } catch (const dayfile::DataSetError& error) {
            EXPECT_FALSE(c.carriesFileName);
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(FieldDefs, ExactlyTheRowSpaceIsAllowed) {
    // The row space is 2048. 2043 plus a float's 5 fits exactly, while a single 2049 text, or 2045
    // plus another float as above, fails.
    EXPECT_EQ(parseFieldDefs("A:$2000\tB:@\tC:@\tD:&", '\t').size(), 4u); // 2000+20+20+5
    EXPECT_EQ(parseFieldDefs("A:$2043\tB:&", '\t').size(), 2u);
    // An empty definition is not a fault; it gives no columns.
    EXPECT_TRUE(parseFieldDefs("", '\t').empty());
}

} // namespace
