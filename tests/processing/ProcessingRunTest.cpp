/*
 * Tests the processing run through RunFixture, which holds the journal pairs added with addPair,
 * the typed inputs, a scripted operator, a scripted category dialog and the day file data set. A
 * run checks its inputs first and stops with one message before DATA exists or the day file opens.
 * After that it asks before overwriting a day file, removes leftover temporaries, writes a row for
 * each qualifying pair and warns about left-out pairs after saving. The cases cover weight bands,
 * numbering, column cuts, stop order, overwriting, save failure and the warning text.
 */
#include "RunFixture.h"
#include "framework/Exception.h"
#include "framework/SafeFile.h"

#include <filesystem>
#include <functional>

namespace {

using framework::MessageKind;
using processing_testing::RunFixture;
using testing_support::readFile;
using testing_support::writeFile;

using ProcessingRunTest = RunFixture;

// Columns 2 to 6 for each weight band: weight with a comma, backfat, loin, lean and class. Light
// rows get SA, the heavy one gets the dialog's M1, and a negative weight leaves the four columns
// after it empty. The last case shows backfat 9.9 rounding to 10 and a lean of 39.9 giving P.
TEST_F(ProcessingRunTest, FillsEachWeightBandAsTheBandsSay) {
    const struct {
        const char *weight, *backfat, *loin, *lean;
        std::vector<std::string> columns; // HASITOTTSULY to EUROP
    } cases[] = {
        {"000.0", "12.5", "45.6", "57.3", {"0", "0", "0", "0", ""}},
        {"049.9", "12.5", "45.6", "57.3", {"49,9", "0", "0", "0", "SA"}},
        {"050.0", "12.5", "45.6", "57.3", {"50", "12", "46", "57,3", "E"}},
        {"120.0", "13.5", "44.5", "40.0", {"120", "14", "44", "40", "O"}},
        {"120.1", "12.5", "45.6", "57.3", {"120,1", "0", "0", "0", "M1"}},
        {"-1.00", "12.5", "45.6", "57.3", {"-1", "", "", "", ""}},
        {"095.5", "12.5", "45.6", "00.0", {"95,5", "0", "0", "0", ""}},
        {"080.0", "09.9", "60.0", "39.9", {"80", "10", "60", "39,9", "P"}},
    };
    // The journal sequence starts at 100, yet the rows are numbered 1 onward.
    int sequence = 100;
    for (const auto& c : cases)
        addPair(std::to_string(sequence++), c.weight, c.backfat, c.loin, c.lean);
    categories.answers = {"M1"};

    const processing::ProcessingResult result = run();

    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.leftOutLines.empty());
    EXPECT_TRUE(person.shown.empty());
    const auto rows = dayFileRows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& expected = cases[i].columns;
        const std::vector<std::string> site{"14:07", "123", "A1-234", "1234561"};
        ASSERT_EQ(rows[i].size(), 11u) << cases[i].weight;
        EXPECT_EQ(rows[i][0], "2024.03.15");
        EXPECT_EQ(rows[i][1], std::to_string(i + 1));
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 2, rows[i].begin() + 7), expected)
            << cases[i].weight;
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 7, rows[i].end()), site);
    }
    // Only the one heavy pair (120.1) opens the category dialog.
    EXPECT_EQ(categories.shown.size(), 1u);
    EXPECT_FALSE(buttonEnabled);
}

TEST_F(ProcessingRunTest, SkippedPairsTakeNoSlaughterNumber) {
    const struct {
        const char* sequence;
        const char* number; // nullptr: no row
    } cases[] = {{"5", "17"},        {"0", nullptr}, {"12 34", nullptr}, {"-2", nullptr},
                 {"     ", nullptr}, {"6", "18"},    {"7", "19"}};
    for (const auto& c : cases)
        addPair(c.sequence, "095.5");
    // Numbering starts here and skips pairs with no row: 5 gets 17, then 6 gets 18 and 7 gets 19.
    inputs.firstSlaughterNumber = 17;

    const processing::ProcessingResult result = run();

    std::vector<std::string> numbers;
    for (const auto& row : dayFileRows())
        numbers.push_back(row.at(1));
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        if (c.number)
            expected.push_back(c.number);
    }
    EXPECT_EQ(numbers, expected);
    // A zero or negative number is no carcass; a number that does not read is a lost one.
    EXPECT_EQ(result.leftOutLines, (std::vector<int>{3, 5}));
}

TEST_F(ProcessingRunTest, TextsAreCutToTheirColumnSizes) {
    addPair("1", "130.0");
    inputs.permitNumber = "12345";
    inputs.serialNumber = "ABCD1234";
    inputs.holdingCode = "234568";
    categories.answers = {"ABC"};

    run();

    // The cuts seen here are two characters for the category, three for the permit number and six
    // for the serial number.
    const auto rows = dayFileRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][6], "AB");
    EXPECT_EQ(rows[0][8], "123");
    EXPECT_EQ(rows[0][9], "ABCD12");
    EXPECT_EQ(rows[0][10], "234568"); // as typed, without the check's leading zero
}

