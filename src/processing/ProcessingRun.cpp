/*
 * Runs the day's processing. The journals and window fields are checked, the dataset is reopened
 * on the slaughter date's day file and emptied, and each grading and weight journal pair is read
 * in order, with one row posted per readable carcass. RowWriter carries the running slaughter
 * number across the loop. Pairs that do not read are collected by journal line and reported once
 * the file is saved.
 */
#include "processing/ProcessingRun.h"

#include "framework/FormatSettings.h"
#include "framework/Log.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"
#include "processing/HoldingCode.h"
#include "processing/JournalPair.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace processing {

namespace {

using framework::MessageKind;

using framework::kPathSeparator;

// How many line numbers the left-out warning lists before it only counts the rest.
constexpr std::size_t kListedLines = 20;

std::string overwriteQuestion(std::chrono::year_month_day date) {
    return "Az M" + yymmdd(date) + ".txt állomány létezik.\r\n" +
           "A létező állomány felül lesz írva az új adatokkal!\r\n" + "A művelet folytatható?";
}

void tell(framework::Operator& person, const std::string& text, MessageKind kind) {
    person.LocalizedMessageDlg(text, kind, framework::OK);
}

// The checks before anything is touched; false when one of them stopped the run.
bool passesChecks(instrument::WorkingFields& fields, const instrument::JournalView& grading,
                  const instrument::JournalView& weights, const ProcessingInputs& inputs,
                  framework::Operator& person) {
    if (grading.count() == 0) {
        tell(person, "Nincs feldolgozható állomány!", MessageKind::Warning);
        return false;
    }
    if (grading.count() != weights.count()) {
        tell(person, "Nem egyezik a mért súlyok és a vágások darabszáma!", MessageKind::Error);
        return false;
    }
    // The path and the question come before the date check: an incomplete date field
    // reports the null date here.
    fields.DayFilePath = dayFilePathOf(fields.AppDir, inputs.slaughterDate);
    // From here on fields.DayFilePath holds the new path, even if a later check stops the run;
    // leftovers are removed before the file's existence is tested.
    removeDayFileLeftovers(fields.AppDir);
    // Only an explicit No stops the run; any other answer goes on, and the existing file is
    // overwritten at save.
    if (framework::fileExists(fields.DayFilePath) &&
        person.LocalizedMessageDlg(overwriteQuestion(inputs.slaughterDate), MessageKind::Question,
                                   framework::Yes | framework::No) == framework::mrNo)
        return false;

    // An incomplete date shows as a blank in the field's text; the four fields are tested in this
    // order, and only the first missing one is reported.
    const struct {
        bool missing;
        const char* message;
    } requiredFields[] = {
        {inputs.slaughterDateText.find(' ') != std::string::npos,
         "A vágási dátum kitöltése kötelező!"},
        {inputs.holdingCode.empty(), "A vágóhíd tenyészetkód kitöltése kötelező!"},
        {inputs.serialNumber.empty(), "A műszer gyári szám kitöltése kötelező!"},
        {inputs.permitNumber.empty(), "A minősítő engedélyszám kitöltése kötelező!"},
    };
    for (const auto& field : requiredFields) {
        if (field.missing) {
            tell(person, field.message, MessageKind::Warning);
            return false;
        }
    }
    return CheckHoldingCode(inputs.holdingCode, person) == HoldingCodeValid;
}

// Fills and posts the row of one readable carcass; the slaughter number is taken once the
// date and time are set.
class RowWriter {
public:
    // Starting one below the first number makes the first number taken equal to it: a first number
    // of 1 starts at 0, and one of 0 wraps to 4294967295, so the first increment gives 0 again.
    RowWriter(dayfile::TCsvDataSet& dayFile, const ProcessingInputs& inputs,
              const std::vector<std::string>& categories, ManualCategoryChoice& manualCategory)
        : dayFile_(dayFile), inputs_(inputs), categories_(categories),
          manualCategory_(manualCategory),
          lastNumber_(static_cast<std::uint32_t>(inputs.firstSlaughterNumber) - 1u) {}

    // Used for a carcass that was due a row but is not written, so the rows after it keep their
    // numbers.
    void skipNumber() { ++lastNumber_; }

    void write(const CarcassRow& row) {
        // Append leaves the dataset in its insert state until Post; if anything in between throws,
        // runProcessing's Cancel drops the row.
        dayFile_.Append();
        set("MinIdopont", row.gradingTime);
        set("VagDat", row.slaughterDate);
        ++lastNumber_;
        dayFile_.FieldByName("VagSorsz").SetAsInteger(static_cast<std::int32_t>(lastNumber_));
        set("VHTenykod", inputs_.holdingCode);
        set("MinEngSz", inputs_.permitNumber);
        set("MuszGySz", inputs_.serialNumber);
        dayFile_.FieldByName("HasitottSuly").SetAsFloat(row.weight);
        // Without values, as for a negative weight, the four grading fields stay empty.
        if (row.values) {
            dayFile_.FieldByName("Szalonna").SetAsFloat(row.values->backfat);
            dayFile_.FieldByName("KarajIzom").SetAsFloat(row.values->loin);
            dayFile_.FieldByName("SzinHus_Sz").SetAsFloat(row.values->lean);
            set("EUROP", row.values->europClass);
        }
        // The dialog runs before Post, on the row still in its insert state, and its category
        // overwrites the empty class just set.
        if (row.band == WeightBand::Heavy)
            manualCategory_.chooseCategory(dayFile_, categories_);
        dayFile_.Post();
    }

private:
    void set(const char* field, const std::string& text) {
        dayFile_.FieldByName(field).SetAsString(text);
    }

