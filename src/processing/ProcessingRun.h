#pragma once

#include "dayfile/CsvDataSet.h"
#include "framework/Operator.h"
#include "instrument/JournalView.h"
#include "instrument/WorkingFields.h"
#include "processing/ManualCategoryChoice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace processing {

// What the processing run reads from the main window. Texts are Windows-1250 bytes as the
// fields hold them.
struct ProcessingInputs {
    // DateEdit1: its date names the day file (the null date while the text is incomplete);
    // a blank in its text means the field is not completely filled.
    std::chrono::year_month_day slaughterDate;
    std::string slaughterDateText;
    std::string holdingCode;  // ValEdit1's text
    std::string serialNumber; // ValEdit2's text
    std::string permitNumber; // ValEdit3's text
    // ve_VagSorsz's IntegerValue (low 32 bits): the number of the first written row.
    std::int32_t firstSlaughterNumber = 1;
};

// What the run does to the rest of the window.
struct ProcessingWindow {
    // Whether the Terminal port is open.
    std::function<bool()> terminalOpen;
    // The communication button's action (btn_OpenClick), which closes the open ports.
    std::function<void()> communicationButtonAction;
    // Disables btn_Feldolgozas; the station never enables it again.
    std::function<void()> disableProcessingButton;
};

struct ProcessingResult {
    // The run got past its checks and saved the day file.
    bool completed = false;
    int rowsWritten = 0;
    // 1-based journal line numbers of the pairs left out because they did not read.
    std::vector<int> leftOutLines;
};

// The processing run behind btn_FeldolgozasClick: turns the day's two journals into the day
// file DATA/Myymmdd.txt under fields.AppDir and leaves its rows in dayFile.
//
// Wiring in the shell (all three window callbacks are required):
//   processing::runProcessing(fields, gradingView, weightView, CsvDS,
//       {date, DateEdit1 text, ValEdit1 text, ValEdit2 text, ValEdit3 text,
//        ve_VagSorsz IntegerValue},
//       {[&] { return Terminal.Connected(); }, [&] { btn_OpenClick(); },
//        [&] { btn_Feldolgozas->setEnabled(false); }},
//       qtOperator, seuropKChoice);
// where seuropKChoice is a processing::SeuropKChoice (target processing_ui) parented to the
// main window, and the texts are Windows-1250 bytes (framework::cp1250FromQString),
// CsvDS configured by dayfile::configureDayFileDataSet. Every message and question goes
// to person. A stopped run leaves the dataset, the day file and the button untouched. Errors
// of opening or saving the day file are not caught here: they reach the caller's guard, and
// rows already posted stay in the dataset. When the window closes, closing csvDS writes the
// same rows once more.
//
// A journal pair whose numbers do not read is left out of the day file; once the file is
// saved the operator is told how many and which journal lines, as a warning. A normal-weight
// carcass whose backfat or loin does not read has taken its slaughter number, but its row is
// dropped rather than written half-filled, and it counts as left out.
ProcessingResult runProcessing(instrument::WorkingFields& fields,
                               const instrument::JournalView& gradingJournal,
                               const instrument::JournalView& weightJournal,
                               dayfile::TCsvDataSet& dayFile, const ProcessingInputs& inputs,
                               const ProcessingWindow& window, framework::Operator& person,
                               ManualCategoryChoice& manualCategory);

// The date as the day's file names carry it: two-digit year, month and day.
std::string yymmdd(std::chrono::year_month_day date);

// AppDir + DATA/Myymmdd.txt for the slaughter date.
std::string dayFilePathOf(const std::string& appDir, std::chrono::year_month_day date);
// Removes from AppDir's DATA folder the temporary files that a crash in the middle of saving
// a day file left; the run does it before it looks at the folder.
void removeDayFileLeftovers(const std::string& appDir);

// The warning about pairs left out, or empty when none was.
std::string leftOutWarning(const std::vector<int>& journalLines);

} // namespace processing
