/*
 * Checks that MemoJournalView turns the text of a QPlainTextEdit into a list of byte-string lines
 * and back, whether the text was typed into the box, set through the view's own calls or loaded
 * from a file. Each case builds a fresh box and view, feeds text in one way, and compares lines(),
 * count() and lastLine() with tables of expected lines. File cases write into a TempDir, load and
 * save through the view, and expect every saved line, the last included, to end in CRLF. The last
 * test checks that onHandEdit fires for direct changes to the box's document and not for the
 * view's own methods.
 */
#include "app/qt/MemoJournalView.h"

#include "TempDir.h"
#include "framework/Exception.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// One line break at the end of the text only ends the last line and adds no empty line after it,
// so "a\nb\n" gives two lines. A lone "\n" still gives one empty line, while an empty box gives
// none.
TEST(MemoJournalViewTest, LinesAsTheOperatorLeftThem) {
    const struct {
        const char* name;
        QString typed; // what the box holds
        std::vector<std::string> lines;
        std::vector<std::string> afterAppend; // appending "new"
    } cases[] = {
        {"empty box", "", {}, {"new"}},
        {"two lines", "a\nb", {"a", "b"}, {"a", "b", "new"}},
        {"final line break", "a\nb\n", {"a", "b"}, {"a", "b", "new"}},
        {"empty line inside", "a\n\nb", {"a", "", "b"}, {"a", "", "b", "new"}},
        {"only a line break", "\n", {""}, {"", "new"}},
    };
    // Every case gets a new box and view, so nothing left by the previous case's append can leak
    // into the next one.
    for (const auto& memoCase : cases) {
        SCOPED_TRACE(memoCase.name);
        QPlainTextEdit memo;
        memo.setPlainText(memoCase.typed);
        app::MemoJournalView view(memo);
        EXPECT_THAT(view.lines(), ElementsAreArray(memoCase.lines));
        EXPECT_EQ(view.count(), static_cast<int>(memoCase.lines.size()));
        // Appending to an empty box gives just "new", not an empty line followed by "new".
        view.appendLine("new");
        EXPECT_THAT(view.lines(), ElementsAreArray(memoCase.afterAppend));
        EXPECT_EQ(view.lastLine(), "new");
    }
}

// On an empty view, replaceLastLine adds the line. Once lines exist, it changes only the last one.
TEST(MemoJournalViewTest, ReplaceLastLineAndIndexBounds) {
    QPlainTextEdit memo;
    app::MemoJournalView view(memo);
    view.replaceLastLine("first");
    EXPECT_THAT(view.lines(), ElementsAre("first"));
    view.appendLine("second");
    view.replaceLastLine("again");
    EXPECT_THAT(view.lines(), ElementsAre("first", "again"));
    EXPECT_THROW(view.line(2), std::out_of_range);
    EXPECT_THROW(view.line(-1), std::out_of_range);
}

