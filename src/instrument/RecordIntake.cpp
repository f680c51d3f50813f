#include "instrument/RecordIntake.h"

#include "framework/ErrorReport.h"
#include "framework/Log.h"
#include "instrument/FrameLayout.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace instrument {

namespace {

const std::string kNoWeight = "00000";

// Runs one step of the record and keeps its failure, so the closing steps always run and
// nothing is reported while the record's state is half changed.
void attempt(std::vector<std::exception_ptr>& failures, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        failures.push_back(std::current_exception());
    }
}

// "HH:MM", as the weight journal writes the time.
std::string clockTime(const framework::DateTime& moment) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", moment.hour, moment.minute);
    return text;
}

std::string messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

RecordIntake::RecordIntake(WorkingFields& fields, InstrumentLink& link, DailyJournals& journals,
                           RecordDisplay& display, const framework::Clock& clock)
    : fields_(fields), link_(link), journals_(journals), display_(display), clock_(clock) {}

std::string RecordIntake::weightLine(const framework::DateTime& moment, const std::string& weight) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d.%02u.%02u %02d:%02d",
                  static_cast<int>(moment.date.year()), static_cast<unsigned>(moment.date.month()),
                  static_cast<unsigned>(moment.date.day()), moment.hour, moment.minute);
    return std::string(stamp) + "  " + weight;
}

void RecordIntake::TerminalRxFlag() {
    std::vector<std::exception_ptr> failures;
    for (std::string& frame : link_.takeCompleteFrames())
        handleRecord(std::move(frame), failures);
    if (failures.empty())
        return;
    // Only now that every piece of state is at its end: a frame that comes while a report is
    // read finds the link polling and no weight waiting.
    for (std::size_t later = 1; later < failures.size(); ++later)
        framework::reportError(messageOf(failures[later]));
    std::rethrow_exception(failures.front());
}

void RecordIntake::handleRecord(std::string frame, std::vector<std::exception_ptr>& failures) {
    link_.stopPolling();
    Progress progress;
    progress.at = clock_.now();
    attempt(failures, [&] {
        link_.acknowledge();
        handleFrame(frame, progress);
    });
    finish(progress, failures);
}

// A repeat replaces the last lines, so it needs a carcass accepted under that number and a
// last line in both journals. Number 0 right after the link started (LastSerial 0), or empty
// journals, have nothing to replace: such a record is handled as a new carcass, so no line
// already in a journal is overwritten and the record itself is not lost.
bool RecordIntake::isRepeatOfLastCarcass(std::int32_t sequence) const {
    return sequence == fields_.LastSerial && fields_.LastSerial > 0 &&
           journals_.grading().count() > 0 && journals_.weight().count() > 0;
}

void RecordIntake::handleFrame(std::string& frame, Progress& progress) {
    const std::int32_t sequence = readWholeNumber(frame, kSequenceColumns);
    progress.sequence = sequence;
    progress.weight = fields_.PendingWeight;
    std::string lean;
    if (sequence < fields_.LastSerial) {
        progress.outcome = "sorrenden kívüli, nem kerül a naplóba";
        // Out of order: shown with zero values, nothing kept, the waiting weight dropped.
        frame.clear();
        fields_.PendingWeight = kNoWeight;
        fields_.BackfatText = std::to_string(0);
        fields_.LoinText = std::to_string(0);
        lean = "00.0";
    } else {
        if (isRepeatOfLastCarcass(sequence)) {
            progress.outcome = "ismételt, az utolsó sort cseréli";
            journals_.grading().replaceLastLine(frame);
            progress.journalsChanged = true;
            const std::string lastWeightLine = journals_.weight().lastLine();
            // Exact inequality here, unlike the order test for a new carcass below.
            if (fields_.PendingWeight != kNoWeight)
                journals_.weight().replaceLastLine(weightLine(clock_.now(), fields_.PendingWeight));
            else
                fields_.PendingWeight = columnText(lastWeightLine, kWeightLineWeightColumns);
        } else {
            if (!(fields_.PendingWeight > kNoWeight)) {
                progress.outcome = "súly nélkül, eldobva";
                progress.dropped = true;
                return;
            }
            progress.outcome = "új hasított test";
            journals_.grading().appendLine(frame);
            journals_.weight().appendLine(weightLine(clock_.now(), fields_.PendingWeight));
            progress.journalsChanged = true;
            fields_.LastSerial = sequence;
        }
        fields_.BackfatText = std::to_string(measurementMillimetres(frame, kBackfatColumns));
        fields_.LoinText = std::to_string(measurementMillimetres(frame, kLoinColumns));
        lean = columnText(frame, kLeanColumns);
    }
    display_.showRecord({columnText(frame, kSequenceColumns), fields_.PendingWeight,
                         PadStr(fields_.BackfatText, '0', true, 2),
                         PadStr(fields_.LoinText, '0', true, 2), lean, fields_.CursorCol});
    progress.displayed = true;
}

void RecordIntake::finish(const Progress& progress, std::vector<std::exception_ptr>& failures) {
    logRecord(progress);
    attempt(failures, [&] { link_.resumePolling(); });
    // A record that reached the display saves both journals even when nothing changed (an
    // out-of-order record); one that failed earlier saves them only when they changed.
    if (!progress.dropped && (progress.displayed || progress.journalsChanged))
        attempt(failures, [&] { journals_.saveBoth(); });
    // The weight is used up once its record was handled, whether or not the files could be
    // written: the lines are in the views and go out with the next save, and the weight must
    // not be paired with the next carcass as well.
    fields_.PendingWeight = kNoWeight;
    if (onRecordHandled)
        attempt(failures, [&] {
            onRecordHandled({progress.sequence, progress.at, progress.dropped});
        });
}

void RecordIntake::logRecord(const Progress& progress) const {
    // A carcass in no journal is a warning: the technician sees it whatever the log level.
    const auto level = progress.dropped ? framework::LogLevel::Warning : framework::LogLevel::Info;
    framework::log(framework::LogTopic::Record, level, [&] {
        std::string line = "rekord " + std::to_string(progress.sequence) + ", súly " +
                           progress.weight + ": " + progress.outcome;
        if (progress.dropped)
            line += " (" + clockTime(progress.at) + "), nincs a naplóban";
        return line;
    });
}

std::string droppedRecordNotice(const HandledRecord& record) {
    return clockTime(record.at) +
           "  Súly nélkül érkezett minősítés (sorszám: " + std::to_string(record.sequence) +
           "): ez a hasított test nem került a naplóba.";
}

} // namespace instrument
