/*
 * Drives the real main window against pseudo-terminals on the fixture's loop and clock, opens the
 * traffic window from the menu, and checks what it lists while a carcass is weighed on the display
 * line and graded on the terminal line. Each test opens the traffic window before clicking
 * btn_Open, so the first exchanges are already captured. gradeCarcass returns only once the memo
 * shows the graded number, so later assertions see settled lines. Lines are matched by substring
 * through anyLine, never whole, because each begins with a time stamp.
 */
#include "app/qt/TrafficWindow.h"

#include "ReportingFixture.h"
#include "app/qt/MainWindow.h"
#include "framework/ErrorReport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gmock/gmock.h>

using namespace app_test;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// The traffic view on the real window while a carcass is weighed and graded over
// pseudo-terminals, on the test's loop and clock.
class TrafficWindowTest : public ReportingStationFixture {
protected:
    // The layout and ini file are written into dir() before the window is built, because the
    // window receives dir() among its services; the loop serves as two of those services and also
    // supplies the clock.
    void SetUp() override {
        ReportingStationFixture::SetUp();
        layOut();
        writeIni();
        window = std::make_unique<app::Tfrm_DI300>(
            app::StationServices{loop, loop, loop.clock(), sleeper, person, guard, dir()});
    }
    // The window is destroyed first, so it is gone before the fixture's own teardown runs.
    void TearDown() override {
        window.reset();
        ReportingStationFixture::TearDown();
    }

    // Uses EXPECT_NE rather than ASSERT_NE because gtest's ASSERT macros need a void function;
    // each test asserts on the returned pointer itself.
    app::TrafficWindow* openTraffic() {
        window->mnu_Forgalom->trigger();
        auto* traffic = window->findChild<app::TrafficWindow*>();
        EXPECT_NE(traffic, nullptr);
        return traffic;
    }
    // Types keys on the display line and waits until the pending weight leaves "00000", then sends
    // ENQ and a framed record carrying number right-aligned in five columns. It returns once the
    // memo has more blocks than grading had records and shows that field. Example: number 7 gives
    // "    7", so the record reads "24:03:15    7 14:07:00 ...".
    void gradeCarcass(const std::string& keys, int number) {
        displayPty.writeMaster(keys);
        ASSERT_TRUE(
            loop.runUntil([&] { return window->station().fields().PendingWeight != "00000"; }));
        const std::size_t before = grading.count();
        std::string field = std::to_string(number);
        field.insert(0, 5 - field.size(), ' ');
        terminalPty.writeMaster("\x05");
        terminalPty.writeMaster("\x02"
                                "24:03:15" +
                                field + " 14:07:00  12.3 01 45.6 02 58.1 1\x03");
        ASSERT_TRUE(loop.runUntil([&] {
            return window->Memo->document()->blockCount() > static_cast<int>(before) &&
                   window->Memo->toPlainText().contains(QString::fromStdString(field));
        }));
    }
    // True when any line contains part anywhere in it, so a check need not know the time stamp
    // that opens every line.
    static bool anyLine(const QStringList& lines, const QString& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(part); });
    }

    std::unique_ptr<app::Tfrm_DI300> window;
};

