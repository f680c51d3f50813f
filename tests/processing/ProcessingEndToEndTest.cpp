/*
 * Runs the whole processing from files on disk to the bytes of the day file under DATA. The input
 * files are a grading journal and a weight journal under TERM, named after the slaughter date, and
 * seuropk.txt with the manual categories. They go through instrument::DailyJournals and the
 * fixture's run(), while the fixture supplies the typed inputs, the scripted operator, the
 * category dialog and the day file data set.
 */
#include "RunFixture.h"
#include "instrument/DailyJournals.h"

#include <filesystem>

namespace {

using processing_testing::gradingLine;
using processing_testing::weightLine;
using testing_support::readFile;
using testing_support::writeFile;

using ProcessingEndToEndTest = processing_testing::RunFixture;

// From the journal files of the day and seuropk.txt on disk to the bytes of the day file.
TEST_F(ProcessingEndToEndTest, TurnsTheDaysJournalFilesIntoTheDayFile) {
    std::filesystem::create_directories(dir.path() + "TERM");
    // The third pair has sequence 0, so it gets no row and no slaughter number; the other four are
    // numbered 1 to 4.
    const std::vector<std::string> gradingLines{
        gradingLine("101", "12.5", "45.6", "57.3"), gradingLine("102", "20.1", "50.2", "55.0"),
        gradingLine("0", "00.0", "00.0", "00.0"), gradingLine("103", "08.0", "40.0", "62.0"),
        gradingLine("104", "13.5", "60.0", "61.2")};
    const std::vector<std::string> weightLines{
        weightLine("095.5", "2024.03.15", "14:07"), weightLine("130.0", "2024.03.15", "14:08"),
        weightLine("000.0", "2024.03.15", "14:09"), weightLine("045.0", "2024.03.15", "14:10"),
        weightLine("100.0", "2024.03.15", "14:11")};
    writeFile(dir.path() + "TERM/V240315.txt", framework::joinLinesCrLf(gradingLines));
    // A weight journal edited by hand may end its lines with LF only.
    std::string weightBytes;
    for (const std::string& line : weightLines)
        weightBytes += line + "\n";
    writeFile(dir.path() + "TERM/S240315.txt", weightBytes);
    // CRLF, LF and a lone CR are mixed, and all four categories must still come out as separate
    // entries.
    writeFile(dir.path() + "seuropk.txt", "SA\r\nM1\nM2\rV\r\n");

    instrument::DailyJournals journals(fields, grading, weights);
    journals.DateEdit1Change(inputs.slaughterDate);
    fields.ManualCategories = framework::loadLines(dir.path() + "seuropk.txt");
    // The single answer goes to the one heavy carcass, weight 130.0, which becomes row 2 with
    // category M2.
    categories.answers = {"M2"};
    // With the terminal open, the run does exactly one communication action, checked below.
    terminalOpen = true;

    const processing::ProcessingResult result = run();

    EXPECT_TRUE(result.completed);
    EXPECT_EQ(communicationActions, 1);
    EXPECT_TRUE(person.shown.empty());
    ASSERT_EQ(categories.shown.size(), 1u);
    EXPECT_EQ(categories.shown[0].offered, (std::vector<std::string>{"SA", "M1", "M2", "V"}));
    // Row 3 weighs 45.0, in the light band, so its measurements are zero and its class is SA.
    // Weights are written with a comma and without trailing zeros (130, 45, 100).
    const std::string expected =
        "2024.03.15\t1\t95,5\t12\t46\t57,3\tE\t14:07\t123\tA1-234\t1234561\r\n"
        "2024.03.15\t2\t130\t0\t0\t0\tM2\t14:08\t123\tA1-234\t1234561\r\n"
        "2024.03.15\t3\t45\t0\t0\t0\tSA\t14:10\t123\tA1-234\t1234561\r\n"
        "2024.03.15\t4\t100\t14\t60\t61,2\tS\t14:11\t123\tA1-234\t1234561\r\n";
    EXPECT_EQ(readFile(dir.path() + "DATA/M240315.txt"), expected);
    EXPECT_EQ(fields.DayFilePath, dayFilePath());
    EXPECT_FALSE(buttonEnabled);

    dayFile.Close(); // the window closes
    EXPECT_EQ(readFile(dir.path() + "DATA/M240315.txt"), expected);
}

} // namespace