    dayfile::TCsvDataSet& dayFile_;
    const ProcessingInputs& inputs_;
    const std::vector<std::string>& categories_;
    ManualCategoryChoice& manualCategory_;
    // Wraps like the 32-bit number it is.
    std::uint32_t lastNumber_;
};

} // namespace

std::string yymmdd(std::chrono::year_month_day date) {
    // Six digits plus the terminator; each part is reduced to two digits first, so the output
    // never exceeds the buffer.
    char digits[7];
    // The year is folded into 0 to 99 even when negative: 2024 gives 24, and -1 gives 99.
    std::snprintf(
        digits, sizeof digits, "%02d%02u%02u", (static_cast<int>(date.year()) % 100 + 100) % 100,
        static_cast<unsigned>(date.month()) % 100, static_cast<unsigned>(date.day()) % 100);
    return digits;
}

std::string dayFilePathOf(const std::string& appDir, std::chrono::year_month_day date) {
    // Nothing is put between appDir and DATA, so appDir must end in its own separator.
    return appDir + "DATA" + kPathSeparator + "M" + yymmdd(date) + ".txt";
}

void removeDayFileLeftovers(const std::string& appDir) {
    // Myymmdd.txt only: nothing else in the folder is the station's.
    framework::removeLeftoverTemporaries(appDir + "DATA", [](std::string_view name) {
        // Eleven characters, made of M, six digits and .txt: M123456.txt passes, while M12345.txt
        // and m123456.txt do not.
        return name.size() == 11 && name.front() == 'M' && name.substr(7) == ".txt" &&
               name.substr(1, 6).find_first_not_of("0123456789") == std::string_view::npos;
    });
}

std::string leftOutWarning(const std::vector<int>& journalLines) {
    if (journalLines.empty())
        return {};
    std::string text = std::to_string(journalLines.size()) +
                       " vágás kimaradt a napi állományból, mert az adatai nem olvashatók!\r\n"
                       "A naplók érintett sorai: ";
    // At most kListedLines numbers are listed, separated by commas; with 25 lines, 20 are listed
    // and the other 5 are only counted.
    for (std::size_t i = 0; i < journalLines.size() && i < kListedLines; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(journalLines[i]);
    if (journalLines.size() > kListedLines)
        text += " és további " + std::to_string(journalLines.size() - kListedLines) + " sor";
    return text;
}

ProcessingResult runProcessing(instrument::WorkingFields& fields,
                               const instrument::JournalView& gradingJournal,
                               const instrument::JournalView& weightJournal,
                               dayfile::TCsvDataSet& dayFile, const ProcessingInputs& inputs,
                               const ProcessingWindow& window, framework::Operator& person,
                               ManualCategoryChoice& manualCategory) {
    ProcessingResult result;
    // Open ports are closed before any check, so this happens even when the run then stops.
    if (window.terminalOpen())
        window.communicationButtonAction();
    if (!passesChecks(fields, gradingJournal, weightJournal, inputs, person)) {
        framework::log(framework::LogTopic::Processing, framework::LogLevel::Info,
                       [] { return std::string("feldolgozás: az ellenőrzésen megállt"); });
        return result;
    }

    // The dataset is pointed at the new day file and emptied, so an existing file's rows are
    // replaced rather than added to.
    dayFile.Close();
    dayFile.SetFileName(fields.DayFilePath);
    dayFile.Open();
    dayFile.DeleteAllRows();

    RowWriter writer(dayFile, inputs, fields.ManualCategories, manualCategory);
    const char decimalSeparator = framework::formatSettings().decimalSeparator;
    const int lines = gradingJournal.count();
    for (int i = 0; i < lines; ++i) {
        const int journalLine = i + 1;
        bool written = false;
        try {
            const PairReading reading =
                readJournalPair(gradingJournal.line(i), weightJournal.line(i), decimalSeparator);
            switch (reading.outcome) {
            // A pair that is not graded is skipped without counting as left out.
            case PairOutcome::NotGraded:
                continue;
            case PairOutcome::OutOfLayout:
            case PairOutcome::UnreadableBeforeNumber:
                break;
            case PairOutcome::UnreadableAfterNumber:
                // Left out like the two cases above, but the slaughter number is spent.
                writer.skipNumber();
                break;
            case PairOutcome::Readable:
                writer.write(reading.row);
                written = true;
                break;
            }
        } catch (const std::exception&) {
            // Whatever failed, this carcass is left out whole; the run goes on.
            dayFile.Cancel();
        }
        // A failure anywhere in reading or writing also lands here after the catch: Cancel has
        // dropped any row still being inserted, and a number already taken is not given back.
        if (!written) {
            result.leftOutLines.push_back(journalLine);
            continue;
        }
        ++result.rowsWritten;
        // The button is disabled after each written row and once more after the save, so it ends
        // disabled even when no row was written.
        window.disableProcessingButton();
    }

    dayFile.SaveToFile(fields.DayFilePath);
    window.disableProcessingButton();
    // completed is set only on this path; a run stopped by the checks returns it false with no
    // rows.
    result.completed = true;
    framework::log(framework::LogTopic::Processing, framework::LogLevel::Info, [&] {
        return "feldolgozás: " + fields.DayFilePath + ", " + std::to_string(lines) + " naplósor, " +
               std::to_string(result.rowsWritten) + " sor a napi fájlban, " +
               std::to_string(result.leftOutLines.size()) + " kihagyva";
    });
    if (!result.leftOutLines.empty())
        tell(person, leftOutWarning(result.leftOutLines), MessageKind::Warning);
    return result;
}

} // namespace processing
