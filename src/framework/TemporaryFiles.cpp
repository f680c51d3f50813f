/*
 * Recognises the station's temporary file names and removes leftover ones. targetOfTemporaryName
 * strips the ".di300-tmp-" mark and six-character suffix to give the target's name.
 * removeLeftoverTemporaries walks one folder, collects each regular file whose target the caller
 * accepts, and removes them only after the walk. removeLeftoverTemporariesOf narrows that to the
 * temporaries of one file. Names in the older form are only parsed here and never lead to a
 * removal.
 */
#include "framework/TemporaryFiles.h"

#include "framework/NativePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace framework {

namespace {

constexpr std::size_t kSuffixLength = 6;

bool isSixLettersOrDigits(std::string_view text) {
    return text.size() == kSuffixLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

} // namespace

std::string_view targetOfTemporaryName(std::string_view name) {
    // The mark is 11 characters, so markLength is 17: "V240315.txt.di300-tmp-a1B2c3" has 28
    // characters, and cutting 17 leaves "V240315.txt".
    const std::size_t markLength = kTemporaryMark.size() + kSuffixLength;
    // "<=" rejects a name made of the mark and suffix alone, so a non-empty result always has at
    // least one character of target.
    if (name.size() <= markLength ||
        name.substr(name.size() - markLength, kTemporaryMark.size()) != kTemporaryMark ||
        !isSixLettersOrDigits(name.substr(name.size() - kSuffixLength)))
        return {};
    return name.substr(0, name.size() - markLength);
}

std::string_view targetOfOlderTemporaryName(std::string_view name) {
    // At least one target character, the point and six characters, so eight in all; "a.b12345"
    // gives "a".
    if (name.size() < kSuffixLength + 2 || name[name.size() - kSuffixLength - 1] != '.' ||
        !isSixLettersOrDigits(name.substr(name.size() - kSuffixLength)))
        return {};
    return name.substr(0, name.size() - kSuffixLength - 1);
}

int removeLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(std::string_view)>& isOurTarget) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(nativePath(folder), error);
    if (error)
        return 0;
    // Files are gathered during the walk and removed after it, so the walk never runs over entries
    // that are vanishing beneath it.
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : entries) {
        // A symbolic link or a folder is never one of ours, whatever its name.
        if (entry.is_symlink(error) || !entry.is_regular_file(error))
            continue;
        const std::string name = narrowPath(entry.path().filename());
        const std::string_view target = targetOfTemporaryName(name);
        if (!target.empty() && isOurTarget(target))
            leftovers.push_back(entry.path());
    }
    int removed = 0;
    // A failed removal is not counted and its error is overwritten; the loop goes on with the
    // rest.
    for (const fs::path& leftover : leftovers)
        removed += fs::remove(leftover, error) ? 1 : 0;
    return removed;
}

int removeLeftoverTemporariesOf(const std::string& path) {
    const std::filesystem::path file = nativePath(path);
    const std::string name = narrowPath(file.filename());
    const std::filesystem::path folder = file.parent_path();
    // A bare file name has an empty parent path, so the current folder "." is searched instead.
    return removeLeftoverTemporaries(folder.empty() ? std::string(".") : narrowPath(folder),
                                     [&](std::string_view target) { return target == name; });
}

} // namespace framework
