#include "groove-plan/held_text.hpp"

namespace plan {

held_text::block* held_text::next_block() {
    if (blocks_.size() >= most_blocks_) {
        gave_up_ = true;
        std::vector<block>().swap(blocks_);
        return nullptr;
    }
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(block_output::BLOCK_SIZE), 0});
    return &blocks_.back();
}

void held_text::write_to(block_output::file& out) const {
    for (const block& held : blocks_) block_output::write(out, held.text.get(), held.used);
    if (too_long_) block_output::detail::mark_too_long(out);
}

}  // namespace plan
