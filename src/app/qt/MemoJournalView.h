#pragma once

#include "instrument/JournalView.h"

#include <QMetaObject>
#include <functional>

class QPlainTextEdit;

namespace app {

// A journal view over the document of a multi-line text box, which the operator may also
// edit by hand: what the box holds is the journal.
class MemoJournalView : public instrument::JournalView {
public:
    explicit MemoJournalView(QPlainTextEdit& memo);
    ~MemoJournalView() override;
    MemoJournalView(const MemoJournalView&) = delete;
    MemoJournalView& operator=(const MemoJournalView&) = delete;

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

    // The text changed other than through this view: the operator edited the box by hand.
    std::function<void()> onHandEdit;

private:
    QPlainTextEdit& memo_;
    // Set while the view itself changes the box.
    bool changing_ = false;
    QMetaObject::Connection edits_;
};

} // namespace app
