// Width padding around a converted value.
#pragma once

#include <cstddef>

#include "conio/conversion.hpp"
#include "conio/format_sink.hpp"

namespace conio::detail {

template <typename Body>
void put_padded(format_sink& sink, const conversion_spec& spec, const char* prefix,
                std::size_t prefix_length, std::size_t body_length, bool zero_fill,
                const Body& put_body) {
    const std::size_t length = prefix_length + body_length;
    const std::size_t width = static_cast<std::size_t>(spec.width);
    const std::size_t pad = width > length ? width - length : 0;
    const bool left = (spec.flags & FLAG_LEFT) != 0;
    const bool zeros = !left && zero_fill && (spec.flags & FLAG_ZERO) != 0;
    if (!left && !zeros) sink.fill(' ', pad);
    sink.write(prefix, prefix_length);
    if (zeros) sink.fill('0', pad);
    put_body();
    if (left) sink.fill(' ', pad);
}

}  // namespace conio::detail
