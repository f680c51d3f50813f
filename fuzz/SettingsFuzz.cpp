// The settings file: ProfileFile's reading and writing on any text, and both station ports
// loading their settings from it and saving them back. A written value reads back, lines of
// other sections ([Site] among them) keep their values, and a saved file is a fixed point:
// loading it and saving again writes the same bytes.

#include "FuzzCheck.h"
#include "TestLoop.h"
#include "framework/LineList.h"
#include "framework/SafeFile.h"
#include "serial/ProfileFile.h"
#include "serial/StationPorts.h"

#include <algorithm>
#include <cctype>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <utility>
#include <vector>

using fuzzing::require;

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmedText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Section and key names that appear in the text, as candidates to compare; the comparison
// itself goes through ProfileFile, so this need not follow every rule.
std::vector<std::pair<std::string, std::string>> entriesOf(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string section;
    for (const std::string& line : framework::splitLines(text)) {
        const std::string trimmed = trimmedText(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.rfind(']');
            section = trimmedText(trimmed.substr(1, close == std::string::npos ? 0 : close - 1));
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            entries.emplace_back(section, trimmedText(line.substr(0, equals)));
        }
    }
    return entries;
}

// Letters and digits only, so the name means the same to every rule of the format.
std::string plainName(std::string raw) {
    for (char& c : raw)
        c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    return raw.empty() ? std::string("k") : raw;
}

bool isPlainValue(std::string_view value) {
    return value.size() <= 2047 && trimmedText(value) == value &&
           !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
             value.back() == value.front());
}

void checkProfileWrite(const std::string& original, FuzzedDataProvider& in) {
    const std::string section = plainName(in.ConsumeRandomLengthString(12));
    const std::string key = plainName(in.ConsumeRandomLengthString(12));
    std::string value = in.ConsumeRandomLengthString(2100);
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });

    const serial::ProfileFile before = serial::ProfileFile::fromText(original);
    serial::ProfileFile file = before;
    file.write(section, key, value);
    const auto read = file.read(section, key);
    require(read.has_value(), "a written key is missing");
    if (isPlainValue(value))
        require(*read == value, "a written value reads back changed");
    const serial::ProfileFile reread = serial::ProfileFile::fromText(file.text());
    require(reread.read(section, key) == read, "the written text reads differently");
    for (const auto& [otherSection, otherKey] : entriesOf(original)) {
        if (lowered(otherSection) == section && lowered(otherKey) == key)
            continue;
        require(reread.read(otherSection, otherKey) == before.read(otherSection, otherKey),
                "writing one key changed another");
    }
}

bool isPortSection(const std::string& section) {
    const std::string name = lowered(section);
    return name.find("terminal") != std::string::npos || name.find("display") != std::string::npos;
}

void checkPortsLoadAndSave(const std::string& original, const std::string& path) {
    static testing_support::TestLoop loop;
    framework::replaceFileSafely(path, original);
    auto terminal = serial::MakeTerminalPort(loop);
    auto display = serial::MakeDisplayPort(loop);
    try {
        terminal->LoadFromIni(path);
        display->LoadFromIni(path);
        terminal->SaveToIni(path);
        display->SaveToIni(path);
    } catch (const std::exception&) {
        return; // a value the port refuses is told to the operator
    }
    const serial::ProfileFile before = serial::ProfileFile::fromText(original);
    const serial::ProfileFile after = serial::ProfileFile::fromText(framework::readWholeFile(path));
    for (const auto& [section, key] : entriesOf(original)) {
        if (!isPortSection(section))
            require(after.read(section, key) == before.read(section, key),
                    "saving the ports changed another section");
    }

    // A value the format cannot hold as it stands (quotes around it) is read without them once;
    // after that a load and a save change nothing.
    const auto reloadAndSave = [&] {
        auto terminalAgain = serial::MakeTerminalPort(loop);
        auto displayAgain = serial::MakeDisplayPort(loop);
        terminalAgain->LoadFromIni(path);
        displayAgain->LoadFromIni(path);
        terminalAgain->SaveToIni(path);
        displayAgain->SaveToIni(path);
        return std::make_pair(terminalAgain->Settings(), displayAgain->Settings());
    };
    const auto second = reloadAndSave();
    const std::string secondSave = framework::readWholeFile(path);
    require(reloadAndSave() == second, "saved port settings load back changed");
    require(framework::readWholeFile(path) == secondSave, "a saved settings file is not stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFolder folder("fuzz-settings");
    FuzzedDataProvider in(data, size);
    const std::string original = in.ConsumeRandomLengthString(4096);
    checkProfileWrite(original, in);
    checkPortsLoadAndSave(original, (folder.path() / "di300.ini").string());
    return 0;
}
