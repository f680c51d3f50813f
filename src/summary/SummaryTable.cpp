/*
 * Turns a day's figures into the captions and cell texts of the outcome and measure tables, the
 * operator notes, the day-file note and one carcass's class caption. outcomeRows and measureRows
 * give the table rows, and measureLines regroups measureRows into coverage headings and measure
 * lines, so both layouts of the measures come from the same rows. Missing values show as kNone.
 * Manual categories are converted from Windows-1250 to UTF-8 before they are shown.
 */
#include "summary/SummaryTable.h"

#include "framework/Cp1250.h"
#include "summary/FigureText.h"

namespace summary {

namespace {

const char* const kNone = "–";

std::string categoryText(const std::string& europ) {
    // A manual category with an empty code shows as "üres" rather than as an empty cell.
    return europ.empty() ? "üres" : framework::cp1250ToUtf8(europ);
}

// Before a run the heavy carcasses wait for their categories; after it, the chosen ones.
std::string heavyCaption(const DayFigures& figures) {
    // With a read day file and no heavy carcasses the plain caption is enough. In every other case
    // the caption lists whatever manual categories the figures hold.
    const bool fileRead =
        figures.dayFile == DayFileState::InStep || figures.dayFile == DayFileState::OutOfStep;
    if (fileRead && figures.count(Outcome::Heavy) == 0)
        return "120 kg felett (kézi kategória)";
    std::string chosen;
    int withCategory = 0;
    for (const auto& [europ, count] : figures.manualCategories) {
        chosen += (chosen.empty() ? "" : ", ") + categoryText(europ) + " " + std::to_string(count);
        withCategory += count;
    }
    if (chosen.empty())
        return "120 kg felett (kategória még nincs)";
    // Example: 5 heavy carcasses with E 2 and U 1 chosen give waiting 2 and the caption "120 kg
    // felett (kézi: E 2, U 1; még nincs: 2)".
    if (const int waiting = figures.count(Outcome::Heavy) - withCategory; waiting > 0)
        chosen += "; még nincs: " + std::to_string(waiting);
    return "120 kg felett (kézi: " + chosen + ")";
}

std::string outcomeCaption(Outcome outcome, const DayFigures& figures) {
    switch (outcome) {
    case Outcome::Light:
        return "SA (50 kg alatt)";
    case Outcome::Heavy:
        return heavyCaption(figures);
    case Outcome::NoClass:
        return "Osztály nélkül";
    case Outcome::Unreadable:
        return "Nem olvasható (kimarad)";
    default:
        return outcomeLetter(outcome);
    }
}

const char* const kAllWeighed = "Súllyal bíró vágások";
const char* const kClassedBand = "50–120 kg-os osztályozott vágások";

MeasureRow measureRow(const char* caption, const char* scope, const Measure& measure) {
    // Without values the count is "0" and mean, min and max are dashes, so no mean is asked of an
    // empty measure.
    if (measure.count == 0)
        return {caption, scope, "0", kNone, kNone, kNone};
    return {caption,
            scope,
            std::to_string(measure.count),
            decimalText(measure.mean(), 1),
            decimalText(measure.min, 1),
            decimalText(measure.max, 1)};
}

std::string rangeText(const Measure& numbers) {
    // Bounds are cut to whole numbers. Equal bounds give one number, so 12 and 12 give "12", while
    // 3 and 40 give "3–40".
    const auto first = static_cast<long long>(numbers.min);
    const auto last = static_cast<long long>(numbers.max);
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "–" + std::to_string(last);
}

} // namespace

std::vector<OutcomeRow> outcomeRows(const DayFigures& figures) {
    std::vector<OutcomeRow> rows;
    // Walks the outcomes by numeric value from 0 up to kOutcomeCount, so the rows follow the
    // enum's order. NotGraded lines are left out here; figureNotes reports them instead.
    for (std::size_t i = 0; i < kOutcomeCount; ++i) {
        const auto outcome = static_cast<Outcome>(i);
        if (outcome == Outcome::NotGraded)
            continue;
        rows.push_back({outcomeCaption(outcome, figures), std::to_string(figures.count(outcome)),
                        percentText(figures.share(outcome))});
    }
    // The total's share is 100 when there are carcasses and 0 otherwise, not a sum of the rounded
    // shares.
    rows.push_back({"Összesen", std::to_string(figures.carcasses),
                    percentText(figures.carcasses > 0 ? 100 : 0)});
    return rows;
}

std::vector<MeasureRow> measureRows(const DayFigures& figures) {
    return {measureRow("Hasított súly (kg)", kAllWeighed, figures.weight),
            measureRow("Színhús (%)", kClassedBand, figures.lean),
            measureRow("Szalonna (mm)", kClassedBand, figures.backfat),
            measureRow("Karajizom (mm)", kClassedBand, figures.loin)};
}

std::vector<MeasureLine> measureLines(const DayFigures& figures) {
    std::vector<MeasureLine> lines;
    std::string scope;
    for (const MeasureRow& row : measureRows(figures)) {
        // A coverage heading starts whenever the scope changes, and the empty start value makes
        // the first row always get one. The heading's count is that of its group's first row, so
        // the classed band heading shows the lean count.
        if (row.scope != scope) {
            scope = row.scope;
            lines.push_back({true, scope + " (" + row.count + " db)", {}, {}, {}});
        }
        lines.push_back({false, row.caption, row.mean, row.min, row.max});
    }
    return lines;
}

std::vector<std::string> figureNotes(const DayFigures& figures) {
    std::vector<std::string> notes;
    if (const int lines = figures.count(Outcome::NotGraded); lines > 0)
        notes.push_back(std::to_string(lines) +
                        " naplósor sorszáma 0 (vagy kisebb): ezek nem vágások, a feldolgozás "
                        "kihagyja őket.");
    if (figures.droppedWithoutWeight > 0)
        notes.push_back(std::to_string(figures.droppedWithoutWeight) +
                        " minősítés súly nélkül érkezett (a program indítása óta): ezek a "
                        "hasított testek nem kerültek a naplóba, a napi fájlban sem lesznek.");
    if (figures.gradingLines != figures.weightLines)
        notes.push_back("A minősítési napló " + std::to_string(figures.gradingLines) +
                        ", a súlynapló " + std::to_string(figures.weightLines) +
                        " sorból áll: így a feldolgozás nem indul el. Az összesítő a párban "
                        "álló sorokat mutatja.");
    return notes;
}

std::string dayFileNote(const DayFigures& figures) {
    // The instrument's sequence range is quoted only when the day has sequence numbers.
    const std::string instrument = figures.sequence.count > 0
                                       ? "a műszer sorszámai (" + rangeText(figures.sequence) + ")"
                                       : "a műszer sorszámai";
    const std::string file = "A napi állomány (" + figures.dayFileName + ")";
    switch (figures.dayFile) {
    case DayFileState::NotProcessed:
        // A day with no carcasses and no run gets no note at all.
        if (figures.carcasses == 0)
            return {};
        return "Feldolgozás előtt: a sorszámok " + instrument +
               "; a vágási sorszámot (VAGSORSZ) és a 120 kg feletti vágások kézi kategóriáját a "
               "feldolgozás adja, ezek még nincsenek kiválasztva.";
    case DayFileState::InStep:
        // In step but with nothing booked, the file is called empty instead of quoting a running
        // range.
        if (figures.booked == 0)
            return file + " üres: a feldolgozás egy vágást sem írt bele.";
        return file + " szerint: vágási sorszám (VAGSORSZ) " + rangeText(figures.running) + ", " +
               instrument + "; a 120 kg feletti vágásoknál a kézzel választott kategória áll.";
    case DayFileState::OutOfStep:
        return file + " nem egyezik a naplókkal: a sort kapó " + std::to_string(figures.rowsDue) +
               " vágásból " + std::to_string(figures.booked) + " sorát tartalmazza, összesen " +
               std::to_string(figures.dayFileRows) +
               " sora van. A vágási sorszám (VAGSORSZ) és a kézi kategória csak ezeknél látszik, "
               "a többinél a sorszámok " +
               instrument + ". A naplók változása után a napot újra fel kell dolgozni.";
    case DayFileState::Unreadable:
        return file + " nem olvasható: " + figures.dayFileError + " A sorszámok " + instrument +
               ", a kézi kategóriák nem látszanak.";
    }
    // Reached only for a value outside the four states, and it yields no note.
    return {};
}

std::string classCaption(const Carcass& carcass) {
    // A day-file row takes precedence over the grading outcome, and its empty category shows as a
    // dash.
    if (carcass.booked)
        return carcass.booked->europ.empty() ? kNone
                                             : framework::cp1250ToUtf8(carcass.booked->europ);
    // Without a row, a heavy carcass still waits for its category, and the other outcomes show
    // what stands in for a letter.
    switch (carcass.outcome) {
    case Outcome::Heavy:
        return "még nincs";
    case Outcome::NoClass:
        return kNone;
    case Outcome::Unreadable:
        return "nem olvasható";
    case Outcome::NotGraded:
        return "nincs sorszám";
    default:
        return outcomeLetter(carcass.outcome);
    }
}

} // namespace summary
