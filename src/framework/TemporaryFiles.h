#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

// The temporary files that safe replacement leaves behind when the process dies in the middle
// of a save: named as their target, a point and six letters or digits ("V240315.txt.a1B2c3").

// The target's name a temporary file's name belongs to; empty when name has not that form.
std::string_view targetOfTemporaryName(std::string_view name);

// Removes from folder every regular file whose name is that of a temporary file of a target
// that isOurTarget accepts, and nothing else; returns how many went. A folder that cannot be
// read, or a file that cannot be removed, is left as it is for the next time.
int removeLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(std::string_view)>& isOurTarget);

// The same for the temporary files of one file only.
int removeLeftoverTemporariesOf(const std::string& path);

} // namespace framework
