#include "framework/ReplaceTogether.h"

#include "framework/LineList.h"
#include "framework/NativePath.h"
#include "framework/SafeFile.h"
#include "framework/TemporaryFiles.h"

#include <filesystem>
#include <system_error>

namespace framework {

namespace {

namespace fs = std::filesystem;

std::string folderPartOf(const std::string& path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string{} : path.substr(0, separator + 1);
}

std::string namePartOf(const std::string& path) {
    return path.substr(folderPartOf(path).size());
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(nativePath(path), ignored);
}

} // namespace

void replaceFilesTogether(const std::vector<FileBytes>& files, const std::string& markerPath) {
    finishInterruptedReplacement(markerPath);

    std::vector<std::string> temporaries;
    try {
        for (const FileBytes& file : files)
            temporaries.push_back(writeTemporaryBeside(file.path, file.bytes));
        std::vector<std::string> names;
        for (const std::string& temporary : temporaries)
            names.push_back(namePartOf(temporary));
        saveLines(markerPath, names);
    } catch (...) {
        for (const std::string& temporary : temporaries)
            removeQuietly(temporary);
        throw;
    }

    for (std::size_t i = 0; i < files.size(); ++i)
        putInPlace(temporaries[i], files[i].path);
    // The renames are on disk before the marker goes: a marker that outlives a crash then
    // finds its temporary files gone and only removes itself.
    syncFolderOf(markerPath);
    removeQuietly(markerPath);
}

bool finishInterruptedReplacement(const std::string& markerPath) {
    if (!fileExists(markerPath))
        return false;
    const std::string folder = folderPartOf(markerPath);
    for (const std::string& name : loadLines(markerPath)) {
        const std::string_view target = targetOfTemporaryName(name);
        if (target.empty() || name.find_first_of("/\\") != std::string::npos)
            continue;
        const std::string temporary = folder + name;
        if (fileExists(temporary))
            putInPlace(temporary, folder + std::string(target));
    }
    syncFolderOf(markerPath);
    removeQuietly(markerPath);
    return true;
}

void finishInterruptedReplacements(const std::string& folder,
                                   const std::function<bool(std::string_view)>& isOurMarker) {
    std::error_code error;
    fs::directory_iterator entries(nativePath(folder), error);
    if (error)
        return;
    std::vector<std::string> markers;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = narrowPath(entry.path().filename());
        if (isOurMarker(name) && !entry.is_symlink(error) && entry.is_regular_file(error))
            markers.push_back(narrowPath(entry.path()));
    }
    for (const std::string& marker : markers)
        finishInterruptedReplacement(marker);
}

} // namespace framework
