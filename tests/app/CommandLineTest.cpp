/*
 * Tests parseCommandLine, which turns the arguments into an action (Run, ShowVersion, ShowHelp or
 * Refuse) and a problem text that is empty unless it refuses. It also tests the version, help,
 * refusal and no-display texts. The table tests print the arguments with PrintToString, so a
 * failing row names itself.
 */
#include "app/CommandLine.h"

#include <gmock/gmock.h>

using Action = app::CommandLineRequest::Action;
using testing::HasSubstr;

namespace {

TEST(CommandLineTest, OwnOptionsToolkitOptionsAndRefusals) {
    // An empty problem means accepted. The rows show that an unknown option refuses even after
    // --help, that a toolkit option's value is used up (so 1234abcd is not taken as an argument),
    // and that -platform with no value is refused.
    const struct {
        std::vector<std::string> args;
        Action action;
        const char* problem;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"--version"}, Action::ShowVersion, ""},
        {{"-v"}, Action::ShowVersion, ""},
        {{"--help"}, Action::ShowHelp, ""},
        {{"-h"}, Action::ShowHelp, ""},
        // The window system's own options stay usable, with their value in either form.
        {{"-platform", "offscreen"}, Action::Run, ""},
        {{"--platform", "xcb"}, Action::Run, ""},
        {{"-style=fusion", "-reverse"}, Action::Run, ""},
        {{"-session", "1234abcd"}, Action::Run, ""},
        {{"-platform", "offscreen", "--version"}, Action::ShowVersion, ""},
        {{"--bogus"}, Action::Refuse, "ismeretlen kapcsoló: --bogus"},
        {{"-x"}, Action::Refuse, "ismeretlen kapcsoló: -x"},
        {{"--help", "--bogus"}, Action::Refuse, "ismeretlen kapcsoló: --bogus"},
        {{"-reverse=yes"}, Action::Refuse, "ismeretlen kapcsoló: -reverse=yes"},
        {{"-platform"}, Action::Refuse, "a(z) -platform kapcsolóhoz érték kell"},
        {{"station.ini"}, Action::Refuse, "a program nem vár argumentumot: station.ini"},
    };
    for (const auto& c : cases) {
        const app::CommandLineRequest request = app::parseCommandLine(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(request.action, c.action) << shown;
        EXPECT_EQ(request.problem, c.problem) << shown;
    }
}

// Every option Qt documents for its applications, in each form: the ones Qt reads run, the ones
// it would leave unread (and then start without) are refused.
TEST(CommandLineTest, ToolkitOptionsOnlyInTheFormsQtReads) {
    // A value after a space is accepted for every option that takes one. The joined =value form
    // runs only for -style, -stylesheet and -qmljsdebugger. Plain flags refuse =yes, and -sync and
    // a bare -style are refused.
    const struct {
        std::vector<std::string> args;
        bool runs;
    } cases[] = {
        {{"-platform", "offscreen"}, true},
        {{"--platform", "offscreen"}, true},
        {{"-platform=offscreen"}, false},
        {{"--platform=offscreen"}, false},
        {{"-platformpluginpath", "/opt/plugins"}, true},
        {{"-platformpluginpath=/opt/plugins"}, false},
        {{"-platformtheme", "gtk3"}, true},
        {{"-platformtheme=gtk3"}, false},
        {{"-plugin", "evdevtouch"}, true},
        {{"-plugin=evdevtouch"}, false},
        {{"-display", ":1"}, true},
        {{"--display", ":1"}, true},
        {{"-display=:1"}, false},
        {{"-session", "abc"}, true},
        {{"-session=abc"}, false},
        {{"-name", "station"}, true},
        {{"-name=station"}, false},
        {{"-visual", "33"}, true},
        {{"-visual=33"}, false},
        {{"-qwindowgeometry", "800x600"}, true},
        {{"-qwindowgeometry=800x600"}, false},
        {{"-geometry", "800x600"}, true},
        {{"-geometry=800x600"}, false},
        {{"-qwindowtitle", "Line 2"}, true},
        {{"-qwindowtitle=Line 2"}, false},
        {{"-title", "Line 2"}, true},
        {{"-title=Line 2"}, false},
        {{"-qwindowicon", "/tmp/i.png"}, true},
        {{"-qwindowicon=/tmp/i.png"}, false},
        {{"-icon", "/tmp/i.png"}, true},
        {{"-icon=/tmp/i.png"}, false},
        {{"-style", "fusion"}, true},
        {{"-style=fusion"}, true},
        {{"--style=fusion"}, true},
        {{"-stylesheet", "/tmp/a.qss"}, true},
        {{"-stylesheet=/tmp/a.qss"}, true},
        {{"-qmljsdebugger=port:1234"}, true},
        {{"-reverse"}, true},
        {{"--reverse"}, true},
        {{"-reverse=yes"}, false},
        {{"-nograb"}, true},
        {{"-dograb"}, true},
        {{"-widgetcount"}, true},
        // Documented once, no longer read by Qt 6.
        {{"-sync"}, false},
        {{"-style"}, false},
    };
    for (const auto& c : cases) {
        const app::CommandLineRequest request = app::parseCommandLine(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(request.action, c.runs ? Action::Run : Action::Refuse) << shown;
        // The problem is empty exactly when the row runs, so every refusal carries a text.
        EXPECT_EQ(request.problem.empty(), c.runs) << shown;
    }
}

TEST(CommandLineTest, JoinedValueIsRefusedWithTheFormQtReads) {
    // A joined form that Qt would not read is refused with a hint that gives the space-separated
    // form.
    EXPECT_EQ(app::parseCommandLine({"--platform=offscreen"}).problem,
              "ismeretlen kapcsoló: --platform=offscreen (az értéket szóközzel kell "
              "elválasztani: --platform offscreen)");
}

TEST(CommandLineTest, TextsNameTheProgramTheVariableAndTheFolder) {
    // The program name, a space, the version and a newline.
    EXPECT_EQ(app::versionLine("1.0"), "di300 1.0\n");
    // The help must name the variable, the version option and the data folder it was given.
    const std::string help = app::helpText("/home/op/.local/share/di300/");
    EXPECT_THAT(help, HasSubstr("DI300_APPDIR"));
    EXPECT_THAT(help, HasSubstr("--version"));
    EXPECT_THAT(help, HasSubstr("/home/op/.local/share/di300/"));
    EXPECT_THAT(app::refusalText("ismeretlen kapcsoló: -x"),
                HasSubstr("di300: ismeretlen kapcsoló: -x\n"));
}

TEST(CommandLineTest, NoDisplayTextSaysHowToRunAndWhatQtSaid) {
    // Each line Qt reported is repeated, indented by two spaces, beside an xvfb-run command that
    // gives a virtual screen.
    const std::string text = app::noDisplayText({"qt.qpa.xcb: could not connect to display :7"});
    EXPECT_THAT(text, HasSubstr("nem található grafikus kijelző"));
    EXPECT_THAT(text, HasSubstr("xvfb-run -a -s \"-screen 0 1600x900x24\" di300\n"));
    EXPECT_THAT(text, HasSubstr("  qt.qpa.xcb: could not connect to display :7\n"));
}

} // namespace
