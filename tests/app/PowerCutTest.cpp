// A crash at any moment of a save. A child process runs the station's real save paths without
// pause (each record's pair of journals, the processing run's day file, the settings file)
// and is killed with SIGKILL at a random moment, a few hundred times over. After each kill
// the station starts again on the folder as the child left it, and what it finds is checked:
// no torn or empty file, both journals of every day in step, no temporary file left.

#include "JournalLines.h"
#include "StationFixture.h"
#include "dayfile/DayFile.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"
#include "instrument/DailyJournals.h"
#include "processing/ProcessingRun.h"
#include "serial/StationPorts.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono;
using processing_testing::gradingLine;
using processing_testing::weightLine;
using testing_support::readFile;
using Lines = std::vector<std::string>;

constexpr int kKills = 300;
// Records a day takes before the child moves on to the next day, so the journals (and the
// processing run that reads them) stay small however many kills there are.
constexpr int kRecordsPerDay = 40;
constexpr year_month_day kFirstDay = year{2024} / 3 / 15;

std::string twoDigits(int value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

std::string dateText(year_month_day day) {
    return std::to_string(static_cast<int>(day.year())) + "." +
           twoDigits(static_cast<int>(static_cast<unsigned>(day.month()))) + "." +
           twoDigits(static_cast<int>(static_cast<unsigned>(day.day())));
}

year_month_day dayAfter(year_month_day day, int days) {
    return year_month_day{sys_days{day} + std::chrono::days{days}};
}

// The n-th record of a day (n from 1): both lines are known, so a line torn or out of place
// shows.
std::string gradingLineOf(int n) {
    return gradingLine(std::to_string(n), "12.5", "45.6", "57.3");
}
std::string weightLineOf(year_month_day day, int n) {
    return weightLine("0" + std::to_string(80 + n % 40) + ".5", dateText(day));
}

class AnswerYes : public framework::Operator {
public:
    int LocalizedMessageDlg(const std::string&, framework::MessageKind,
                            framework::MessageButtons buttons) override {
        return buttons & framework::Yes ? framework::mrYes : framework::mrOk;
    }
};

class NoManualCategories : public processing::ManualCategoryChoice {
public:
    void chooseCategory(dayfile::TCsvDataSet&, const std::vector<std::string>&) override {}
};

// The child's life: it starts on the first day that still takes records, as the station does
// (loading the day puts the journals' folder in order), then saves without pause until it is
// killed: each record's two journals, the settings file after every record, the day file
// after every third. It never returns.
[[noreturn]] void saveUntilKilled(const std::string& appDir) {
    try {
        framework::formatSettings() =
            framework::FormatSettings::station(framework::formatSettings());
        instrument::WorkingFields fields;
        fields.AppDir = appDir;
        fields.ManualCategories = {"E1", "U2"};
        instrument::MemoryJournalView grading;
        instrument::MemoryJournalView weight;
        instrument::DailyJournals journals(fields, grading, weight);
        year_month_day day = kFirstDay;
        for (journals.DateEdit1Change(day); grading.count() >= kRecordsPerDay;)
            journals.DateEdit1Change(day = dayAfter(day, 1));

        testing_support::TestLoop loop;
        serial::TComPort port("Terminal", loop);
        port.AssignSettings(serial::TerminalPortSettings());
        dayfile::TCsvDataSet dayFile;
        dayfile::configureDayFileDataSet(dayFile);
        const processing::ProcessingInputs inputs{day,      dateText(day), "1234561",
                                                  "A1-234", "123",         1};
        const processing::ProcessingWindow window{[] { return false; }, [] {}, [] {}};
        AnswerYes person;
        NoManualCategories categories;

        const auto deadline = steady_clock::now() + seconds(30);
        for (int n = grading.count() + 1; steady_clock::now() < deadline; ++n) {
            if (n <= kRecordsPerDay) {
                grading.appendLine(gradingLineOf(n));
                weight.appendLine(weightLineOf(day, n));
            }
            journals.saveBoth();
            port.SetPort("COM" + std::to_string(n));
            port.SaveToIni(appDir + "di300.ini");
            if (n % 3 == 0)
                processing::runProcessing(fields, grading, weight, dayFile, inputs, window, person,
                                          categories);
        }
    } catch (const std::exception& error) {
        std::cerr << "child: " << error.what() << std::endl;
        ::_exit(2);
    }
    // Never killed: the parent lost its way.
    ::_exit(3);
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// What a kill left in a folder before the next start: temporary files and pair markers.
struct Leftovers {
    int temporaries = 0;
    int markers = 0;
};

Leftovers leftoversIn(const std::string& folder) {
    Leftovers found;
    for (const std::string& name : namesIn(folder)) {
        found.temporaries += !framework::targetOfTemporaryName(name).empty();
        found.markers += name.ends_with(framework::kPairMarkerEnding);
    }
    return found;
}

class PowerCut : public app_test::StationFixture {
protected:
    // The journals of every day the child reached: both files, in step, every line as written.
    void expectJournalsInStep(int& records) {
        for (year_month_day day = kFirstDay;; day = dayAfter(day, 1)) {
            const std::string g = instrument::DailyJournals::gradingJournalPath(dir(), day);
            const std::string w = instrument::DailyJournals::weightJournalPath(dir(), day);
            if (!framework::fileExists(g) && !framework::fileExists(w))
                break;
            ASSERT_TRUE(framework::fileExists(g) && framework::fileExists(w)) << g;
            const Lines gradingLines = framework::loadLines(g);
            const Lines weightLines = framework::loadLines(w);
            ASSERT_EQ(gradingLines.size(), weightLines.size()) << "journals out of step: " << g;
            for (std::size_t i = 0; i < gradingLines.size(); ++i) {
                const int n = static_cast<int>(i) + 1;
                ASSERT_EQ(gradingLines[i], gradingLineOf(n)) << g << " line " << n;
                ASSERT_EQ(weightLines[i], weightLineOf(day, n)) << w << " line " << n;
            }
            EXPECT_EQ(readFile(g), framework::joinLinesCrLf(gradingLines)) << g;
            EXPECT_EQ(readFile(w), framework::joinLinesCrLf(weightLines)) << w;
            records += static_cast<int>(gradingLines.size());
        }
    }

    // Each day file is whole: rows numbered from 1, each with its eleven columns and CR LF.
    void expectDayFilesWhole() {
        for (const std::string& name : namesIn(dir() + "DATA")) {
            const std::string bytes = readFile(dir() + "DATA/" + name);
            ASSERT_FALSE(bytes.empty()) << name;
            ASSERT_TRUE(bytes.ends_with("\r\n")) << name;
            const Lines rows = framework::splitLines(bytes);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(std::count(rows[i].begin(), rows[i].end(), '\t'), 10) << name;
                const std::string second = rows[i].substr(rows[i].find('\t') + 1);
                ASSERT_EQ(second.substr(0, second.find('\t')), std::to_string(i + 1)) << name;
            }
        }
    }

    // The settings file is whole: as it was laid out, or exactly as the child saved it for
    // some record (its port named after the record).
    void expectSettingsWhole() {
        const std::string bytes = readFile(dir() + "di300.ini");
        if (bytes == initialSettings)
            return;
        const std::string portLine = "[Terminal]\r\nPort=COM";
        ASSERT_EQ(bytes.rfind(portLine, 0), 0u) << bytes;
        const int n = std::stoi(bytes.substr(portLine.size()));
        testing_support::TempDir scratch;
        testing_support::writeFile(scratch.file("di300.ini"), initialSettings);
        serial::TComPort port("Terminal", loop);
        port.AssignSettings(serial::TerminalPortSettings());
        port.SetPort("COM" + std::to_string(n));
        port.SaveToIni(scratch.file("di300.ini"));
        EXPECT_EQ(bytes, readFile(scratch.file("di300.ini")));
    }

    std::string initialSettings;
};

TEST_F(PowerCut, TheNextStartFindsEveryFileWholeAndTheJournalsInStep) {
    layOut();
    std::filesystem::create_directory(dir() + "DATA");
    writeIni("[Site]\r\nHoldingCode=1234561\r\n");
    initialSettings = readFile(dir() + "di300.ini");

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 40'000); // microseconds into the child's life
    int interruptedPairs = 0;
    int leftoverTemporaries = 0;
    int records = 0;
    const auto began = steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveUntilKilled(dir());
        std::this_thread::sleep_for(microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        for (const std::string& folder : {dir(), dir() + "TERM", dir() + "DATA"}) {
            const Leftovers found = leftoversIn(folder);
            interruptedPairs += found.markers;
            leftoverTemporaries += found.temporaries;
        }
        // The next start, and the next processing run's look at its folder.
        start();
        processing::removeDayFileLeftovers(dir());
        for (const std::string& folder : {dir(), dir() + "TERM", dir() + "DATA"}) {
            const Leftovers found = leftoversIn(folder);
            ASSERT_EQ(found.temporaries, 0) << "after kill " << kill << " in " << folder;
            ASSERT_EQ(found.markers, 0) << "after kill " << kill << " in " << folder;
        }
        records = 0;
        expectJournalsInStep(records);
        expectDayFilesWhole();
        expectSettingsWhole();
        if (HasFatalFailure() || HasFailure()) {
            ADD_FAILURE() << "after kill " << kill;
            return;
        }
    }
    const auto took = duration_cast<milliseconds>(steady_clock::now() - began);
    // The figures of the run, for the record: a kill that found nothing to mend proves little.
    std::cout << "power cut: " << kKills << " kills in " << took.count() << " ms; "
              << interruptedPairs << " interrupted pairs completed, " << leftoverTemporaries
              << " temporary files removed, " << records << " records kept" << std::endl;
    RecordProperty("kills", kKills);
    RecordProperty("interruptedPairs", interruptedPairs);
    RecordProperty("leftoverTemporaries", leftoverTemporaries);
    EXPECT_GT(records, 0) << "no save ever finished before a kill";
}

} // namespace
