// The option rows as the command line's parser sees them: each row's names,
// help and kind of value, and the texts a parse collects by row. The rows
// themselves, their reading and the rules between options live in
// options.cpp, which knows no parser; command_line.cpp registers the rows
// with CLI11.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "groove-plan/options.hpp"

namespace plan {

inline constexpr std::size_t OPTION_ROWS = 57;

// What a parser registers for one row.
struct option_row {
    const char* names;      // "-R,--radius"
    const char* long_name;  // "--radius"
    const char* type_name;  // the value's name in the help (nullptr for a flag)
    const char* words;      // a word's choices, comma separated (nullptr: not a word)
    const char* help;
    bool flag;
    bool pair;  // two numbers (--index X Z)
};

option_row row_of(std::size_t index);

// The texts collected, one per row (a word's starts as its first word),
// what was given and the flags.
struct raw_options {
    std::array<std::string, OPTION_ROWS> texts;
    std::array<bool, OPTION_ROWS> given{};
    std::array<bool, OPTION_ROWS> flags{};
    // A pair's two values (its text holds both, a blank between).
    std::array<std::vector<std::string>, OPTION_ROWS> pairs;
};

// Maps the collected texts onto the options by the rows, then the rules
// between options; a status, the refusal written, when refused.
int map_raw_options(const raw_options& raw, plan_options& options);

}  // namespace plan
