#pragma once

#include <string>
#include <vector>

namespace instrument {

// The working copy of one daily journal: the window's memo implements it with its document,
// tests use MemoryJournalView. Lines are Windows-1250 bytes.
class JournalView {
public:
    virtual ~JournalView() = default;

    // Number of lines; an empty last line after the final line break does not count.
    virtual int count() const = 0;
    virtual std::string line(int index) const = 0;
    std::string lastLine() const { return line(count() - 1); }
    virtual void replaceLastLine(const std::string& text) = 0;
    virtual void appendLine(const std::string& text) = 0;
    virtual void clear() = 0;
    // Replaces the whole content by these lines.
    virtual void setLines(const std::vector<std::string>& lines);
    // Replaces the content by the file's lines (CR LF, CR or LF end a line); FileError.
    virtual void loadFromFile(const std::string& path) = 0;
    // Creates or safely replaces the file with the lines, each followed by CR LF; FileError.
    virtual void saveToFile(const std::string& path) const = 0;
    // What saveToFile writes: the lines, each followed by CR LF.
    virtual std::string fileBytes() const;
};

// A journal view held in memory.
class MemoryJournalView : public JournalView {
public:
    int count() const override { return static_cast<int>(lines.size()); }
    std::string line(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
    void replaceLastLine(const std::string& text) override;
    void appendLine(const std::string& text) override { lines.push_back(text); }
    void clear() override { lines.clear(); }
    void setLines(const std::vector<std::string>& newLines) override { lines = newLines; }
    void loadFromFile(const std::string& path) override;
    void saveToFile(const std::string& path) const override;

    std::vector<std::string> lines;
};

} // namespace instrument
