#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

// An INI (profile) file with the rules of the Windows private-profile functions: a section
// runs from its "[name]" line to the next one; a key line is key=value; sections and keys
// match without regard to letter case, and the first of duplicates wins on reading; a value
// read loses the blanks around it and one pair of enclosing quotes and is at most 2047
// characters long. Writing a key replaces its line in place, appends a new key as the last
// line of its section and a new section at the end of the file; every other line is kept as
// it was. Bytes are Windows-1250, untouched; lines are written with CR LF.
class ProfileFile {
public:
    // An empty profile (as a missing file reads).
    ProfileFile() = default;
    // Reads the file at path; a missing file is an empty profile. FileError when it exists but
    // cannot be read.
    static ProfileFile load(const std::string& path);
    static ProfileFile fromText(std::string_view bytes);

    // The value of the key, or nothing when the section or the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    std::string read(std::string_view section, std::string_view key,
                     std::string_view fallback) const;
    void write(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;
    // Replaces the file safely (temporary file, then rename); FileError on failure.
    void save(const std::string& path) const;

private:
    std::vector<std::string> lines_;
};

// Reads one key of one section of the INI file at path; the fallback when the file, the
// section or the key is missing or the file cannot be read.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback);

} // namespace serial
