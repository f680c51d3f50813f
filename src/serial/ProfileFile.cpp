/*
 * Keeps a profile as its list of text lines and edits it in place. fromText splits the bytes into
 * lines_; read and write locate a section with findSection and a key inside it with findKey; text
 * joins the lines with CR LF for save. Every lookup parses the lines again instead of keeping an
 * index, so lines that are neither headers nor key lines go through load, write and save
 * unchanged. ReadProfileString wraps one lookup and turns any std::exception into the fallback.
 */
#include "serial/ProfileFile.h"

#include "framework/AsciiText.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"

namespace serial {

namespace {

// valueRead cuts values to this length, so a longer value in the file is read truncated rather
// than refused.
constexpr std::size_t kMaxValueLength = 2047;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> sectionNameOf(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // rfind takes the last ']', so "[a]b]" names "a]b", and any text after the final bracket is
    // ignored.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLineOf(std::string_view line) {
    // The split is at the first '=', so "a=b=c" is key "a" with value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

std::string valueRead(std::string_view raw) {
    // Quotes are stripped only when the same kind opens and closes the value: "'x\"" is kept
    // whole, and a lone quote stays because the size must be at least 2.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    return std::string(raw.substr(0, kMaxValueLength));
}

// A value holds no line break: the rest of it would turn into lines of their own.
std::string_view oneLine(std::string_view value) {
    // When there is no break, find_first_of gives npos, and substr then keeps the whole value.
    return value.substr(0, value.find_first_of("\r\n"));
}

std::string keyLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 1);
    line.append(key).append(1, '=').append(value);
    return line;
}

std::string sectionLine(std::string_view section) {
    std::string line;
    line.reserve(section.size() + 2);
    line.append(1, '[').append(section).append(1, ']');
    return line;
}

// The lines of the first section of that name: [header, end), or nothing.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> findSection(const std::vector<std::string>& lines,
                                       std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionNameOf(lines[i]);
        if (!name || !framework::equalsIgnoringAsciiCase(*name, section))
            continue;
        std::size_t end = i + 1;
        // The span ends at the next header of any name, so a later section with the same name is
        // never searched.
        while (end < lines.size() && !sectionNameOf(lines[end]))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<std::string>& lines, SectionSpan span,
                                   std::string_view key) {
    // Lines without '=' never parse as key lines, so blank and comment lines are passed over.
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto line = keyLineOf(lines[i]);
        if (line && framework::equalsIgnoringAsciiCase(line->key, key))
            return i;
    }
    return std::nullopt;
}

} // namespace

ProfileFile ProfileFile::load(const std::string& path) {
    // A missing file gives an empty profile. Exceptions from readWholeFile are not caught here and
    // reach the caller.
    if (!framework::fileExists(path))
        return {};
    return fromText(framework::readWholeFile(path));
}

ProfileFile ProfileFile::fromText(std::string_view bytes) {
    ProfileFile profile;
    profile.lines_ = framework::splitLines(bytes);
    return profile;
}

std::optional<std::string> ProfileFile::read(std::string_view section, std::string_view key) const {
    const auto span = findSection(lines_, section);
    if (!span)
        return std::nullopt;
    const auto at = findKey(lines_, *span, key);
    if (!at)
        return std::nullopt;
    // keyLineOf cannot return nothing here, because findKey returns only lines it parsed as key
    // lines.
    return valueRead(keyLineOf(lines_[*at])->value);
}

std::string ProfileFile::read(std::string_view section, std::string_view key,
                              std::string_view fallback) const {
    auto value = read(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

void ProfileFile::write(std::string_view section, std::string_view key, std::string_view value) {
    // The value is cut before any lookup, so every branch below stores a single line.
    value = oneLine(value);
    const auto span = findSection(lines_, section);
    if (!span) {
        lines_.push_back(sectionLine(section));
        lines_.push_back(keyLine(key, value));
        return;
    }
    if (const auto at = findKey(lines_, *span, key)) {
        // The key keeps the spelling it has in the file.
        const std::string existingKey(keyLineOf(lines_[*at])->key);
        lines_[*at] = keyLine(existingKey, value);
        return;
    }
    // After the section's last line that is not blank, so that blank lines keep separating it
    // from the next section.
    std::size_t insertAt = span->end;
    // Example: for lines "[A]", "k=1", "", "[B]" the span is [0,4), and insertAt steps back from 4
    // to 3, so the new key lands at index 2 and the blank line still comes before "[B]". The loop
    // stops at header+1, so in an empty section the key goes right after its header.
    while (insertAt > span->header + 1 && trimmed(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine(key, value));
}

std::string ProfileFile::text() const {
    return framework::joinLinesCrLf(lines_);
}

void ProfileFile::save(const std::string& path) const {
    framework::replaceFileSafely(path, text());
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback) {
    try {
        return ProfileFile::load(path).read(section, key, fallback);
    } catch (const std::exception&) {
        return std::string(fallback);
    }
}

} // namespace serial