// arrange spoils the inputs on top of two good pairs, and message and kind are what the operator
// must then see.
struct StopCase {
    const char* name;
    std::function<void(RunFixture&)> arrange;
    const char* message;
    MessageKind kind;
};

class ProcessingRunStopTest : public RunFixture, public testing::WithParamInterface<StopCase> {};

TEST_P(ProcessingRunStopTest, StopsWithOneMessageBeforeTouchingAnything) {
    addPair("1", "095.5");
    addPair("2", "095.5");
    GetParam().arrange(*this);

    const processing::ProcessingResult result = run();

    EXPECT_FALSE(result.completed);
    ASSERT_EQ(person.shown.size(), 1u);
    EXPECT_EQ(person.shown[0].text, GetParam().message);
    EXPECT_EQ(person.shown[0].kind, GetParam().kind);
    EXPECT_EQ(person.shown[0].buttons, framework::OK);
    // Nothing has been touched: the button stays enabled, the day file is not open and DATA was
    // never created.
    EXPECT_TRUE(buttonEnabled);
    EXPECT_FALSE(dayFile.Active());
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "DATA"));
}

// Some cases spoil two inputs, and the expected message proves the order: the date text before the
// holding code, the holding code before the serial number, and the serial number before the permit
// number.
INSTANTIATE_TEST_SUITE_P(
    Checks, ProcessingRunStopTest,
    testing::Values(StopCase{"NoJournalLines",
                             [](RunFixture& f) {
                                 f.grading.clear();
                                 f.weights.clear();
                             },
                             "Nincs feldolgozható állomány!", MessageKind::Warning},
                    StopCase{"CountsDiffer", [](RunFixture& f) { f.weights.lines.pop_back(); },
                             "Nem egyezik a mért súlyok és a vágások darabszáma!",
                             MessageKind::Error},
                    StopCase{"DateIncompleteComesFirst",
                             [](RunFixture& f) {
                                 f.inputs.slaughterDateText = "2024.03. 5";
                                 f.inputs.holdingCode.clear();
                             },
                             "A vágási dátum kitöltése kötelező!", MessageKind::Warning},
                    StopCase{"HoldingCodeEmpty",
                             [](RunFixture& f) {
                                 f.inputs.holdingCode.clear();
                                 f.inputs.serialNumber.clear();
                             },
                             "A vágóhíd tenyészetkód kitöltése kötelező!", MessageKind::Warning},
                    StopCase{"SerialNumberEmpty",
                             [](RunFixture& f) {
                                 f.inputs.serialNumber.clear();
                                 f.inputs.permitNumber.clear();
                             },
                             "A műszer gyári szám kitöltése kötelező!", MessageKind::Warning},
                    StopCase{"PermitNumberEmpty",
                             [](RunFixture& f) { f.inputs.permitNumber.clear(); },
                             "A minősítő engedélyszám kitöltése kötelező!", MessageKind::Warning},
                    StopCase{"HoldingCodeFailsItsCheck",
                             [](RunFixture& f) { f.inputs.holdingCode = "1234567"; },
                             "A tenyészetkód CDV hibás!", MessageKind::Error}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessingRunTest, AsksBeforeOverwritingAndOnlyNoStops) {
    const std::string kQuestion = "Az M240315.txt állomány létezik.\r\n"
                                  "A létező állomány felül lesz írva az új adatokkal!\r\n"
                                  "A művelet folytatható?";
    const struct {
        int answer;
        bool overwritten;
    } cases[] = {{framework::mrNo, false}, {framework::mrYes, true}, {framework::mrCancel, true}};
    addPair("1", "095.5");
    for (const auto& c : cases) {
        // Each pass restores DATA and the old file, clears the operator's record and enables the
        // button again, so the passes stay independent.
        std::filesystem::create_directories(dir.path() + "DATA");
        writeFile(dayFilePath(), "old\r\n");
        person.shown.clear();
        person.answers = {c.answer};
        buttonEnabled = true;

        const processing::ProcessingResult result = run();

        ASSERT_FALSE(person.shown.empty());
        EXPECT_EQ(person.shown[0].text, kQuestion);
        EXPECT_EQ(person.shown[0].kind, MessageKind::Question);
        EXPECT_EQ(person.shown[0].buttons, framework::Yes | framework::No);
        EXPECT_EQ(result.completed, c.overwritten) << c.answer;
        EXPECT_EQ(dayFileBytes() == "old\r\n", !c.overwritten) << c.answer;
        EXPECT_EQ(buttonEnabled, !c.overwritten) << c.answer;
        EXPECT_EQ(dayFile.Active(), c.overwritten) << c.answer;
    }
}

// With the null date the day file is named M991230.txt. The overwrite question about it comes
// first and fields.DayFilePath is already set, yet the incomplete-date warning then stops the run
// with the button still enabled.
TEST_F(ProcessingRunTest, AnIncompleteDateAsksAboutTheNullDateFileBeforeItsWarning) {
    addPair("1", "095.5");
    inputs.slaughterDate = framework::kNullDate;
    inputs.slaughterDateText = "    .  .  ";
    std::filesystem::create_directories(dir.path() + "DATA");
    writeFile(dir.path() + "DATA/M991230.txt", "");
    person.answers = {framework::mrYes};

    run();

    ASSERT_EQ(person.shown.size(), 2u);
    EXPECT_TRUE(person.shown[0].text.starts_with("Az M991230.txt állomány létezik.\r\n"));
    EXPECT_EQ(person.shown[1].text, "A vágási dátum kitöltése kötelező!");
    EXPECT_EQ(fields.DayFilePath, dataFile("M991230.txt"));
    EXPECT_TRUE(buttonEnabled);
}

TEST_F(ProcessingRunTest, ClosesThePortsFirstOnlyWhenTheTerminalIsOpen) {
    // No pairs were added, so both passes stop at the first check; only the open terminal causes a
    // communication action.
    for (const bool open : {true, false}) {
        terminalOpen = open;
        communicationActions = 0;
        person.shown.clear();
        run(); // no journal lines: stops at its first check
        EXPECT_EQ(communicationActions, open ? 1 : 0);
        EXPECT_EQ(person.shown.size(), 1u);
    }
}

// Pairs with sequence 0 are neither rows nor left-out lines, so no warning appears, yet the empty
// day file is still created.
TEST_F(ProcessingRunTest, NoQualifyingPairWritesAnEmptyDayFile) {
    addPair("0", "095.5");
    addPair("0", "080.0");

    const processing::ProcessingResult result = run();

    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(std::filesystem::exists(dayFilePath()));
    EXPECT_EQ(dayFileBytes(), "");
    EXPECT_FALSE(buttonEnabled);
    EXPECT_TRUE(person.shown.empty());
}

// Temporary files that crashes left while saving day files go when the run uses the folder;
// nothing else there is touched.
TEST_F(ProcessingRunTest, RemovesOnlyTheDayFilesLeftoverTemporaries) {
    std::filesystem::create_directory(dir.path() + "DATA");
    // The names that must go are a day file name followed by .txt.di300-tmp- and six characters,
    // whatever the date. Each of the other names differs in one part: the suffix, the base name,
    // an extra digit, V instead of M, or no di300-tmp marker.
    const std::vector<std::string> ours = {"M240315.txt.di300-tmp-Ab12cd",
                                           "M991230.txt.di300-tmp-000000"};
    const std::vector<std::string> others = {"M240315.txt.bak",
                                             "notes.txt.di300-tmp-Ab12cd",
                                             "M2403151.txt.di300-tmp-Ab12cd",
                                             "V240315.txt.di300-tmp-Ab12cd",
                                             "M240315.txt.backup",
                                             "M240315.txt.Ab12cd"};
    for (const auto& names : {ours, others})
        for (const std::string& name : names)
            writeFile(dataFile(name), "x");
    addPair("1", "095.5");
    EXPECT_TRUE(run().completed);
    for (const std::string& name : ours)
        EXPECT_FALSE(std::filesystem::exists(dataFile(name))) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(dataFile(name))) << name;
}

