#include "summary/SummaryTable.h"

#include "summary/FigureText.h"

namespace summary {

namespace {

const char* const kNone = "–";

std::string outcomeCaption(Outcome outcome) {
    switch (outcome) {
    case Outcome::Light:
        return "SA (50 kg alatt)";
    case Outcome::Heavy:
        return "120 kg felett (kézi kategória)";
    case Outcome::NoClass:
        return "Osztály nélkül";
    case Outcome::Unreadable:
        return "Nem olvasható (kimarad)";
    default:
        return outcomeLetter(outcome);
    }
}

MeasureRow measureRow(const char* caption, const Measure& measure) {
    if (measure.count == 0)
        return {caption, kNone, kNone, kNone};
    return {caption, decimalText(measure.mean(), 1), decimalText(measure.min, 1),
            decimalText(measure.max, 1)};
}

} // namespace

std::vector<OutcomeRow> outcomeRows(const DayFigures& figures) {
    std::vector<OutcomeRow> rows;
    for (std::size_t i = 0; i < kOutcomeCount; ++i) {
        const auto outcome = static_cast<Outcome>(i);
        if (outcome == Outcome::NotGraded)
            continue;
        rows.push_back({outcomeCaption(outcome), std::to_string(figures.count(outcome)),
                        percentText(figures.share(outcome))});
    }
    rows.push_back({"Összesen", std::to_string(figures.carcasses),
                    percentText(figures.carcasses > 0 ? 100 : 0)});
    return rows;
}

std::vector<MeasureRow> measureRows(const DayFigures& figures) {
    return {measureRow("Hasított súly (kg)", figures.weight),
            measureRow("Színhús (%)", figures.lean), measureRow("Szalonna (mm)", figures.backfat),
            measureRow("Karajizom (mm)", figures.loin)};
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

std::string classCaption(Outcome outcome) {
    switch (outcome) {
    case Outcome::Heavy:
        return "kézi";
    case Outcome::NoClass:
        return kNone;
    case Outcome::Unreadable:
        return "nem olvasható";
    case Outcome::NotGraded:
        return "nincs sorszám";
    default:
        return outcomeLetter(outcome);
    }
}

} // namespace summary
