// The instrument link, record intake, the daily journals, the display screen and the keypad,
// wired as the station wires them, on in-memory ports and the test loop's fake clock, with the
// journals in real files. An input is a script of steps: a step letter, then its bytes up to
// the next zero byte.
//   P  the instrument sends the bytes      K  the keypad sends the bytes
//   C  time passes (first byte x 50 ms)    E  a line error on the instrument's line
//   T  the terminal port closes or opens   D  the display port closes or opens
//   F  writes or purges fail (first byte's four low bits)
//   W  the date field moves to the other day; bytes, when given, are that day's grading
//      journal as someone edited it by hand
// After every step: TermBuffer stays bounded; every complete frame of a read is handled, one
// record each, in the order it came (a read may hold several); each journal is unchanged, one
// line longer, or its last line replaced, and both change together; a record releases
// PendingWeight; the files read back as the views hold them; no temporary file is left beside
// them.

#include "FuzzCheck.h"
#include "MemoryChannel.h"
#include "TestLoop.h"
#include "display/CursorBlink.h"
#include "display/DisplayScreen.h"
#include "display/WeightKeypad.h"
#include "framework/ErrorReport.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "instrument/DailyJournals.h"
#include "instrument/FrameLayout.h"
#include "instrument/InstrumentLink.h"
#include "instrument/LinkBytes.h"
#include "instrument/RecordIntake.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using fuzzing::require;
using namespace std::chrono;
using Lines = std::vector<std::string>;

namespace {

const year_month_day kDays[] = {year{2024} / 3 / 15, year{2024} / 3 / 16};

struct StationRig {
    explicit StationRig(const std::filesystem::path& folder) {
        fields.AppDir = folder.string() + "/";
        journals.DateEdit1Change(kDays[0]);
        intake.onRecordHandled = [this](const instrument::HandledRecord& record) {
            handled.push_back(record.sequence);
        };
    }

    testing_support::TestLoop loop;
    testing_support::FakeSleeper sleeper;
    testing_support::MemoryChannel terminal;
    testing_support::MemoryChannel display;
    instrument::WorkingFields fields;
    instrument::MemoryJournalView grading;
    instrument::MemoryJournalView weight;
    instrument::DailyJournals journals{fields, grading, weight};
    instrument::InstrumentLink link{fields, terminal, loop, sleeper};
    display::CursorBlink blink{display, loop};
    display::DisplayScreen screen{fields, display, grading, weight, blink};
    display::WeightKeypad keypad{fields, display, blink};
    instrument::RecordIntake intake{fields, link, journals, screen, loop.clock()};
    bool terminalOpen = false;
    bool displayOpen = false;
    bool displayOpenedOnce = false;
    int day = 0;
    // The sequence number of each record intake handled, 0 where it did not read.
    std::vector<std::int32_t> handled;
};

// The guard every event passes through: the station's own failures go to the error box; any
// other exception is a fault of the code.
template <typename Handler> void guarded(Handler&& handler) {
    try {
        handler();
    } catch (const framework::Exception&) {
    } catch (const std::exception& error) {
        fuzzing::fail(std::string("an unexpected exception escaped: ") + error.what());
    }
}

// The frames a read completes, by the link's rules told once more: only frame characters
// count, an STX starts a frame afresh, the frame under way never grows past the cap, and each
// ETX ends one.
std::vector<std::string> framesCompletedBy(std::string underWay, std::string_view read) {
    std::vector<std::string> frames;
    for (const char byte : read) {
        if (!instrument::InstrumentLink::isFrameCharacter(byte))
            continue;
        if (byte == instrument::STX ||
            underWay.size() >= instrument::InstrumentLink::kTermBufferCap)
            underWay.clear();
        underWay += byte;
        if (byte == instrument::ETX)
            frames.push_back(std::exchange(underWay, {}));
    }
    return frames;
}

// The number a record of this frame is told with: 0 when it does not read, or when the ACK
// that begins every record cannot be written.
std::int32_t toldSequenceOf(const std::string& frame, bool writesFail) {
    if (writesFail)
        return 0;
    try {
        return instrument::readWholeNumber(frame, instrument::kSequenceColumns);
    } catch (const framework::Exception&) {
        return 0;
    }
}

bool isJournalFileName(const std::string& name) {
    static const std::regex journal("[VS][0-9]{6}\\.txt");
    return std::regex_match(name, journal);
}

// Unchanged, one line appended, or the last line replaced.
enum class Change { None, Appended, LastReplaced, Other };
Change changeOf(const Lines& before, const Lines& after) {
    if (after == before)
        return Change::None;
    if (after.size() == before.size() + 1 &&
        std::equal(before.begin(), before.end(), after.begin()))
        return Change::Appended;
    if (!before.empty() && after.size() == before.size() &&
        std::equal(before.begin(), before.end() - 1, after.begin()))
        return Change::LastReplaced;
    return Change::Other;
}

void step(StationRig& rig, char action, std::string_view bytes) {
    auto& f = rig.fields;
    switch (action) {
    case 'P': {
        if (!rig.terminalOpen)
            return;
        // The link answers ENQ and STX before it collects: a reply that cannot be written
        // loses the read.
        const bool replyFails =
            rig.terminal.failWrites && (bytes.find(instrument::ENQ) != std::string_view::npos ||
                                        bytes.find(instrument::STX) != std::string_view::npos);
        std::vector<std::int32_t> expected;
        if (!replyFails)
            for (const std::string& frame : framesCompletedBy(f.TermBuffer, bytes))
                expected.push_back(toldSequenceOf(frame, rig.terminal.failWrites));
        rig.terminal.receive(std::string(bytes));
        guarded([&] { rig.link.TerminalRxChar(rig.terminal.pending()); });
        rig.handled.clear();
        if (bytes.find(instrument::ETX) != std::string_view::npos)
            guarded([&] { rig.intake.TerminalRxFlag(); });
        require(rig.handled == expected,
                "the complete frames of a read were not handled, one record each, in order");
        if (!expected.empty())
            require(f.PendingWeight == "00000", "a record did not release the waiting weight");
        return;
    }
    case 'K':
        if (!rig.displayOpen)
            return;
        rig.display.receive(std::string(bytes));
        guarded([&] { rig.keypad.DisplayRxChar(rig.display.pending()); });
        if (bytes.find('\r') != std::string_view::npos)
            guarded([&] { rig.keypad.DisplayRxFlag(); });
        return;
    case 'C':
        rig.loop.advance(
            milliseconds(50 * (bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]))));
        return;
    case 'E':
        if (rig.terminalOpen)
            guarded([&] { rig.link.TerminalError({}); });
        return;
    case 'T':
        // A closing port discards what it had not read.
        if (rig.terminalOpen)
            guarded([&] { rig.link.LinkStop(); });
        else
            guarded([&] { rig.link.LinkStart(); });
        rig.terminalOpen = !rig.terminalOpen;
        rig.terminal.received.clear();
        return;
    case 'D':
        if (rig.displayOpen) {
            guarded([&] { rig.screen.DisplayStop(); });
        } else {
            rig.displayOpenedOnce = true;
            guarded([&] { rig.screen.DisplayStart(); });
        }
        rig.displayOpen = !rig.displayOpen;
        rig.display.received.clear();
        return;
    case 'F': {
        const int bits = bytes.empty() ? 0 : bytes[0];
        rig.terminal.failWrites = bits & 1;
        rig.terminal.failPurge = bits & 2;
        rig.display.failWrites = bits & 4;
        rig.display.failPurge = bits & 8;
        return;
    }
    default: { // 'W'
        rig.day = 1 - rig.day;
        if (!bytes.empty())
            framework::replaceFileSafely(
                instrument::DailyJournals::gradingJournalPath(f.AppDir, kDays[rig.day]), bytes);
        guarded([&] { rig.journals.DateEdit1Change(kDays[rig.day]); });
        return;
    }
    }
}

