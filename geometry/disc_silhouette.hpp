// A disc seen from O: its silhouette (the line from O that touches its
// circle) and where its circle crosses an upright line. Points are (x, y)
// in the groove's frame (lateral x, depth y) or any other. Pure
// arithmetic: no I/O.
#pragma once

#include <cmath>

namespace geometry {

struct disc_point {
    bool found;
    double x;
    double y;
};

// The direction of the silhouette reached turning from the centre's
// direction toward +y of +x (counter-clockwise in the (x, y) frame): the
// centre turned by asin(r / |c|), so a vector as long as the centre's
// (the tangent point lies sqrt(|c|^2 - r^2) along it). Not found when O
// lies within the disc.
inline disc_point disc_silhouette(double x, double y, double radius) {
    const double distance = std::sqrt(x * x + y * y);
    if (!(distance > radius)) return {false, 0.0, 0.0};
    const double along = std::sqrt((distance - radius) * (distance + radius));
    return {true, (x * along - y * radius) / distance, (y * along + x * radius) / distance};
}

// Where the circle about (x, y) crosses the upright line at lateral side:
// y -/+ sqrt(r^2 - (side - x)^2).
struct upright_crossings {
    bool meet;
    double low;  // the smaller y
    double high;
};

inline upright_crossings circle_crosses_upright(double x, double y, double radius, double side) {
    const double off = side - x;
    const double room = radius * radius - off * off;
    if (room < 0.0) return {false, 0.0, 0.0};
    const double half = std::sqrt(room);
    return {true, y - half, y + half};
}

}  // namespace geometry
