/*
 * Strips PARMRK marks from tty bytes with a three-state machine whose state_ survives between
 * decode calls, so a mark cut by a read boundary finishes on the next call. Ordinary bytes go to
 * input.data; \377 \0 \0 adds ceBreak and evBreak; \377 \0 c adds c or the replacement and sets
 * the flag takeMarkedErrors reads.
 */
#include "serial/MarkedInput.h"

#include <utility>

namespace serial {

void MarkedInput::decode(const char* bytes, std::size_t count, DeviceInput& input) {
    for (std::size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        switch (state_) {
        case State::Plain:
            if (c == '\377')
                state_ = State::Escape;
            else
                input.data += c;
            break;
        case State::Escape:
            if (c == '\0') {
                state_ = State::Error;
            } else {
                input.data += '\377';
                // Anything but a second \377 is no mark: keep it too.
                if (c != '\377')
                    input.data += c;
                state_ = State::Plain;
            }
            break;
        case State::Error:
            state_ = State::Plain;
            if (c == '\0') {
                input.errors.insert(ceBreak);
                input.events.insert(evBreak);
            } else {
                markedErrors_ = true;
                input.data += replace_ ? replaceChar_ : c;
            }
            break;
        }
    }
}

bool MarkedInput::takeMarkedErrors() {
    // Reads and clears the flag in one step.
    return std::exchange(markedErrors_, false);
}

} // namespace serial
