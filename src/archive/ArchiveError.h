#pragma once

#include "framework/Exception.h"

#include <string>

namespace archive {

// A failure of the plant archive; the message is UTF-8 text for people. When the server could
// not be reached or the connection broke, the day was not sent and waits for the next try;
// otherwise the server or the archive refused it (a broken day file, a schema it cannot use).
class ArchiveError : public framework::Exception {
public:
    ArchiveError(const std::string& message, bool unreachable)
        : framework::Exception(message), unreachable_(unreachable) {}

    bool unreachable() const { return unreachable_; }

private:
    bool unreachable_;
};

} // namespace archive