// Bad backfat or loin drops the row but uses up its slaughter number, so the last pair is numbered
// 4, not 2. The data set then holds two records in Browse state.
TEST_F(ProcessingRunTest, AnUnreadableMeasurementDropsTheRowButUsesItsNumber) {
    addPair("1", "095.5");
    addPair("2", "095.5", "1x.5");
    addPair("3", "095.5", "12.5", "4 .6");
    addPair("4", "095.5");

    const processing::ProcessingResult result = run();

    const auto rows = dayFileRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[1][1], "4");
    EXPECT_EQ(rows[1][3], "12"); // the next row is whole
    EXPECT_EQ(result.leftOutLines, (std::vector<int>{2, 3}));
    EXPECT_EQ(dayFile.RecordCount(), 2);
    EXPECT_EQ(dayFile.State(), dayfile::DataSetState::Browse);
}

TEST_F(ProcessingRunTest, APairOutOfLayoutTakesNoNumberAndIsNamedInTheWarning) {
    addPair("1", "095.5");
    // The weight shifted by one character would read 95 instead of 95.5.
    grading.appendLine(processing_testing::gradingLine("2", "12.5", "45.6", "57.3"));
    weights.appendLine("o" + processing_testing::weightLine("095.5"));
    // A frame with a noise character in front reads another carcass's sequence number.
    grading.appendLine("7" + processing_testing::gradingLine("3", "12.5", "45.6", "57.3"));
    weights.appendLine(processing_testing::weightLine("095.5"));
    addPair("4", "101.0");

    const processing::ProcessingResult result = run();

    const auto rows = dayFileRows();
    ASSERT_EQ(rows.size(), 2u);
    // Out-of-layout pairs take no number, so the fourth pair is numbered 2, and its weight 101.0
    // is written as 101.
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(rows[1][2], "101");
    EXPECT_EQ(result.leftOutLines, (std::vector<int>{2, 3}));
    ASSERT_EQ(person.shown.size(), 1u);
    EXPECT_EQ(person.shown[0].text,
              "2 vágás kimaradt a napi állományból, mert az adatai nem olvashatók!\r\n"
              "A naplók érintett sorai: 2, 3");
}

