#pragma once

#include "serial/PortBackend.h"

#include <cstddef>

namespace serial {

// Takes the error marks of a tty in PARMRK mode out of the received bytes: "\377\0\0" is a
// break, "\377\0c" a character c received with a parity or framing error, "\377\377" a
// received \377. A mark split across two reads is completed by the next one.
class MarkedInput {
public:
    // A character with an error is replaced by replaceChar when replace is set.
    void setReplacement(bool replace, char replaceChar) {
        replace_ = replace;
        replaceChar_ = replaceChar;
    }
    void decode(const char* bytes, std::size_t count, DeviceInput& input);
    // Whether characters with errors came since the last call.
    bool takeMarkedErrors();
    // Forgets a mark begun in discarded input.
    void reset() { state_ = State::Plain; }

private:
    enum class State { Plain, Escape, Error };
    State state_ = State::Plain;
    bool markedErrors_ = false;
    bool replace_ = false;
    char replaceChar_ = 0;
};

} // namespace serial
