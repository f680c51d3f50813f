#include "app/qt/MemoJournalView.h"

#include "framework/LineList.h"
#include "framework/qt/QtText.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

namespace app {

MemoJournalView::MemoJournalView(QPlainTextEdit& memo) : memo_(memo) {
    // A day's journal can run to thousands of lines; an undo history of them is of no use.
    memo_.setUndoRedoEnabled(false);
    edits_ = QObject::connect(memo_.document(), &QTextDocument::contentsChange, &memo_,
                              [this](int, int removed, int added) {
                                  if (!changing_ && (removed > 0 || added > 0) && onHandEdit)
                                      onHandEdit();
                              });
}

MemoJournalView::~MemoJournalView() {
    QObject::disconnect(edits_);
}

int MemoJournalView::count() const {
    const QTextDocument* document = memo_.document();
    int blocks = document->blockCount();
    if (document->lastBlock().text().isEmpty())
        --blocks; // the empty line after the final line break, or the empty box
    return blocks;
}

std::string MemoJournalView::line(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return framework::cp1250FromQString(memo_.document()->findBlockByNumber(index).text());
}

void MemoJournalView::replaceLastLine(const std::string& text) {
    const QScopedValueRollback byView(changing_, true);
    if (count() == 0) {
        appendLine(text);
        return;
    }
    const QTextBlock last = memo_.document()->findBlockByNumber(count() - 1);
    QTextCursor cursor(last);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(framework::qStringFromCp1250(text));
    if (text.empty() && last == memo_.document()->lastBlock())
        cursor.insertBlock(); // an empty last line is kept as a line of its own
}

void MemoJournalView::appendLine(const std::string& text) {
    const QScopedValueRollback byView(changing_, true);
    const QString shown = framework::qStringFromCp1250(text);
    QTextDocument* document = memo_.document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // An empty last line (after a final line break, or an empty box) takes the new line.
    if (!document->lastBlock().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(shown);
    if (shown.isEmpty())
        cursor.insertBlock(); // an empty last line is kept as a line of its own
    memo_.verticalScrollBar()->setValue(memo_.verticalScrollBar()->maximum());
}

void MemoJournalView::clear() {
    const QScopedValueRollback byView(changing_, true);
    memo_.clear();
}

void MemoJournalView::setLines(const std::vector<std::string>& lines) {
    const QScopedValueRollback byView(changing_, true);
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        shown << framework::qStringFromCp1250(line);
    QString text = shown.join(QLatin1Char('\n'));
    // The box drops an empty line after the final line break from its count: an empty last
    // line of the journal needs that break after it to stay a line.
    if (!lines.empty() && lines.back().empty())
        text += QLatin1Char('\n');
    memo_.setPlainText(text);
}

void MemoJournalView::loadFromFile(const std::string& path) {
    setLines(framework::loadLines(path));
}

void MemoJournalView::saveToFile(const std::string& path) const {
    framework::saveLines(path, lines());
}

std::string MemoJournalView::fileBytes() const {
    return framework::joinLinesCrLf(lines());
}

std::vector<std::string> MemoJournalView::lines() const {
    std::vector<std::string> all;
    const int total = count();
    all.reserve(static_cast<std::size_t>(total));
    QTextBlock block = memo_.document()->firstBlock();
    for (int i = 0; i < total; ++i, block = block.next())
        all.push_back(framework::cp1250FromQString(block.text()));
    return all;
}

} // namespace app
