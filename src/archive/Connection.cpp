/*
 * Wraps libpq. Connection opens the link with fixed timeouts and UTF-8, runs commands through
 * checked, and streams COPY data. checked turns any failed status into an ArchiveError through
 * fail, and fail decides "unreachable" from the connection status or the SQLSTATE. Result owns a
 * pg_result and reads its cells as text. Transaction sends BEGIN and rolls back in its destructor
 * unless commit ran. cancel_ sits behind cancelMutex_ because cancel may run on another thread
 * while the destructor frees it.
 */
#include "archive/Connection.h"

#include "archive/ArchiveError.h"

#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>

namespace archive {

namespace {

// SQLSTATE classes and codes that mean the server is gone or going, not that it refused.
bool isConnectionLoss(const char* sqlState) {
    if (!sqlState)
        return false;
    const std::string_view state = sqlState;
    // Class 08 is PostgreSQL's connection exceptions; 57P01 to 57P03 are the server shutting down,
    // crashing or not yet accepting connections.
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

std::string trimmed(const char* text) {
    std::string message = text ? text : "";
    // libpq messages end with a newline; stripping it keeps each error on one line of the window.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Installed as the notice processor so server notices are dropped, instead of libpq's default of
// printing them to stderr.
void ignoreNotice(void*, const char*) {}

} // namespace

Result::Result(pg_result* result) : result_(result) {}

Result::~Result() {
    // PQclear does nothing on a null pointer, so a moved-from Result destructs harmlessly.
    PQclear(result_);
}

Result::Result(Result&& other) noexcept : result_(other.result_) {
    other.result_ = nullptr;
}

int Result::rows() const {
    return PQntuples(result_);
}

bool Result::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string Result::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

double Result::number(int row, int column) const {
    if (isNull(row, column))
        return 0;
    // The server writes numbers without locale, as strtod in the "C" locale reads them.
    return std::strtod(PQgetvalue(result_, row, column), nullptr);
}

long long Result::integer(int row, int column) const {
    long long value = 0;
    const char* text = PQgetvalue(result_, row, column);
    // from_chars leaves value at 0 when it reads nothing, so a NULL cell, whose text is empty,
    // also reads as 0.
    std::from_chars(text, text + PQgetlength(result_, row, column), value);
    return value;
}

Connection::Connection(const std::string& connectionString) {
    // The string's own settings override the defaults before it; the encoding after it is ours
    // to fix, since every text is sent and read as UTF-8.
    const char* keywords[] = {"connect_timeout",  "keepalives_idle",  "keepalives_interval",
                              "keepalives_count", "tcp_user_timeout", "application_name",
                              "dbname",           "client_encoding",  nullptr};
    // With expand_dbname set to 1, the dbname entry is parsed as the whole connection string. The
    // keepalives notice a silent peer after 20 + 3 × 10 = 50 s, and tcp_user_timeout gives up
    // unacknowledged data after 60000 ms.
    const char* values[] = {"10",   "20",   "10", "3", "60000", "di300", connectionString.c_str(),
                            "UTF8", nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    // libpq returns a connection object even when connecting fails. Its message is copied before
    // PQfinish frees it.
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string message = trimmed(PQerrorMessage(connection_));
        PQfinish(connection_);
        throw ArchiveError("Az archívum kiszolgálója nem érhető el: " + message, true);
    }
    PQsetNoticeProcessor(connection_, ignoreNotice, nullptr);
    // The cancel object is taken once, so cancel() never touches connection_ from another thread.
    cancel_ = PQgetCancel(connection_);
}

Connection::~Connection() {
    {
        const std::lock_guard lock(cancelMutex_);
        // Freed under the lock, so a concurrent cancel() sees either a valid object or null.
        PQfreeCancel(cancel_);
        cancel_ = nullptr;
    }
    PQfinish(connection_);
}

void Connection::cancel() {
    const std::lock_guard lock(cancelMutex_);
    if (!cancel_)
        return;
    char error[256];
    // The outcome of PQcancel is not acted on; whether the command stops shows up as its own
    // result on the using thread.
    PQcancel(cancel_, error, sizeof error);
}

void Connection::fail(const std::string& what, pg_result* result) {
    const char* sqlState = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A connection in a bad state counts as lost even when the SQLSTATE would read as a refusal.
    const bool lost = PQstatus(connection_) != CONNECTION_OK || isConnectionLoss(sqlState);
    // One line: the server's message and its detail, without the "ERROR:" and context lines.
    std::string message =
        trimmed(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    const std::string detail =
        trimmed(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL) : nullptr);
    if (!detail.empty())
        message += " (" + detail + ")";
    if (message.empty())
        message = trimmed(PQerrorMessage(connection_));
    // fail owns result and clears it before throwing, so a failed command never leaks its result.
    PQclear(result);
    throw ArchiveError((lost ? "Megszakadt a kapcsolat az archívum kiszolgálójával (" + what + "): "
                             : "Az archívum nem fogadta el (" + what + "): ") +
                           message,
                       lost);
}

Result Connection::checked(pg_result* result, const std::string& what) {
    // A null result, which libpq gives when it could not even send, counts as a fatal error.
    // PGRES_COPY_IN is accepted so that the start of copyIn's COPY passes.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
        fail(what, result);
    return Result(result);
}

Result Connection::exec(const std::string& sql, const Parameters& parameters) {
    std::vector<const char*> values;
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    // Parameters go as text, and an empty optional becomes SQL NULL. The label is the first word
    // of the SQL, such as "INSERT" or "DELETE".
    return checked(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                values.data(), nullptr, nullptr, 0),
                   sql.substr(0, sql.find(' ')));
}

void Connection::copyIn(const std::string& copyCommand, std::string_view data) {
    checked(PQexec(connection_, copyCommand.c_str()), "COPY");
    // Chunks keep libpq's buffer small; the server streams them into the table.
    constexpr std::size_t kChunk = 1 << 20;
    // With 1 MiB chunks, 2.5 MiB of data takes three PQputCopyData calls. Any return other than 1
    // fails the COPY.
    for (std::size_t at = 0; at < data.size(); at += kChunk) {
        const std::string_view chunk = data.substr(at, kChunk);
        if (PQputCopyData(connection_, chunk.data(), static_cast<int>(chunk.size())) != 1)
            fail("COPY", nullptr);
    }
    if (PQputCopyEnd(connection_, nullptr) != 1)
        fail("COPY", nullptr);
    // The COPY's own result, then the end of the command.
    while (pg_result* result = PQgetResult(connection_))
        checked(result, "COPY");
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.exec("BEGIN");
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const ArchiveError&) {
        // A broken connection has no transaction left to roll back.
    }
}

void Transaction::commit() {
    // open_ is cleared before COMMIT, so a failed COMMIT does not make the destructor send
    // ROLLBACK over a broken link.
    open_ = false;
    connection_.exec("COMMIT");
}

} // namespace archive
