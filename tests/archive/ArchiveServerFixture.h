#pragma once

#include "PostgresServer.h"
#include "TempDir.h"
#include "archive/Connection.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace archive_testing {

// One server for every test of the program (starting one takes seconds), running; none where
// PostgreSQL is not installed.
inline PostgresServer* sharedServer() {
    static std::unique_ptr<PostgresServer> server =
        PostgresServer::unavailableReason() ? nullptr : std::make_unique<PostgresServer>();
    if (server && !server->running())
        server->start();
    return server.get();
}

// Each test gets a database of its own and a program directory with DATA/ and a [Site] section.
class ArchiveServerTest : public testing::Test {
public:
    void SetUp() override {
        if (const auto reason = PostgresServer::unavailableReason())
            GTEST_SKIP() << *reason;
        server_ = sharedServer();
        connectionString = server_->connection(server_->createDatabase());
        std::filesystem::create_directories(station.file("DATA"));
        testing_support::writeFile(station.file("di300.ini"),
                                   "[Site]\r\nHoldingCode=1234561\r\nSerialNumber=A1-234\r\n"
                                   "PermitNumber=042\r\n");
    }

    PostgresServer& server() { return *server_; }
    std::unique_ptr<archive::Connection> connect() {
        return std::make_unique<archive::Connection>(connectionString);
    }
    long long count(const std::string& sql) { return connect()->exec(sql).integer(0, 0); }

    testing_support::TempDir station;
    std::string connectionString;

private:
    PostgresServer* server_ = nullptr;
};

} // namespace archive_testing