TEST_F(ProcessingRunTest, WarnsAboutLeftOutPairsOnceTheFileIsSaved) {
    addPair("1", "095.5");
    addPair("2", "09x.5");
    addPair("3", "095.5", "12.5", "45.6", "5?.3");
    std::string fileWhenWarned;
    // onShow records the day file as it is when the warning appears, and a single row proves the
    // warning comes after the save.
    person.onShow = [&] { fileWhenWarned = dayFileBytes(); };

    run();

    ASSERT_EQ(person.shown.size(), 1u);
    EXPECT_EQ(person.shown[0].text,
              "2 vágás kimaradt a napi állományból, mert az adatai nem olvashatók!\r\n"
              "A naplók érintett sorai: 2, 3");
    EXPECT_EQ(person.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(person.shown[0].buttons, framework::OK);
    EXPECT_EQ(framework::splitLines(fileWhenWarned).size(), 1u);
}

// Twenty line numbers are listed, and the count after them is the rest, 23 - 20 = 3. An empty list
// gives an empty text.
TEST(LeftOutWarningTest, ListsTheFirstTwentyLinesAndCountsTheRest) {
    std::vector<int> many;
    for (int line = 1; line <= 23; ++line)
        many.push_back(line * 2);
    const struct {
        std::vector<int> lines;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{7},
         "1 vágás kimaradt a napi állományból, mert az adatai nem olvashatók!\r\n"
         "A naplók érintett sorai: 7"},
        {many,
         "23 vágás kimaradt a napi állományból, mert az adatai nem olvashatók!\r\n"
         "A naplók érintett sorai: 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, "
         "34, 36, 38, 40 és további 3 sor"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processing::leftOutWarning(c.lines), c.text);
}

TEST_F(ProcessingRunTest, EachHeavyCarcassGetsAFreshDialogOnItsOwnRow) {
    // Offered categories are passed on exactly as set, blank and empty entries included.
    fields.ManualCategories = {" M1", "", "M2 "};
    addPair("1", "095.5");
    addPair("2", "120.1");
    addPair("3", "150.0");
    categories.answers = {"M1", ""};

    run();

    ASSERT_EQ(categories.shown.size(), 2u);
    // The dialog shows the weight with its trailing zero (150,0) and an empty preset category. An
    // empty answer writes an empty category into the row.
    const struct { const char *number, *weight; } expected[] = {{"2", "120,1"}, {"3", "150,0"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(categories.shown[i].date, "2024.03.15");
        EXPECT_EQ(categories.shown[i].number, expected[i].number);
        EXPECT_EQ(categories.shown[i].weight, expected[i].weight);
        EXPECT_EQ(categories.shown[i].category, "");
        EXPECT_EQ(categories.shown[i].offered, fields.ManualCategories);
    }
    const auto rows = dayFileRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][6], "M1");
    EXPECT_EQ(rows[2][6], "");
}

TEST_F(ProcessingRunTest, ClosingTheDataSetWritesTheSameRowsAgain) {
    addPair("1", "095.5");
    addPair("2", "049.0");
    run();
    const std::string saved = dayFileBytes();
    // With the saved file removed, closing the data set must write the same two rows again.
    std::filesystem::remove(dayFilePath());

    dayFile.Close();

    EXPECT_EQ(dayFileBytes(), saved);
    EXPECT_EQ(framework::splitLines(saved).size(), 2u);
}

TEST_F(ProcessingRunTest, ASaveFailureReachesTheCallerWithTheRowsKept) {
    addPair("1", "095.5");
    // A plain file named DATA stands where the folder is needed. The exception reaches the caller,
    // and the one row stays in the data set.
    writeFile(dir.path() + "DATA", "a file where the folder should be");

    EXPECT_THROW(run(), framework::Exception);
    EXPECT_EQ(dayFile.RecordCount(), 1);
}

} // namespace
