#pragma once

#include "framework/Clock.h"
#include "instrument/DailyJournals.h"
#include "instrument/InstrumentLink.h"
#include "instrument/RecordDisplay.h"
#include "instrument/WorkingFields.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace instrument {

// What became of one grading record, for what the operator is told beside the journals.
struct HandledRecord {
    // The instrument's number; 0 when it did not read.
    std::int32_t sequence = 0;
    framework::DateTime at;
    // A new carcass with no weight waiting: acknowledged, but in no journal.
    bool droppedWithoutWeight = false;
};

// The operator's line about a graded carcass dropped for want of a weight (UTF-8): its number
// and the time it came.
std::string droppedRecordNotice(const HandledRecord& record);

// Turns each complete frame into a grading record when the terminal port reports ETX:
// a number below LastSerial is out of order (shown, not kept), the same number again
// replaces the last carcass, a higher number is a new carcass paired with PendingWeight.
// Runs on the main thread as the terminal port's RxFlag handler.
class RecordIntake {
public:
    RecordIntake(WorkingFields& fields, InstrumentLink& link, DailyJournals& journals,
                 RecordDisplay& display, const framework::Clock& clock);

    // Handles every complete frame the link holds, one record each, in the order they came:
    // the waiting weight goes with the first, and a new carcass after it finds none.
    // Whatever fails on the way (a number that does not read, the display write, a port
    // operation), the link is never left stalled: after each record TermBuffer is cleared, the
    // port purged, polling resumes, views that changed are saved and PendingWeight is released.
    // Only once every frame is handled are failures reported: any later ones go to the
    // standard error report, and the first is raised.
    void TerminalRxFlag();

    // Told after each record, once its state is at its end and before any failure is reported.
    std::function<void(const HandledRecord&)> onRecordHandled;

    // "yyyy.mm.dd HH:MM", two blanks, the weight.
    static std::string weightLine(const framework::DateTime& moment, const std::string& weight);

private:
    struct Progress {
        bool dropped = false;
        bool journalsChanged = false;
        bool displayed = false;
        // For the service log: what the record was taken as, its number and weight.
        const char* outcome = "nem olvasható";
        std::int32_t sequence = 0;
        std::string weight;
        framework::DateTime at;
    };

    void handleRecord(std::string frame, std::vector<std::exception_ptr>& failures);
    void handleFrame(std::string& frame, Progress& progress);
    void finish(const Progress& progress, std::vector<std::exception_ptr>& failures);
    void logRecord(const Progress& progress) const;
    bool isRepeatOfLastCarcass(std::int32_t sequence) const;

    WorkingFields& fields_;
    InstrumentLink& link_;
    DailyJournals& journals_;
    RecordDisplay& display_;
    const framework::Clock& clock_;
};

} // namespace instrument