void checkAfterStep(const StationRig& rig, const Lines& gradingBefore, const Lines& weightBefore,
                    char action) {
    const auto& f = rig.fields;
    require(f.TermBuffer.size() <= instrument::InstrumentLink::kTermBufferCap,
            "TermBuffer grew past its bound");
    if (action != 'W') {
        const Change grading = changeOf(gradingBefore, rig.grading.lines);
        const Change weight = changeOf(weightBefore, rig.weight.lines);
        require(grading != Change::Other && weight != Change::Other,
                "a journal changed other than by an appended or a replaced last line");
        // A repeat of the last carcass may write a last line that is already there.
        const auto replacedOrKept = [](Change c) {
            return c == Change::None || c == Change::LastReplaced;
        };
        require(grading == weight || (replacedOrKept(grading) && replacedOrKept(weight)),
                "the two journals did not change together");
    }
    require(framework::loadLines(f.GradingJournalPath) == rig.grading.lines &&
                framework::loadLines(f.WeightJournalPath) == rig.weight.lines,
            "a journal file does not read back as its view");
    for (const auto& entry : std::filesystem::directory_iterator(f.AppDir + "TERM"))
        require(isJournalFileName(entry.path().filename().string()),
                "a file other than a journal was left: " + entry.path().filename().string());
    if (rig.displayOpenedOnce) {
        require(f.PendingWeight.size() == 5, "the waiting weight is not five characters");
        require(f.CursorCol >= display::WeightKeypad::kFirstWeightColumn,
                "the entry cursor left the weight field");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("fuzz-station-link");
    static const bool quietReports = [] {
        framework::setErrorReporter([](const std::string&) {});
        return true;
    }();
    (void)quietReports;
    std::filesystem::remove_all(folder.path() / "TERM");
    std::filesystem::create_directories(folder.path() / "TERM");

    StationRig rig(folder.path());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kActions = "PKCETDFW";
    for (std::size_t at = 0; at < input.size();) {
        const char given = input[at++];
        const auto named = kActions.find(given);
        const char action = kActions[named != std::string_view::npos
                                         ? named
                                         : static_cast<unsigned char>(given) % kActions.size()];
        const std::size_t end = std::min(input.find('\0', at), input.size());
        const std::string_view bytes = input.substr(at, end - at);
        at = end + 1;

        const Lines gradingBefore = rig.grading.lines;
        const Lines weightBefore = rig.weight.lines;
        step(rig, action, bytes);
        checkAfterStep(rig, gradingBefore, weightBefore, action);
    }
    return 0;
}
