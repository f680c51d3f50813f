/*
 * Parses and runs the archive tool's command line. parseArchiveCommand looks the first word up in
 * kCommands, takes the rest as option-value pairs that the command knows, checks the required
 * options and the values, and on any problem returns a Refuse command carrying the message.
 * runArchiveCommand answers help, version and refusals without a server. Otherwise it opens one
 * Connection to initialise, push or report, and turns any framework::Exception into exit status 1.
 */
#include "archive/cli/ArchiveCommand.h"

#include "archive/ArchiveError.h"
#include "archive/Connection.h"
#include "archive/FolderPush.h"
#include "archive/PeriodCsv.h"
#include "archive/PeriodQuery.h"
#include "archive/Schema.h"
#include "framework/SafeFile.h"

#include <map>

namespace archive {

namespace {

using Action = ArchiveCommand::Action;

// Accepts only "yyyy-mm-dd" with a digit in every digit position, and then only a real calendar
// date: "2024-02-30" passes the shape test but date.ok() rejects it.
std::optional<std::chrono::year_month_day> isoDateOf(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Checking the digits first keeps stoi from throwing on text such as "2024-ab-01".
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const std::chrono::year_month_day date{
        std::chrono::year{std::stoi(text.substr(0, 4))},
        std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
        std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

ArchiveCommand refuse(const std::string& problem) {
    ArchiveCommand command;
    command.action = Action::Refuse;
    command.problem = problem;
    return command;
}

// The options each command takes; the ones in required must be given.
struct CommandShape {
    Action action;
    std::vector<std::string> required;
    std::vector<std::string> optional;
};

const std::map<std::string, CommandShape> kCommands{
    {"init", {Action::Init, {"--db"}, {}}},
    {"push", {Action::Push, {"--data", "--db"}, {}}},
    {"report", {Action::Report, {"--db", "--from", "--to", "--csv"}, {"--station"}}},
};

// An option listed for another command, or for none, is not taken.
bool takes(const CommandShape& shape, const std::string& option) {
    for (const auto* list : {&shape.required, &shape.optional})
        for (const std::string& known : *list)
            if (known == option)
                return true;
    return false;
}

} // namespace

ArchiveCommand parseArchiveCommand(const std::vector<std::string>& args) {
    // With no arguments, the default ArchiveCommand, whose action is Help, is returned.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return {};
    if (args[0] == "--version" || args[0] == "-v") {
        ArchiveCommand command;
        command.action = Action::Version;
        return command;
    }
    const auto found = kCommands.find(args[0]);
    if (found == kCommands.end())
        return refuse("ismeretlen parancs: " + args[0]);
    const CommandShape& shape = found->second;

    std::map<std::string, std::string> options;
    // Arguments are read in pairs: each odd position must be a known option and the next its
    // value, so "push --db" alone is refused for lacking a value. A repeated option keeps its last
    // value.
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (!takes(shape, args[i]))
            return refuse("a(z) " + args[0] + " parancs nem ismeri: " + args[i]);
        if (i + 1 >= args.size())
            return refuse("a(z) " + args[i] + " kapcsolóhoz érték kell");
        options[args[i]] = args[i + 1];
    }
    for (const std::string& option : shape.required)
        if (!options.contains(option))
            return refuse("a(z) " + args[0] + " parancshoz meg kell adni: " + option);

    ArchiveCommand command;
    command.action = shape.action;
    // Every command's required list holds --db, so the key exists here; an empty value is refused
    // separately.
    command.connection = options["--db"];
    if (command.connection.empty())
        return refuse("a --db értéke nem lehet üres");
    if (options.contains("--data")) {
        command.programDir = options["--data"];
        if (command.programDir.empty())
            return refuse("a --data értéke nem lehet üres");
        // pushFolder appends names directly to the directory, so a separator is added:
        // "stations/a" becomes "stations/a/".
        if (command.programDir.back() != '/')
            command.programDir += '/';
    }
    if (shape.action == Action::Report) {
        const auto from = isoDateOf(options["--from"]);
        const auto to = isoDateOf(options["--to"]);
        if (!from || !to)
            return refuse("a dátumot ÉÉÉÉ-HH-NN alakban kell megadni (például 2024-12-13)");
        // Compared as day counts; from equal to to is allowed and gives a one-day report.
        if (std::chrono::sys_days{*to} < std::chrono::sys_days{*from})
            return refuse("a --to dátuma nem lehet korábbi a --from dátumánál");
        command.from = *from;
        command.to = *to;
        command.csvPath = options["--csv"];
        if (options.contains("--station"))
            command.station = options["--station"];
    }
    return command;
}

std::string archiveHelpText() {
    return "Használat:\n"
           "  di300-archive init --db KAPCSOLAT\n"
           "  di300-archive push --data PROGRAMMAPPA --db KAPCSOLAT\n"
           "  di300-archive report --db KAPCSOLAT --from ÉÉÉÉ-HH-NN --to ÉÉÉÉ-HH-NN\n"
           "                       [--station GYÁRISZÁM] --csv FÁJL\n"
           "\n"
           "A TAMLOR UF-300 állomások üzemi archívuma (PostgreSQL).\n"
           "  init    létrehozza az archívum tábláit (ha már megvannak, nem változtat rajtuk)\n"
           "  push    elküldi a programmappa DATA/Myymmdd.txt napi fájljai közül azokat, amelyek\n"
           "          még nincsenek az archívumban, vagy azóta megváltoztak\n"
           "  report  az időszak táblázata állomásonként és naponként, CSV-fájlba (UTF-8,\n"
           "          pontosvessző, tizedesvessző)\n"
           "\n"
           "KAPCSOLAT: libpq kapcsolati szöveg, például \"host=archiv dbname=di300 user=di300\"\n"
           "vagy \"postgresql://di300@archiv/di300\".\n"
           "Kilépési kód: 0 kész, 1 hiba (a kiszolgáló nem érhető el, egy nap nem küldhető,\n"
           "a fájl nem írható), 2 hibás parancssor.\n";
}

int runArchiveCommand(const ArchiveCommand& command, std::ostream& out, std::ostream& err) {
    // Help, Version and Refuse are answered before any connection is tried; only Refuse exits with
    // 2.
    switch (command.action) {
    case Action::Help:
        out << archiveHelpText();
        return 0;
    case Action::Version:
        // STATION_VERSION_TEXT must expand to a string literal so it joins the two around it.
        out << "di300-archive " STATION_VERSION_TEXT "\n";
        return 0;
    case Action::Refuse:
        err << "di300-archive: " << command.problem
            << "\nA használat leírása: di300-archive --help\n";
        return 2;
    default:
        break;
    }
    try {
        Connection connection(command.connection);
        if (command.action == Action::Init) {
            createSchema(connection);
            out << "Az archívum táblái készen állnak.\n";
            return 0;
        }
        if (command.action == Action::Push) {
            const FolderPushOutcome outcome = pushFolder(connection, command.programDir);
            out << "Elküldött nap: " << outcome.sent << ", változatlan: " << outcome.unchanged
                << ", hibás: " << outcome.failures.size() << "\n";
            for (const std::string& failure : outcome.failures)
                err << "di300-archive: " << failure << "\n";
            // The failed days were already counted and printed; any failure makes the status 1,
            // even though the other days were sent.
            return outcome.failures.empty() ? 0 : 1;
        }
        // Only Report remains at this point.
        const std::vector<ArchivedDay> days =
            readPeriod(connection, command.from, command.to, command.station);
        // The CSV is built fully in memory before the file is replaced, so a failed query never
        // reaches the file.
        framework::replaceFileSafely(command.csvPath, periodCsv(days));
        out << "Az időszak táblázata (" << days.size() << " nap) elkészült: " << command.csvPath
            << "\n";
        return 0;
    } catch (const framework::Exception& error) {
        err << "di300-archive: " << error.what() << "\n";
        return 1;
    }
}

} // namespace archive
