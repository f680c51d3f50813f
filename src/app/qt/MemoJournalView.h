#pragma once

#include "instrument/JournalView.h"

class QPlainTextEdit;

namespace app {

// A journal view over the document of a multi-line text box, which the operator may also
// edit by hand: what the box holds is the journal.
class MemoJournalView : public instrument::JournalView {
public:
    explicit MemoJournalView(QPlainTextEdit& memo);

    int count() const override;
    std::string line(int index) const override;
    void replaceLastLine(const std::string& text) override;
    void appendLine(const std::string& text) override;
    void clear() override;
    void setLines(const std::vector<std::string>& lines) override;
    void loadFromFile(const std::string& path) override;
    void saveToFile(const std::string& path) const override;
    std::string fileBytes() const override;

    std::vector<std::string> lines() const;

private:
    QPlainTextEdit& memo_;
};

} // namespace app
