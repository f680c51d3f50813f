#include "instrument/RecordIntake.h"

#include "framework/ErrorReport.h"
#include "framework/Log.h"
#include "instrument/FrameLayout.h"

#include <cstdio>
#include <exception>
#include <functional>

namespace instrument {

namespace {

const std::string kNoWeight = "00000";

// Runs one step of the record; the first failure is kept for the end and later ones are
// reported at once, so the closing steps always run.
void attempt(std::exception_ptr& failure, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        if (!failure)
            failure = std::current_exception();
        else
            framework::reportError(error.what());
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
    link_.stopPolling();
    Progress progress;
    std::exception_ptr failure;
    attempt(failure, [&] {
        link_.acknowledge();
        handleFrame(progress);
    });
    finish(progress, failure);
}

// A repeat replaces the last lines, so it needs a carcass accepted under that number and a
// last line in both journals. Number 0 right after the link started (LastSerial 0), or empty
// journals, have nothing to replace: such a record is handled as a new carcass, so no line
// already in a journal is overwritten and the record itself is not lost.
bool RecordIntake::isRepeatOfLastCarcass(std::int32_t sequence) const {
    return sequence == fields_.LastSerial && fields_.LastSerial > 0 &&
           journals_.grading().count() > 0 && journals_.weight().count() > 0;
}

void RecordIntake::handleFrame(Progress& progress) {
    const std::int32_t sequence = readWholeNumber(fields_.TermBuffer, kSequenceColumns);
    progress.sequence = sequence;
    progress.weight = fields_.PendingWeight;
    std::string lean;
    if (sequence < fields_.LastSerial) {
        progress.outcome = "sorrenden kívüli, nem kerül a naplóba";
        // Out of order: shown with zero values, nothing kept, the waiting weight dropped.
        fields_.TermBuffer.clear();
        fields_.PendingWeight = kNoWeight;
        fields_.BackfatText = std::to_string(0);
        fields_.LoinText = std::to_string(0);
        lean = "00.0";
    } else {
        if (isRepeatOfLastCarcass(sequence)) {
            progress.outcome = "ismételt, az utolsó sort cseréli";
            journals_.grading().replaceLastLine(fields_.TermBuffer);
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
            journals_.grading().appendLine(fields_.TermBuffer);
            journals_.weight().appendLine(weightLine(clock_.now(), fields_.PendingWeight));
            progress.journalsChanged = true;
            fields_.LastSerial = sequence;
        }
        fields_.BackfatText =
            std::to_string(measurementMillimetres(fields_.TermBuffer, kBackfatColumns));
        fields_.LoinText = std::to_string(measurementMillimetres(fields_.TermBuffer, kLoinColumns));
        lean = columnText(fields_.TermBuffer, kLeanColumns);
    }
    display_.showRecord({columnText(fields_.TermBuffer, kSequenceColumns), fields_.PendingWeight,
                         PadStr(fields_.BackfatText, '0', true, 2),
                         PadStr(fields_.LoinText, '0', true, 2), lean, fields_.CursorCol});
    progress.displayed = true;
}

void RecordIntake::finish(const Progress& progress, std::exception_ptr failure) {
    framework::log(framework::LogTopic::Record, framework::LogLevel::Info, [&] {
        return "rekord " + std::to_string(progress.sequence) + ", súly " + progress.weight + ": " +
               progress.outcome;
    });
    attempt(failure, [&] { link_.resumePolling(); });
    // A record that reached the display saves both journals even when nothing changed (an
    // out-of-order record); one that failed earlier saves them only when they changed.
    if (!progress.dropped && (progress.displayed || progress.journalsChanged))
        attempt(failure, [&] { journals_.saveBoth(); });
    // The weight is used up once its record was handled, whether or not the files could be
    // written: the lines are in the views and go out with the next save, and the weight must
    // not be paired with the next carcass as well.
    fields_.PendingWeight = kNoWeight;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace instrument
