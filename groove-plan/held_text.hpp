// Text formatted now and written out later: the G-code's cutting blocks,
// which its header (stating the cycle time they add up to) comes before.
// Held in blocks of the output's size, each formatted into in place, up to
// a bound; past it nothing more is held (the caller formats the text again
// straight into the output). Or, made for an output, it passes every text
// straight on to it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "block_output/block_output.hpp"

namespace plan {

// The most text held: 64 MiB, a program of about three million plunges.
inline constexpr std::size_t MOST_HELD_BYTES = std::size_t{1} << 26;

class held_text {
public:
    explicit held_text(std::size_t most_bytes = MOST_HELD_BYTES)
        : most_blocks_(blocks_for(most_bytes)) {}
    explicit held_text(block_output::file& out) : most_blocks_(0), passed_to_(&out) {}

    // Appends one formatted text, as block_output::print does.
    template <typename... Args>
    void print(conio::format_text<Args...> format, const Args&... args) {
        print_with(format, args...);
    }
    template <typename Format, typename... Args>
    requires block_output::detail::compiled<Format, Args...>
    void print(const Format& format, const Args&... args) { print_with(format, args...); }

    // Appends exact bytes.
    void write(const char* bytes, std::size_t length);

    // Every text printed is held (none went past the bound).
    bool whole() const { return !gave_up_; }

    // Writes everything held to `out` in order.
    void write_to(block_output::file& out) const;

private:
    // Appends one formatted text, either way print is given its format.
    template <typename Format, typename... Args>
    void print_with(const Format& format, const Args&... args) {
        if (passed_to_ != nullptr) {
            block_output::print(*passed_to_, format, args...);
            return;
        }
        if (gave_up_) return;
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
        block* next = next_block();
        if (next == nullptr) return;
        const std::size_t length = block_output::detail::format_into(
            next->text.get(), block_output::BLOCK_SIZE, format, args...);
        // A text longer than a whole block: never for the blocks held here;
        // the output is marked failed when they are written.
        if (length >= block_output::BLOCK_SIZE) {
            too_long_ = true;
            return;
        }
        next->used = length;
    }

    struct block {
        std::unique_ptr<char[]> text;
        std::size_t used;
    };
    static std::size_t blocks_for(std::size_t bytes) {
        return (bytes + block_output::BLOCK_SIZE - 1) / block_output::BLOCK_SIZE;
    }
    // A new block, or none past the bound (what was held is let go).
    block* next_block();

    std::vector<block> blocks_;
    std::size_t most_blocks_;
    block_output::file* passed_to_ = nullptr;
    bool gave_up_ = false;
    bool too_long_ = false;
};

}  // namespace plan
