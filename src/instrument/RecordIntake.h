#pragma once

#include "framework/Clock.h"
#include "instrument/DailyJournals.h"
#include "instrument/InstrumentLink.h"
#include "instrument/RecordDisplay.h"
#include "instrument/WorkingFields.h"

#include <exception>
#include <string>
#include <vector>

namespace instrument {

// Turns the frame in TermBuffer into a grading record when the terminal port reports ETX:
// a number below LastSerial is out of order (shown, not kept), the same number again
// replaces the last carcass, a higher number is a new carcass paired with PendingWeight.
// Runs on the main thread as the terminal port's RxFlag handler.
class RecordIntake {
public:
    RecordIntake(WorkingFields& fields, InstrumentLink& link, DailyJournals& journals,
                 RecordDisplay& display, const framework::Clock& clock);

    // Whatever fails on the way (a number that does not read, the display write, a port
    // operation), the link is never left stalled: TermBuffer is cleared, the port purged,
    // polling resumes, views that changed are saved and PendingWeight is released. Only then
    // are failures reported: any later ones go to the standard error report, and the first is
    // raised.
    void TerminalRxFlag();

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
    };

    void handleFrame(Progress& progress);
    void finish(const Progress& progress, std::vector<std::exception_ptr>& failures);
    bool isRepeatOfLastCarcass(std::int32_t sequence) const;

    WorkingFields& fields_;
    InstrumentLink& link_;
    DailyJournals& journals_;
    RecordDisplay& display_;
    const framework::Clock& clock_;
};

} // namespace instrument
