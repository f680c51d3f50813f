#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Text files of lines: CR LF, a lone CR and a lone LF each end a line on reading; an empty
// last line after the final line break is no line. Writing ends every line with CR LF.
std::vector<std::string> splitLines(std::string_view text);
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// Whole-file forms of the two above; failures are FileError naming the path and the reason.
std::vector<std::string> loadLines(const std::string& path);
void saveLines(const std::string& path, const std::vector<std::string>& lines);

} // namespace framework
