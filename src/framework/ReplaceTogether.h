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
//  3. once every target can be replaced, the temporary files are renamed over their targets,
//     the folder is flushed, the marker removed.
// A crash before step 2 leaves only stray temporary files (see TemporaryFiles.h) beside the
// untouched targets; a crash after it leaves the marker, and finishing it completes step 3.
// A target that cannot be replaced (a folder in its place, a read-only file, a file another
// program holds) leaves the marker with its temporary files, the only copy of the new
// contents, until a later replacement of the same files succeeds.

struct FileBytes {
    std::string path;
    std::string_view bytes;
};

// The files must lie in the marker's folder. A marker that an earlier attempt left is finished
// first, so replacements keep their order; when it cannot be finished and these files include
// every file it names, this replacement supersedes it (its temporary files stay until this one
// succeeds). FileError on failure: before step 2 the targets are untouched and the new
// temporary files gone; after it the marker and its temporary files stay for a later
// replacement or finishInterruptedReplacement. On success every temporary file of the targets
// goes, those of earlier failed attempts too.
void replaceFilesTogether(const std::vector<FileBytes>& files, const std::string& markerPath);

// Which names a marker may list: the target a temporary file's name belongs to, or empty for a
// name that is none.
using TemporaryNameForm = std::function<std::string_view(std::string_view)>;

// Completes the replacement that the marker records, if there is a marker: each temporary file
// it names that is still there is renamed over its target; then the marker goes. Names in it
// that are not temporary-file names (by form) of its own folder are passed over. Returns
// whether there was a marker; FileError when a target cannot be replaced (nothing is renamed
// then) or a rename fails; the marker then stays.
bool finishInterruptedReplacement(const std::string& markerPath,
                                  const TemporaryNameForm& form = {});

// A marker that could not be finished, and why.
struct UnfinishedReplacement {
    std::string markerPath;
    std::string reason;
};

// Finishes the replacement of every marker in folder whose name isOurMarker accepts; returns
// those that could not be finished, which stay as they are.
std::vector<UnfinishedReplacement>
finishInterruptedReplacements(const std::string& folder,
                              const std::function<bool(std::string_view)>& isOurMarker,
                              const TemporaryNameForm& form = {});

} // namespace framework
