/*
 * Runs a private PostgreSQL server for tests out of a temporary folder. The constructor finds the
 * newest installed server binaries, makes the folder, hands it to "nobody" when running as root,
 * runs initdb and starts the server. Every server command goes through runAsServerUser and run,
 * which throws when the shell command fails. createDatabase numbers fresh databases on this
 * server, and the destructor kills a running server and deletes the folder.
 */
#include "PostgresServer.h"

#include "archive/Connection.h"

#include <cstdlib>
#include <filesystem>
#include <glob.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace archive_testing {

namespace {

// Debian keeps the server programs of each major version under /usr/lib/postgresql/N/bin.
std::string serverBinDir() {
    glob_t found{};
    std::string dir;
    // glob returns sorted matches, so the last one is the lexically greatest version folder, e.g.
    // 16 over 15.
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        dir = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
    globfree(&found);
    return dir;
}

void run(const std::string& command) {
    // std::system gives nonzero both when the shell cannot run and when the command exits with an
    // error.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

std::optional<std::string> PostgresServer::unavailableReason() {
    if (serverBinDir().empty())
        return "no PostgreSQL server here (Debian package postgresql): the archive tests that "
               "need a server are skipped";
    return std::nullopt;
}

PostgresServer::PostgresServer(bool durable) : binDir_(serverBinDir()), durable_(durable) {
    if (binDir_.empty())
        throw std::runtime_error(*unavailableReason());
    std::string pattern = (std::filesystem::temp_directory_path() / "di300-pg-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then names the folder it created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the server");
    folder_ = pattern;
    // Under root, initdb and the server run as nobody, so that user must own the folder.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot give the server's folder to nobody");
    }
    // The trust method lets the "di300" user in without a password; --no-sync skips flushing the
    // new cluster to disk.
    runAsServerUser(binDir_ + "/initdb -D " + folder_ + "/data -U di300 -A trust -E UTF8 " +
                    "--locale=C --no-sync > " + folder_ + "/initdb.log 2>&1");
    start();
}

PostgresServer::~PostgresServer() {
    try {
        // stop(false) is an immediate stop. Exceptions are caught because a destructor must not
        // throw.
        if (running_)
            stop(false);
    } catch (const std::exception&) {
        // The folder goes anyway.
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PostgresServer::runAsServerUser(const std::string& command) const {
    if (geteuid() == 0)
        run("runuser -u nobody -- sh -c '" + command + "'");
    else
        run(command);
}

void PostgresServer::start() {
    // No TCP at all, the socket in the server's own folder.
    const std::string options = "-c listen_addresses= -k " + folder_ + (durable_ ? "" : " -F");
    // -w makes pg_ctl wait, up to 120 seconds, until the server accepts connections, so a
    // connection made after start() returns can succeed.
    runAsServerUser(binDir_ + "/pg_ctl -D " + folder_ + "/data -l " + folder_ +
                    "/server.log -w -t 120 -o \"" + options + "\" start > /dev/null");
    running_ = true;
}

void PostgresServer::stop(bool fast) {
    // fast maps to pg_ctl's "fast" mode and false to "immediate".
    runAsServerUser(binDir_ + "/pg_ctl -D " + folder_ + "/data -w -t 120 -m " +
                    (fast ? "fast" : "immediate") + " stop > /dev/null");
    running_ = false;
}

std::string PostgresServer::connection(const std::string& database) const {
    return "host=" + folder_ + " user=di300 dbname=" + database;
}

std::string PostgresServer::createDatabase() {
    // The counter gives archive_test_1, archive_test_2 and so on, unique for this server instance.
    const std::string name = "archive_test_" + std::to_string(++databases_);
    // CREATE DATABASE is issued from the default "postgres" database.
    archive::Connection admin(connection());
    admin.exec("CREATE DATABASE " + name);
    return name;
}

} // namespace archive_testing
