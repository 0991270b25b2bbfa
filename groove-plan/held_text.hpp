// Text formatted now and written out later: the G-code's cutting blocks,
// which its header (stating the cycle time they add up to) comes before.
// Held in blocks of the output's size, each formatted into in place.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "block_output/block_output.hpp"

namespace plan {

class held_text {
public:
    // Appends one formatted text, as block_output::print does.
    template <typename Format, typename... Args>
    void print(const Format& format, const Args&... args) {
        if (!blocks_.empty()) {
            block& last = blocks_.back();
            const std::size_t room = block_output::BLOCK_SIZE - last.used;
            const std::size_t length = block_output::detail::format_into(
                last.text.get() + last.used, room, format, args...);
            if (length < room) {
                last.used += length;
                return;
            }
        }
        block& next = next_block();
        const std::size_t length = block_output::detail::format_into(
            next.text.get(), block_output::BLOCK_SIZE, format, args...);
        // A text longer than a whole block: never for the blocks held here;
        // the output is marked failed when they are written.
        if (length >= block_output::BLOCK_SIZE) {
            too_long_ = true;
            return;
        }
        next.used = length;
    }

    // Writes everything held to `out` in order.
    void write_to(block_output::file& out) const;

private:
    struct block {
        std::unique_ptr<char[]> text;
        std::size_t used;
    };
    block& next_block();

    std::vector<block> blocks_;
    bool too_long_ = false;
};

}  // namespace plan