// An empty last line is a line like any other: counted, kept and written back, so the two
// journals' line counts cannot drift apart.
TEST(MemoJournalViewTest, AnEmptyLastLineStaysALine) {
    // The same file name is reused by every case; each writeFile replaces what the case before it
    // left.
    testing_support::TempDir dir;
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty line after the last", "A\r\n\r\n", {"A", ""}},
        {"two empty lines", "A\r\n\r\n\r\n", {"A", "", ""}},
        {"only an empty line", "\r\n", {""}},
        {"lone line ends", "A\n\r", {"A", ""}},
    };
    // A lone CR counts as a line end of its own, so "A\n\r" is "A" followed by one empty line,
    // just as "A\r\n\r\n" is.
    for (const auto& fileCase : cases) {
        SCOPED_TRACE(fileCase.name);
        QPlainTextEdit memo;
        app::MemoJournalView view(memo);
        testing_support::writeFile(dir.file("S240315.txt"), fileCase.file);
        view.loadFromFile(dir.file("S240315.txt"));
        EXPECT_THAT(view.lines(), ElementsAreArray(fileCase.lines));
        EXPECT_EQ(view.count(), static_cast<int>(fileCase.lines.size()));
        // Saving puts CRLF after every line, the last included: {"A", ""} is written as
        // "A\r\n\r\n", so loading it again gives the same two lines.
        view.saveToFile(dir.file("S240315.txt"));
        std::string crlf;
        for (const auto& line : fileCase.lines)
            crlf += line + "\r\n";
        EXPECT_EQ(testing_support::readFile(dir.file("S240315.txt")), crlf);
        // The loaded empty last line stays in place, and "B" goes after it rather than replacing
        // it.
        view.appendLine("B");
        auto appended = fileCase.lines;
        appended.push_back("B");
        EXPECT_THAT(view.lines(), ElementsAreArray(appended));
    }

    // The same rule holds through the view's own calls: appendLine("") adds a real line, and
    // replaceLastLine("") empties the last line without removing it.
    QPlainTextEdit memo;
    app::MemoJournalView view(memo);
    view.appendLine("A");
    view.appendLine("");
    EXPECT_THAT(view.lines(), ElementsAre("A", ""));
    view.appendLine("B");
    view.replaceLastLine("");
    EXPECT_THAT(view.lines(), ElementsAre("A", "", ""));
    view.replaceLastLine("C");
    EXPECT_THAT(view.lines(), ElementsAre("A", "", "C"));
}

// Lines are byte strings. Every byte from 1 to 255 except CR and LF must come back unchanged from
// the box and from the saved file.
TEST(MemoJournalViewTest, EveryWindows1250ByteSurvivesTheBoxAndTheFile) {
    testing_support::TempDir dir;
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    const std::vector<std::string> lines{"\x02"
                                         "24:03:15    7\x03",
                                         everyByte, "\xe1rv\xedzt\xfbr\xf5"};

    QPlainTextEdit memo;
    app::MemoJournalView view(memo);
    view.setLines(lines);
    EXPECT_THAT(view.lines(), ElementsAreArray(lines));
    // The box holds the bytes decoded to Unicode, and lines() encodes them back to the same bytes.
    EXPECT_EQ(memo.document()->findBlockByNumber(2).text(), QString("árvíztűrő"));

    // Saving writes the stored bytes as they are, with CRLF after each of the three lines.
    view.saveToFile(dir.file("V240315.txt"));
    EXPECT_EQ(testing_support::readFile(dir.file("V240315.txt")),
              lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");

    // LF, CR and CRLF are all taken as line ends when loading, and any mix of them gives the same
    // three lines.
    testing_support::writeFile(dir.file("S240315.txt"), "a\nb\rc\r\n");
    view.loadFromFile(dir.file("S240315.txt"));
    EXPECT_THAT(view.lines(), ElementsAre("a", "b", "c"));
    // A file that cannot be opened raises framework::FileError, so the caller has to handle the
    // failure.
    EXPECT_THROW(view.loadFromFile(dir.file("missing.txt")), framework::FileError);
}

} // namespace

namespace {

// Only the operator's own edits are told: the view's changes come with records and date
// changes, which the summary follows on its own.
TEST(MemoJournalViewTest, TellsHandEditsButNotItsOwnChanges) {
    // Counts onHandEdit calls. Every one of the view's own changes that follows must leave the
    // count at zero.
    QPlainTextEdit memo;
    app::MemoJournalView view(memo);
    int handEdits = 0;
    view.onHandEdit = [&] { ++handEdits; };
    view.appendLine("a");
    view.appendLine("b");
    view.replaceLastLine("c");
    view.setLines({"x", "y"});
    view.appendLine("");
    view.clear();
    EXPECT_EQ(handEdits, 0);

    // setPlainText may signal more than once, so only "at least one" is required here. The single
    // cursor insertion below must count exactly once.
    memo.setPlainText("typed");
    EXPECT_GT(handEdits, 0);
    handEdits = 0;
    QTextCursor cursor(memo.document());
    cursor.insertText("more ");
    EXPECT_EQ(handEdits, 1);
}

} // namespace
