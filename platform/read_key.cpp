// The key question's one entry: the terminal or the input stream, decided
// here so that no caller needs to know which it has.
#include "platform/terminal.hpp"

namespace platform {

int read_key(const byte_source& stream) {
    return input_is_terminal() ? read_terminal_key() : decode_stream_key(stream);
}

}  // namespace platform
