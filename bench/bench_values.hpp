// The value sets of the benchmarks, from a fixed seed.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace bench {

// Large enough that the branch predictor cannot learn the values' digits:
// with a set of a few thousand the same conversion times at less than half.
inline constexpr std::size_t SET_SIZE = 200000;

enum class value_set { unit, thousand, log_range };

inline const char* set_name(value_set set) {
    switch (set) {
        case value_set::unit: return "[0,1)";
        case value_set::thousand: return "[-1000,1000)";
        default: return "1e-10..1e15";
    }
}

inline const std::vector<double>& values(value_set set) {
    static const std::array<std::vector<double>, 3> sets = [] {
        std::mt19937_64 random(20261222);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::uniform_real_distribution<double> thousand(-1000.0, 1000.0);
        std::uniform_real_distribution<double> exponent(-10.0, 15.0);
        std::array<std::vector<double>, 3> made;
        for (std::size_t i = 0; i < SET_SIZE; ++i) {
            made[0].push_back(unit(random));
            made[1].push_back(thousand(random));
            made[2].push_back(std::pow(10.0, exponent(random)));
        }
        return made;
    }();
    return sets[static_cast<int>(set)];
}

// Set by any benchmark whose output differs from the exact reference.
inline bool& mismatch_seen() {
    static bool seen = false;
    return seen;
}

}  // namespace bench
