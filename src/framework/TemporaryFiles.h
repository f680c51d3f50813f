#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

// Every file the station writes for its own bookkeeping carries ".di300-" in its name, a mark
// no person and no other program puts there: a temporary file is named as its target, then
// ".di300-tmp-" and six letters or digits ("V240315.txt.di300-tmp-a1B2c3"); a marker of files
// replaced together ends in ".di300-pair" ("240315.di300-pair"). A file of any other name is
// the operator's and is never removed.
inline constexpr std::string_view kTemporaryMark = ".di300-tmp-";
inline constexpr std::string_view kPairMarkerEnding = ".di300-pair";

// The target's name a temporary file's name belongs to; empty when name has not that form.
std::string_view targetOfTemporaryName(std::string_view name);

// The form station versions before the mark gave their temporary files: the target's name, a
// point and six letters or digits. Operators' own files take that form too
// ("V240315.txt.backup"), so only a marker of those versions may name one (see
// ReplaceTogether.h); nothing is removed for having that form.
std::string_view targetOfOlderTemporaryName(std::string_view name);

// Removes from folder every regular file whose name is that of a temporary file of a target
// that isOurTarget accepts, and nothing else; returns how many went. A folder that cannot be
// read, or a file that cannot be removed, is left as it is for the next time.
int removeLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(std::string_view)>& isOurTarget);

// The same for the temporary files of one file only.
int removeLeftoverTemporariesOf(const std::string& path);

} // namespace framework
