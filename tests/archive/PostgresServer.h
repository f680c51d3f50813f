#pragma once

#include <optional>
#include <string>

namespace archive_testing {

// A PostgreSQL server of its own in a temporary folder (Debian's postgresql package): initdb,
// then pg_ctl, listening on a Unix socket in that folder only, with trust for the local user
// "di300". The server refuses to run as root, so under root (CI) it runs as "nobody".
class PostgresServer {
public:
    // Why no server can be started here (the package is not installed), or none.
    static std::optional<std::string> unavailableReason();

    // durable: the server syncs its writes as a real one does (benchmarks); tests run faster
    // without.
    explicit PostgresServer(bool durable = false);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    void start();
    // fast: sessions are ended and the server shuts down cleanly; otherwise it is killed, as
    // by a power cut of the server.
    void stop(bool fast = true);
    bool running() const { return running_; }

    // The libpq connection string of a database on this server.
    std::string connection(const std::string& database = "postgres") const;
    // A new empty database, for one test.
    std::string createDatabase();

    const std::string& folder() const { return folder_; }

private:
    void runAsServerUser(const std::string& command) const;

    std::string binDir_;
    std::string folder_;
    bool durable_;
    bool running_ = false;
    int databases_ = 0;
};

} // namespace archive_testing
