#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

// The window system's own options; Qt takes them (and their value) off the command line.
constexpr std::array<std::string_view, 13> kToolkitOptionsWithValue = {
    "-platform",     "-platformpluginpath", "-platformtheme", "-plugin", "-display",
    "-style",        "-stylesheet",         "-session",       "-name",   "-qwindowgeometry",
    "-qwindowtitle", "-qwindowicon",        "-geometry"};
constexpr std::array<std::string_view, 4> kToolkitFlags = {"-reverse", "-nograb", "-dograb",
                                                           "-sync"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& options, std::string_view option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

} // namespace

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
        // Qt reads its options with one dash or two, and "-style=fusion" as well as
        // "-style fusion".
        std::string_view toolkit = arg;
        if (toolkit.starts_with("--"))
            toolkit.remove_prefix(1);
        const auto equals = toolkit.find('=');
        const std::string_view name = toolkit.substr(0, equals);
        if (contains(kToolkitFlags, name) && equals == std::string_view::npos)
            continue;
        if (contains(kToolkitOptionsWithValue, name)) {
            if (equals != std::string_view::npos)
                continue;
            if (i + 1 < args.size()) {
                ++i;
                continue;
            }
            return {Action::Refuse, "a(z) " + arg + " kapcsolóhoz érték kell"};
        }
        if (arg.starts_with("-"))
            return {Action::Refuse, "ismeretlen kapcsoló: " + arg};
        return {Action::Refuse, "a program nem vár argumentumot: " + arg};
    }
    return request;
}

std::string versionLine(const std::string& versionText) {
    return "di300 " + versionText + "\n";
}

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

std::string refusalText(const std::string& problem) {
    return "di300: " + problem + "\nA használat leírása: di300 --help\n";
}

} // namespace app
