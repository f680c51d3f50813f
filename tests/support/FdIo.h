#pragma once

#include <chrono>
#include <string>

namespace testing_support {

// Plain byte transfers on a non-blocking descriptor, for tests that play one end of a line.

// Writes every byte, waiting for room when the line is full; throws on a write error.
void writeAllTo(int fd, const std::string& bytes);
// Reads until `count` bytes came or the limit passed; returns what came.
std::string readFrom(int fd, std::size_t count, std::chrono::milliseconds limit);
// Everything that arrives until the line stays quiet for `quiet`.
std::string drainFrom(int fd, std::chrono::milliseconds quiet);

} // namespace testing_support
