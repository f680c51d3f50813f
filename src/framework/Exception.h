#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// Base of every failure the station reports; the message is UTF-8 text for the operator.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A file that cannot be created, opened, read or written; the message names the path and the
// system's reason.
class FileError : public Exception {
public:
    using Exception::Exception;
};

} // namespace framework
