// A G-code comment: its text formatted, then every character a control may
// misread left out, in parentheses, on a line of its own. Only upper case
// letters, digits, blanks and . , + - / are kept: ";" is the end of a
// block to Fanuc-family software and DNC links, ":" a program number in
// ISO code, "(" and ")" would end the comment early, and lower case is
// not read alike by every control.
#pragma once

#include <cstddef>

#include "conio/conio.hpp"

namespace plan {

// Room for the longest comment formatted: a line of the program is at
// most 256 characters.
inline constexpr std::size_t MOST_COMMENT_TEXT = 512;

struct comment_line {
    char text[MOST_COMMENT_TEXT + 3];  // "(", the kept characters, ")\n"
    std::size_t length;
};

// Whether a comment keeps the character.
bool kept_in_comment(char character);

// The comment's line of a text already formatted.
comment_line comment_of_text(const char* text);

// The comment's line of a format and its values.
template <typename... Args>
comment_line comment_of(conio::format_text<Args...> format, const Args&... args) {
    char text[MOST_COMMENT_TEXT];
    conio::format(text, sizeof text, format, args...);
    return comment_of_text(text);
}

}  // namespace plan
