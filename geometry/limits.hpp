// The limits both programs keep, each defined once, with the text their
// messages show it by (written from the same token, so the two agree).
#pragma once

#include <cstdint>

#define GROOVE_LIMIT_TEXT_OF(token) #token
#define GROOVE_LIMIT_TEXT(token) GROOVE_LIMIT_TEXT_OF(token)

// Sizes from here on could overflow the square of the path radius.
#define GROOVE_SIZE_LIMIT 1E154
// The most rows a table, and the most stops (or chords) a plan, may have.
#define GROOVE_MAX_ROWS 1000000

#define GROOVE_SIZE_LIMIT_TEXT GROOVE_LIMIT_TEXT(GROOVE_SIZE_LIMIT)  // "1E154"
#define GROOVE_MAX_ROWS_TEXT GROOVE_LIMIT_TEXT(GROOVE_MAX_ROWS)      // "1000000"

namespace geometry {

inline constexpr double SIZE_LIMIT = GROOVE_SIZE_LIMIT;
inline constexpr std::uint32_t MAX_ROWS = GROOVE_MAX_ROWS;

}  // namespace geometry
