#include "app/CommandLine.h"

#include <gmock/gmock.h>

using Action = app::CommandLineRequest::Action;
using testing::HasSubstr;

namespace {

TEST(CommandLineTest, OwnOptionsToolkitOptionsAndRefusals) {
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

TEST(CommandLineTest, TextsNameTheProgramTheVariableAndTheFolder) {
    EXPECT_EQ(app::versionLine("1.0"), "di300 1.0\n");
    const std::string help = app::helpText("/home/op/.local/share/di300/");
    EXPECT_THAT(help, HasSubstr("DI300_APPDIR"));
    EXPECT_THAT(help, HasSubstr("--version"));
    EXPECT_THAT(help, HasSubstr("/home/op/.local/share/di300/"));
    EXPECT_THAT(app::refusalText("ismeretlen kapcsoló: -x"),
                HasSubstr("di300: ismeretlen kapcsoló: -x\n"));
}

} // namespace
