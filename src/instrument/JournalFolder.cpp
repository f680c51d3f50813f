#include "instrument/JournalFolder.h"

#include "framework/LineList.h"
#include "framework/PathSeparator.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <algorithm>
#include <set>

namespace instrument {

namespace {

constexpr std::string_view kOlderPairMarkerEnding = ".pair";

bool isSixDigits(std::string_view text) {
    return text.size() == 6 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isDayDigitsThen(std::string_view name, std::string_view ending) {
    return name.size() == 6 + ending.size() && isSixDigits(name.substr(0, 6)) &&
           name.substr(6) == ending;
}

// The day a name of the folder belongs to: its six date digits, or nothing.
std::string_view dayDigitsOfName(std::string_view name) {
    if (isJournalName(name))
        return name.substr(1, 6);
    if (isPairMarkerName(name) || isOlderPairMarkerName(name))
        return name.substr(0, 6);
    return {};
}

std::string folderPartOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string{} : path.substr(0, separator + 1);
}

// An older marker may name only older temporary files of journals.
std::string_view targetOfOlderJournalTemporary(std::string_view name) {
    const std::string_view target = framework::targetOfOlderTemporaryName(name);
    return isJournalName(target) ? target : std::string_view{};
}

// A marker as the versions before the mark wrote it: yymmdd.pair naming older temporary
// files of that day's journals and nothing else. Any other file of that name is left alone.
bool isOlderPairMarker(const std::string& folder, std::string_view name) {
    if (!isOlderPairMarkerName(name))
        return false;
    try {
        const std::vector<std::string> names =
            framework::loadLines(folder + framework::kPathSeparator + std::string(name));
        return !names.empty() && std::all_of(names.begin(), names.end(), [&](const auto& line) {
            const std::string_view target = targetOfOlderJournalTemporary(line);
            return !target.empty() && target.substr(1, 6) == name.substr(0, 6);
        });
    } catch (const std::exception&) {
        return false;
    }
}

// The files a marker names that are still there: the newest lines of its day.
std::vector<std::string> keptFilesOf(const std::string& markerPath) {
    std::vector<std::string> kept;
    try {
        for (const std::string& name : framework::loadLines(markerPath))
            if (!name.empty() && name.find_first_of("/\\") == std::string::npos &&
                framework::fileExists(folderPartOf(markerPath) + name))
                kept.push_back(name);
    } catch (const std::exception&) {
        // An unreadable marker still leaves the rest of the message to tell.
    }
    return kept;
}

} // namespace

bool isJournalName(std::string_view name) {
    return name.size() == 11 && (name[0] == 'V' || name[0] == 'S') &&
           isDayDigitsThen(name.substr(1), ".txt");
}

bool isPairMarkerName(std::string_view name) {
    return isDayDigitsThen(name, framework::kPairMarkerEnding);
}

bool isOlderPairMarkerName(std::string_view name) {
    return isDayDigitsThen(name, kOlderPairMarkerEnding);
}

std::vector<framework::UnfinishedReplacement> putJournalFolderInOrder(const std::string& folder) {
    // An older version's marker was left before any save of this one, so it goes first. Its
    // temporary files are finished as it would have finished them; without a marker that form
    // is nobody's to remove.
    std::vector<framework::UnfinishedReplacement> stuck = framework::finishInterruptedReplacements(
        folder, [&](std::string_view name) { return isOlderPairMarker(folder, name); },
        targetOfOlderJournalTemporary);
    for (framework::UnfinishedReplacement& pair :
         framework::finishInterruptedReplacements(folder, isPairMarkerName))
        stuck.push_back(std::move(pair));

    std::set<std::string, std::less<>> stuckDays;
    for (const framework::UnfinishedReplacement& pair : stuck)
        stuckDays.emplace(dayDigitsOfMarker(pair.markerPath));
    framework::removeLeftoverTemporaries(folder, [&](std::string_view target) {
        const std::string_view day = dayDigitsOfName(target);
        return !day.empty() && !stuckDays.contains(day);
    });
    return stuck;
}

std::string_view dayDigitsOfMarker(const std::string& markerPath) {
    return std::string_view(markerPath).substr(folderPartOf(markerPath).size(), 6);
}

std::string stuckSaveMessage(const framework::UnfinishedReplacement& stuck) {
    const std::string folder = folderPartOf(stuck.markerPath);
    const std::string day(dayDigitsOfMarker(stuck.markerPath));
    std::string text = "A " + folder + "V" + day + ".txt és a " + folder + "S" + day +
                       ".txt napló mentése nem fejeződött be.\n" + stuck.reason + "\n";
    const std::vector<std::string> kept = keptFilesOf(stuck.markerPath);
    if (!kept.empty()) {
        text += "A nap legutóbbi sorai nem vesztek el, a TERM mappa ezen fájljaiban vannak: ";
        for (std::size_t i = 0; i < kept.size(); ++i)
            text += (i == 0 ? "" : ", ") + kept[i];
        text += ". Ne törölje őket!\n";
    }
    return text + "Tegye a naplófájlokat írhatóvá (ne legyenek írásvédettek, ne tartsa nyitva "
                  "őket más program, a helyükön ne legyen mappa), majd válassza ki újra ezt a "
                  "napot: a mentés akkor befejeződik.";
}

} // namespace instrument
