// What the geometry's tests share: angles in degrees, and random numbers
// from a fixed seed for the random plans.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace geometry_test {

inline constexpr double PI = 3.14159265358979323846;
inline double radians(double degrees) { return degrees * PI / 180; }
inline double degrees(double radians) { return radians * 180 / PI; }

// Uniform numbers in 0..1 from a fixed seed.
class random_unit {
public:
    explicit random_unit(std::uint64_t seed) : engine_(seed) {}
    double operator()() { return unit_(engine_); }
    // A groove or form radius from 0.2 to 2.2 and a tool radius of share
    // from low to low + spread of it.
    double radius() { return 0.2 + 2 * (*this)(); }
    double share(double low, double spread) { return low + spread * (*this)(); }

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

// The largest of reach(cosine, sine) over points + 1 directions evenly
// spaced from low_deg to high_deg.
template <typename Reach>
double scanned_reach(Reach&& reach, double low_deg, double high_deg, int points) {
    double farthest = -1.0;
    for (int point = 0; point <= points; ++point) {
        const double angle = radians(low_deg + (high_deg - low_deg) * point / points);
        farthest = std::max(farthest, reach(std::cos(angle), std::sin(angle)));
    }
    return farthest;
}

// The farthest of points + 1 distances evenly spaced from 0 to limit along
// (cosine, sine) whose point inside(x, y) holds, or -1.
template <typename Inside>
double marched_reach(Inside&& inside, double limit, double cosine, double sine, int points) {
    double farthest = -1.0;
    for (int point = 0; point <= points; ++point) {
        const double along = limit * point / points;
        if (inside(along * cosine, along * sine)) farthest = along;
    }
    return farthest;
}

// A reach worked out against a march of spacing step that found marched:
// no nearer than the march, and within a step beyond it.
inline void expect_within_a_step(double reach, double marched, double step) {
    EXPECT_GE(reach, marched - 1e-12);
    EXPECT_LE(reach, marched + step + 1e-12);
}

// A reach within a sector against a scan of its directions that found
// scanned: where some direction meets the piece beyond O, none reaches
// farther, and the scan comes within tolerance of it.
inline void expect_farthest_of_scan(double within, double scanned, double tolerance) {
    if (!(scanned >= 0.0)) return;
    EXPECT_GE(within, scanned - 1e-12);
    EXPECT_NEAR(within, scanned, tolerance);
}

}  // namespace geometry_test
