#include "groove-plan/held_text.hpp"

#include <algorithm>
#include <cstring>

namespace plan {

held_text::block* held_text::next_block() {
    if (blocks_.size() >= most_blocks_) {
        gave_up_ = true;
        std::vector<block>().swap(blocks_);
        return nullptr;
    }
    // Left unset (the text is written before it is read), as make_unique_for_overwrite
    // would, which not every standard library has yet.
    blocks_.push_back({std::unique_ptr<char[]>(new char[block_output::BLOCK_SIZE]), 0});
    return &blocks_.back();
}

void held_text::write(const char* bytes, std::size_t length) {
    if (passed_to_ != nullptr) {
        block_output::write(*passed_to_, bytes, length);
        return;
    }
    while (length > 0 && !gave_up_) {
        if (blocks_.empty() || blocks_.back().used == block_output::BLOCK_SIZE) {
            if (next_block() == nullptr) return;
        }
        block& last = blocks_.back();
        const std::size_t part = std::min(length, block_output::BLOCK_SIZE - last.used);
        std::memcpy(last.text.get() + last.used, bytes, part);
        last.used += part;
        bytes += part;
        length -= part;
    }
}

void held_text::write_to(block_output::file& out) const {
    for (const block& held : blocks_) block_output::write(out, held.text.get(), held.used);
    if (too_long_) block_output::detail::mark_too_long(out);
}

}  // namespace plan
