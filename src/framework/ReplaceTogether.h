#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Several files of one folder replaced as one: after a crash at any moment the files are all
// as they were before or, once the marker is finished, all as they are after. The steps:
//  1. each new content is written to a temporary file beside its target and flushed to disk;
//  2. the marker file, itself replaced safely, names the temporary files: from then on the
//     replacement counts as done;
//  3. the temporary files are renamed over their targets, the folder is flushed, the marker
//     removed.
// A crash before step 2 leaves only stray temporary files (see TemporaryFiles.h) beside the
// untouched targets; a crash after it leaves the marker, and finishing it completes step 3.

struct FileBytes {
    std::string path;
    std::string_view bytes;
};

// The files must lie in the marker's folder. A marker that an earlier, failed attempt left is
// finished first, so replacements keep their order. FileError on failure: before step 2 the
// targets are untouched and the temporary files gone; after it the marker stays for the next
// finishInterruptedReplacement.
void replaceFilesTogether(const std::vector<FileBytes>& files, const std::string& markerPath);

// Completes the replacement that the marker records, if there is a marker: each temporary file
// it names that is still there is renamed over its target; then the marker goes. Names in it
// that are not temporary-file names of its own folder are passed over. Returns whether there
// was a marker; FileError when a rename fails (the marker then stays).
bool finishInterruptedReplacement(const std::string& markerPath);

// Finishes the replacement of every marker in folder whose name isOurMarker accepts.
void finishInterruptedReplacements(const std::string& folder,
                                   const std::function<bool(std::string_view)>& isOurMarker);

} // namespace framework
