// Where the circles of two discs of one radius cross, when both centres
// stand equally far from O (two plunges on one centre path): the crossing
// farther from O lies on the bisector of the centres' directions, at
// |c1 + c2| / 2 + sqrt(r^2 - |c2 - c1|^2 / 4) from O. Pure arithmetic: no
// I/O.
#pragma once

#include <algorithm>
#include <cmath>

namespace geometry {

struct discs_crossing {
    bool meet;      // the centres are no more than two radii apart
    double reach;   // the crossing's distance from O, at most limit
    double cosine;  // the bisector's direction
    double sine;
};

// The farther crossing of the discs about (first_x, first_y) and
// (second_x, second_y). Where they do not meet, or their centres are
// opposite about O, only meet is worked out (reach and direction 0).
inline discs_crossing far_crossing_of_discs(double first_x, double first_y, double second_x,
                                            double second_y, double radius, double limit) {
    const double sum_x = first_x + second_x;
    const double sum_y = first_y + second_y;
    const double apart_x = second_x - first_x;
    const double apart_y = second_y - first_y;
    const double twice_along = std::sqrt(sum_x * sum_x + sum_y * sum_y);
    const double room = radius * radius - (apart_x * apart_x + apart_y * apart_y) / 4;
    discs_crossing crossing{room >= 0.0, 0.0, 0.0, 0.0};
    if (!crossing.meet || !(twice_along > 0.0)) return crossing;
    crossing.reach = std::min(twice_along / 2 + std::sqrt(room), limit);
    crossing.cosine = sum_x / twice_along;
    crossing.sine = sum_y / twice_along;
    return crossing;
}

}  // namespace geometry
