/*
 * Replaces several files of one folder as one step and completes steps a crash left behind.
 * replaceFilesTogether first finishes an earlier marker, writes temporaries, and records their
 * names in the marker. Only then does it rename them over targets that all passed checkCanReplace,
 * sync the folder and drop the marker. The finishing functions replay a marker's renames, one
 * marker or every matching one in a folder.
 */
#include "framework/ReplaceTogether.h"

#include "framework/Exception.h"
#include "framework/LineList.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace framework {

namespace {

namespace fs = std::filesystem;

std::string folderPartOf(const std::string& path) {
    // Both separators are searched so Windows and POSIX paths split alike: "a/b.txt" gives "a/", a
    // bare "b.txt" an empty folder.
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string{} : path.substr(0, separator + 1);
}

std::string namePartOf(const std::string& path) {
    return path.substr(folderPartOf(path).size());
}

void removeQuietly(const std::string& path) {
    // Failures are swallowed, so cleanup never replaces an exception being rethrown.
    std::error_code ignored;
    fs::remove(nativePath(path), ignored);
}

struct NamedTemporary {
    std::string temporary;
    std::string target;
};

// The temporary files a marker names, of the right form and in its own folder, whether or not
// they are still there.
std::vector<NamedTemporary> temporariesNamedIn(const std::string& markerPath,
                                               const TemporaryNameForm& form) {
    const std::string folder = folderPartOf(markerPath);
    std::vector<NamedTemporary> named;
    for (const std::string& name : loadLines(markerPath)) {
        const std::string_view target = form ? form(name) : targetOfTemporaryName(name);
        // Names that are not temporary names, or that hold a separator and so could point outside
        // the marker's folder, are skipped. folder + name then stays in that folder.
        if (target.empty() || name.find_first_of("/\\") != std::string::npos)
            continue;
        named.push_back({folder + name, folder + std::string(target)});
    }
    return named;
}

// A newer replacement of every file a stuck marker names holds everything that one was to
// put in place.
bool supersedes(const std::vector<FileBytes>& files, const std::string& markerPath) {
    for (const NamedTemporary& named : temporariesNamedIn(markerPath, {})) {
        const bool replacedAgain =
            std::any_of(files.begin(), files.end(), [&](const FileBytes& file) {
                return namePartOf(file.path) == namePartOf(named.target);
            });
        if (!replacedAgain)
            return false;
    }
    return true;
}

} // namespace

void replaceFilesTogether(const std::vector<FileBytes>& files, const std::string& markerPath) {
    try {
        finishInterruptedReplacement(markerPath);
    } catch (const FileError&) {
        // A stuck marker blocks this replacement unless these files cover all its targets; its
        // temporaries then stay.
        if (!supersedes(files, markerPath))
            throw;
    }

    std::vector<std::string> temporaries;
    try {
        for (const FileBytes& file : files)
            temporaries.push_back(writeTemporaryBeside(file.path, file.bytes));
        std::vector<std::string> names;
        for (const std::string& temporary : temporaries)
            names.push_back(namePartOf(temporary));
        // The marker holds bare file names, resolved against its own folder when read back.
        saveLines(markerPath, names);
    } catch (...) {
        // Before the marker exists the new temporaries are the only trace, so they go and the
        // targets stay untouched.
        for (const std::string& temporary : temporaries)
            removeQuietly(temporary);
        throw;
    }

    // Nothing moves unless everything can: the targets stay in step while the marker waits.
    for (const FileBytes& file : files)
        checkCanReplace(file.path);
    // temporaries[i] belongs to files[i]; both were filled in the same order.
    for (std::size_t i = 0; i < files.size(); ++i)
        putInPlace(temporaries[i], files[i].path);
    // The renames are on disk before the marker goes: a marker that outlives a crash then
    // finds its temporary files gone and only removes itself.
    syncFolderOf(markerPath);
    removeQuietly(markerPath);
    for (const FileBytes& file : files)
        removeLeftoverTemporariesOf(file.path);
}

bool finishInterruptedReplacement(const std::string& markerPath, const TemporaryNameForm& form) {
    if (!fileExists(markerPath))
        return false;
    std::vector<NamedTemporary> waiting;
    // Temporaries already gone were renamed before the crash, so only those still present are
    // replayed.
    for (const NamedTemporary& named : temporariesNamedIn(markerPath, form))
        if (fileExists(named.temporary))
            waiting.push_back(named);
    // Every target is checked before any rename, so a blocked one leaves all files and the marker
    // as they were.
    for (const NamedTemporary& named : waiting)
        checkCanReplace(named.target);
    for (const NamedTemporary& named : waiting)
        putInPlace(named.temporary, named.target);
    syncFolderOf(markerPath);
    removeQuietly(markerPath);
    return true;
}

std::vector<UnfinishedReplacement>
finishInterruptedReplacements(const std::string& folder,
                              const std::function<bool(std::string_view)>& isOurMarker,
                              const TemporaryNameForm& form) {
    std::vector<UnfinishedReplacement> unfinished;
    std::error_code error;
    fs::directory_iterator entries(nativePath(folder), error);
    if (error)
        return unfinished;
    std::vector<std::string> markers;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = narrowPath(entry.path().filename());
        if (isOurMarker(name) && !entry.is_symlink(error) && entry.is_regular_file(error))
            markers.push_back(narrowPath(entry.path()));
    }
    // Markers are gathered first and finished afterwards, since finishing removes files from the
    // folder being listed.
    for (const std::string& marker : markers) {
        try {
            finishInterruptedReplacement(marker, form);
        } catch (const FileError& failure) {
            // One failing marker does not stop the others; its message becomes the reason.
            unfinished.push_back({marker, failure.what()});
        }
    }
    return unfinished;
}

} // namespace framework
