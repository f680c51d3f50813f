// The simulator's window on the offscreen platform, with the test as the station on both lines.
#include "devicesim/qt/SimulatorWindow.h"

#include "StationSide.h"
#include "devicesim/DeviceSimulator.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace devicesim;
using devicesim_test::StationSide;

namespace {

class Window : public testing::Test {
protected:
    // Showing the window lets focus settle on a widget and lets the window's socket notifiers run
    // once events are processed.
    void SetUp() override { window.show(); }

    // Looks a button up by its object name; a missing one fails the test and comes back as null.
    QPushButton* button(const char* name) {
        auto* found = window.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Lets the window's socket notifiers run until the simulator has taken `count` bytes.
    bool waitForTerminalBytes(std::size_t count) {
        return QTest::qWaitFor([&] { return simulator.terminalBytesReceived() >= count; }, 5000);
    }

    // The window holds the simulator declared before it, and the two station ends open the
    // simulator's device paths.
    DeviceSimulator simulator{SimulatorSettings{}};
    SimulatorWindow window{simulator};
    StationSide display{simulator.displayPath()};
    StationSide terminal{simulator.terminalPath()};
};

TEST_F(Window, KeypadButtonsSendTheirKeys) {
    // Six clicks give six bytes: the point button sends "." and Enter a carriage return.
    for (const char* name : {"key_9", "key_5", "key_point", "key_5", "key_D", "key_Enter"})
        QTest::mouseClick(button(name), Qt::LeftButton);
    EXPECT_EQ(display.read(6), "95.5D\r");
}

TEST_F(Window, TheComputersKeyboardWorksTheKeypad) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* bytes;
    } keys[] = {
        {Qt::Key_7, Qt::NoModifier, "7"},          {Qt::Key_0, Qt::KeypadModifier, "0"},
        {Qt::Key_Period, Qt::NoModifier, "."},     {Qt::Key_Comma, Qt::NoModifier, "."},
        {Qt::Key_D, Qt::NoModifier, "D"},          {Qt::Key_D, Qt::ShiftModifier, "D"},
        {Qt::Key_Backspace, Qt::NoModifier, "D"},  {Qt::Key_Return, Qt::NoModifier, "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r"}, {Qt::Key_X, Qt::NoModifier, ""},
        {Qt::Key_Minus, Qt::NoModifier, ""},
    };
    // Typed where the focus rests when the window opens, so no edit field swallows the keys.
    QWidget* focused = window.focusWidget();
    ASSERT_NE(focused, nullptr);
    // Each key is checked alone by draining the display for 50 ms. The comma also types a point,
    // Backspace sends "D", and keys the keypad lacks, such as X and minus, send nothing.
    for (const auto& key : keys) {
        QTest::keyClick(focused, key.key, key.modifiers);
        EXPECT_EQ(display.drain(std::chrono::milliseconds(50)), key.bytes) << key.key;
    }
}

TEST_F(Window, AGradedCarcassAnswersTheStationsPoll) {
    QTest::mouseClick(button("gradeNext"), Qt::LeftButton);
    terminal.write("\x05");
    // The simulator takes the poll only through the window's socket notifier, so the event loop
    // must run before the reply can be drained.
    ASSERT_TRUE(waitForTerminalBytes(1));
    const std::string frame = terminal.drain();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frameCharacters(frame).substr(9, 5), "    1");
    // Two acknowledge bytes bring the simulator's received count to three, after which the carcass
    // counts as delivered.
    terminal.write("\x06\x06");
    ASSERT_TRUE(waitForTerminalBytes(3));
    EXPECT_EQ(simulator.instrument().delivered(), 1u);
}

TEST_F(Window, TheScreenFollowsTheStation) {
    display.write("\x1b[2J\x1b[HVAG.SORSZAM:  00042");
    // The station's screen text reaches the simulator's display model only as events are
    // processed, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return simulator.display().contains("00042"); }, 5000));
    EXPECT_FALSE(window.grab().isNull()) << "the glass paints what the terminal holds";
}

TEST_F(Window, ARefusedActionIsLoggedInTheWindow) {
    // With nothing graded yet, repeating is refused, and the refusal is written to the window's
    // log view.
    QTest::mouseClick(button("repeatLast"), Qt::LeftButton);
    const auto* log = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains("nothing to repeat"));
}

} // namespace
