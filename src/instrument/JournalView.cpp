#include "instrument/JournalView.h"

#include "framework/LineList.h"

namespace instrument {

void JournalView::setLines(const std::vector<std::string>& lines) {
    clear();
    for (const auto& line : lines)
        appendLine(line);
}

void MemoryJournalView::replaceLastLine(const std::string& text) {
    if (lines.empty())
        lines.push_back(text);
    else
        lines.back() = text;
}

void MemoryJournalView::loadFromFile(const std::string& path) {
    lines = framework::loadLines(path);
}

void MemoryJournalView::saveToFile(const std::string& path) const {
    framework::saveLines(path, lines);
}

} // namespace instrument
