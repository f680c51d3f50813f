/*
 * Turns the program's arguments into a request and builds the texts printed for the version, the
 * help, a refused command line and a missing display. parseCommandLine walks the arguments once:
 * help and version set the action, the window system's own options are stepped over together with
 * their values, and anything else ends the walk at once with a Refuse that carries the message.
 * The text builders only join strings.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

// The window system's options as Qt reads them (a leading "--" counts as "-"). Most take their
// value as the next argument only: Qt leaves "-platform=xcb" on the command line unread and
// then starts without it, so that form is refused here rather than silently ignored.
constexpr std::array<std::string_view, 14> kToolkitOptionsWithValueAfter = {"-platform",
                                                                            "-platformpluginpath",
                                                                            "-platformtheme",
                                                                            "-plugin",
                                                                            "-display",
                                                                            "-session",
                                                                            "-name",
                                                                            "-visual",
                                                                            "-title",
                                                                            "-icon",
                                                                            "-qwindowgeometry",
                                                                            "-qwindowtitle",
                                                                            "-qwindowicon",
                                                                            "-geometry"};
// These Qt also reads as "-style=fusion".
constexpr std::array<std::string_view, 3> kToolkitOptionsWithValueEitherForm = {
    "-style", "-stylesheet", "-qmljsdebugger"};
// Options without a value; "-reverse=1" matches none of the lists and is refused as unknown.
constexpr std::array<std::string_view, 4> kToolkitFlags = {"-reverse", "-nograb", "-dograb",
                                                           "-widgetcount"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& options, std::string_view option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

} // namespace

// A later help or version overrides an earlier one ("--help --version" gives ShowVersion), but any
// refused argument wins over both, since it returns at once.
CommandLineRequest parseCommandLine(const std::vector<std::string>& args) {
    using Action = CommandLineRequest::Action;
    CommandLineRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version" || arg == "-v") {
            request.action = Action::ShowVersion;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            request.action = Action::ShowHelp;
            continue;
        }
        // Strips one dash, so "--platform=xcb" is looked up as "-platform" with name "-platform"
        // and joined true.
        std::string_view toolkit = arg;
        if (toolkit.starts_with("--"))
            toolkit.remove_prefix(1);
        const auto equals = toolkit.find('=');
        const bool joined = equals != std::string_view::npos;
        const std::string_view name = toolkit.substr(0, equals);
        if (contains(kToolkitFlags, name) && !joined)
            continue;
        if (contains(kToolkitOptionsWithValueEitherForm, name) && joined)
            continue;
        // The suggestion is cut from the original argument, so "--platform=xcb" suggests
        // "--platform xcb", keeping both dashes.
        if (contains(kToolkitOptionsWithValueAfter, name) && joined)
            return {Action::Refuse,
                    "ismeretlen kapcsoló: " + arg + " (az értéket szóközzel kell elválasztani: " +
                        arg.substr(0, arg.find('=')) + " " + arg.substr(arg.find('=') + 1) + ")"};
        // Reached only in the separate form, where the next argument is the value; "-style fusion"
        // skips both.
        if (contains(kToolkitOptionsWithValueAfter, name) ||
            contains(kToolkitOptionsWithValueEitherForm, name)) {
            // Skipping the value without looking at it means a value such as "--help" is not read
            // as the help option.
            if (i + 1 < args.size()) {
                ++i;
                continue;
            }
            // The option is the last argument, so there is no value to take.
            return {Action::Refuse, "a(z) " + arg + " kapcsolóhoz érték kell"};
        }
        // Also catches "-" and "--" alone, which match none of the lists.
        if (arg.starts_with("-"))
            return {Action::Refuse, "ismeretlen kapcsoló: " + arg};
        // The program takes no positional arguments at all.
        return {Action::Refuse, "a program nem vár argumentumot: " + arg};
    }
    return request;
}

std::string versionLine(const std::string& versionText) {
    return "di300 " + versionText + "\n";
}

// The data folder's description is passed in by the caller and printed indented as the help's last
// line.
std::string helpText(const std::string& dataFolderDescription) {
    return "Használat: di300 [--help] [--version]\n"
           "\n"
           "TAMLOR UF-300 adatgyűjtő: a vágósor minősítő állomása. Az UltraFOM-300 minősítő\n"
           "műszer és a mérlegkijelző soros vonalán gyűjti a hasított testek adatait, napi\n"
           "naplókba írja, és a Feldolgozás gombra elkészíti a napi adatfájlt.\n"
           "\n"
           "Kapcsolók:\n"
           "  -h, --help     ez a súgó\n"
           "  -v, --version  a program neve és verziója\n"
           "\n"
           "Környezeti változók:\n"
           "  DI300_APPDIR       az adatmappa helye (ha meg van adva, ez érvényes)\n"
           "  QT_LOGGING_RULES   a naplózás bekapcsolása, pl. \"di300.*.info=true\"\n"
           "\n"
           "Adatmappa (di300.ini, seuropk.txt, TERM/, DATA/):\n"
           "  " +
           dataFolderDescription + "\n";
}

// The second line points the user to the help option.
std::string refusalText(const std::string& problem) {
    return "di300: " + problem + "\nA használat leírása: di300 --help\n";
}

std::string noDisplayText(const std::vector<std::string>& windowSystemLines) {
    std::string text = "di300: nem található grafikus kijelző, amelyen az állomás ablakai "
                       "megjelenhetnének.\n"
                       "Indítsa asztali munkamenetből (a menüből), vagy virtuális kijelzőn:\n"
                       "  xvfb-run -a -s \"-screen 0 1600x900x24\" di300\n";
    // The heading appears only when there are window system lines to show, each indented by two
    // spaces below it.
    if (!windowSystemLines.empty())
        text += "A grafikus rendszer üzenete:\n";
    for (const std::string& line : windowSystemLines)
        text += "  " + line + "\n";
    return text;
}

} // namespace app