// Checks direction labels and named control characters on both lines for one graded carcass, and
// that the window is shown without being modal.
TEST_F(TrafficWindowTest, ShowsBothLinesLiveWhileACarcassIsGraded) {
    app::TrafficWindow* traffic = openTraffic();
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(traffic->isVisible());
    EXPECT_FALSE(traffic->isModal());

    window->btn_Open->click();
    gradeCarcass("95.5\r", 7);
    const QStringList lines = traffic->lines();

    // Time to the millisecond, line, direction, bytes with their control characters named.
    EXPECT_TRUE(anyLine(lines, "Kijelző ki  ESC[")) << lines.join('\n').toStdString();
    EXPECT_TRUE(anyLine(lines, "Kijelző be  ")) << lines.join('\n').toStdString();
    EXPECT_TRUE(anyLine(lines, "<CR>"));
    EXPECT_TRUE(anyLine(lines, "UF-300  be  <ENQ>"));
    EXPECT_TRUE(anyLine(lines, "UF-300  ki  <ACK>"));
    EXPECT_TRUE(anyLine(lines, "<STX>24:03:15    7 14:07:00"));
    EXPECT_TRUE(anyLine(lines, "<ETX>"));
    // Every line, without exception, must start with HH:MM:SS.mmm followed by two spaces.
    for (const QString& line : lines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    EXPECT_TRUE(errors.empty());
}

// After Clear, Pause keeps new traffic out of lines() until resumed, and saveTo writes the lines
// joined by newlines with a final newline. A failed save is reported once through errors, naming
// the path. A closed window records nothing, and reopening it gives back the same object.
TEST_F(TrafficWindowTest, PauseHoldsLinesClearEmptiesSaveWritesAndClosedCostsNothing) {
    app::TrafficWindow* traffic = openTraffic();
    ASSERT_NE(traffic, nullptr);
    window->btn_Open->click();
    ASSERT_FALSE(traffic->lines().isEmpty()) << "the first screen painted on opening";

    traffic->btn_Clear->click();
    EXPECT_TRUE(traffic->lines().isEmpty());

    traffic->btn_Pause->click();
    EXPECT_TRUE(traffic->isPaused());
    gradeCarcass("80\r", 3);
    EXPECT_TRUE(traffic->lines().isEmpty()) << "held while paused";
    traffic->btn_Pause->click();
    EXPECT_FALSE(traffic->isPaused());
    // The grading of carcass 3, held back during the pause, appears once Pause is clicked again.
    EXPECT_TRUE(anyLine(traffic->lines(), "<STX>24:03:15    3"));

    const std::string saved = dir() + "forgalom.txt";
    traffic->saveTo(QString::fromStdString(saved));
    const std::string text = testing_support::readFile(saved);
    EXPECT_EQ(text, traffic->lines().join('\n').toStdString() + "\n");
    EXPECT_THAT(text, HasSubstr("<STX>24:03:15    3"));
    traffic->saveTo(QString::fromStdString(dir() + "no-such-folder/forgalom.txt"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("no-such-folder/forgalom.txt"));

    // Closed, it hears nothing; opened again, it goes on where it was.
    traffic->close();
    // Clearing after close removes anything received before it, so an empty list after carcass 4
    // shows that the closed window added nothing.
    traffic->btn_Clear->click();
    gradeCarcass("81\r", 4);
    EXPECT_TRUE(traffic->lines().isEmpty());
    // Reopening returns the same TrafficWindow; carcass 4 never shows, while carcass 5, sent after
    // reopening, does.
    EXPECT_EQ(openTraffic(), traffic);
    gradeCarcass("82\r", 5);
    EXPECT_TRUE(anyLine(traffic->lines(), "<STX>24:03:15    5"));
    EXPECT_FALSE(anyLine(traffic->lines(), "<STX>24:03:15    4"));
}

// The station's own word in the stream: a graded carcass that came with no weight waiting.
TEST_F(TrafficWindowTest, ADroppedCarcassIsANoteAmongTheBytes) {
    // The record comes with no ENQ and no weight typed first, so nothing is pending for it. The
    // test waits for any line with "!!", then checks the whole note for sequence number 9.
    app::TrafficWindow* traffic = openTraffic();
    ASSERT_NE(traffic, nullptr);
    window->btn_Open->click();
    terminalPty.writeMaster("\x02"
                            "24:03:15    9 14:07:00  12.3 01 45.6 02 58.1 1\x03");
    ASSERT_TRUE(loop.runUntil([&] { return anyLine(traffic->lines(), "!!"); }));
    EXPECT_TRUE(
        anyLine(traffic->lines(), "UF-300  !!  14:07  Súly nélkül érkezett minősítés (sorszám: 9)"))
        << traffic->lines().join('\n').toStdString();
    EXPECT_TRUE(errors.empty());
}

// Each 100-second advance lets unanswered polls and the cursor blink produce lines, repeated
// kMaxLines/100 times, and the bytes the station wrote are drained from both masters each round.
TEST_F(TrafficWindowTest, KeepsTheLastTenThousandLines) {
    app::TrafficWindow* traffic = openTraffic();
    ASSERT_NE(traffic, nullptr);
    window->btn_Open->click();
    traffic->btn_Clear->click();
    // Polls with nobody answering, and the display's cursor blinking: lines every second.
    for (int seconds = 0; seconds < app::TrafficWindow::kMaxLines; seconds += 100) {
        loop.advance(std::chrono::seconds(100));
        terminalPty.drainMaster(std::chrono::milliseconds(0));
        displayPty.drainMaster(std::chrono::milliseconds(0));
    }
    const QStringList lines = traffic->lines();
    // The list stops at exactly kMaxLines, and the last five lines still hold a recent poll, so
    // the oldest lines are the ones dropped.
    EXPECT_EQ(lines.size(), app::TrafficWindow::kMaxLines);
    EXPECT_TRUE(anyLine(lines.mid(lines.size() - 5), "UF-300  ki  <ENQ>"));
}

} // namespace
