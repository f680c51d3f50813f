/*
 * Gives the journal view its shared defaults: setLines rebuilds the content through clear and
 * appendLine, and fileBytes joins every line with CR LF. The in-memory view keeps its lines in a
 * vector.
 */
#include "instrument/JournalView.h"

#include "framework/LineList.h"

namespace instrument {

void JournalView::setLines(const std::vector<std::string>& lines) {
    clear();
    for (const auto& line : lines)
        appendLine(line);
}

std::string JournalView::fileBytes() const {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        lines.push_back(line(i));
    return framework::joinLinesCrLf(lines);
}

// On an empty view the text becomes the only line, so this call does not fail for want of a last
// line.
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
