#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace archive {

// The rows a command returned, as text (NULL as no value).
class Result {
public:
    explicit Result(pg_result* result);
    ~Result();
    Result(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    // A number column; a NULL reads as 0.
    double number(int row, int column) const;
    long long integer(int row, int column) const;

private:
    pg_result* result_;
};

using Parameters = std::vector<std::optional<std::string>>;

// One connection to the archive's PostgreSQL server through libpq. Every failure is an
// ArchiveError, marked unreachable when the server could not be reached or the connection
// broke. One thread uses a connection at a time; cancel() alone may come from another.
class Connection {
public:
    // A libpq connection string ("host=... dbname=..." or a postgresql:// URI). Unless it says
    // otherwise, connecting gives up after 10 s and a silent network is noticed within about
    // a minute, so no call waits for ever on a server that went away.
    explicit Connection(const std::string& connectionString);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(const std::string& sql, const Parameters& parameters = {});
    // COPY ... FROM STDIN with the data in COPY's text format.
    void copyIn(const std::string& copyCommand, std::string_view data);
    // Asks the server to give up the command running now; any thread, any time.
    void cancel();

private:
    [[noreturn]] void fail(const std::string& what, pg_result* result);
    Result checked(pg_result* result, const std::string& what);

    pg_conn* connection_;
    std::mutex cancelMutex_;
    pg_cancel* cancel_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

} // namespace archive
