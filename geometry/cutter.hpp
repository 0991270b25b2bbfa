// A cutter is its outline, seen from the side with its tip down: discs of
// one radius and the flat of its bottom between them. A round nose is one
// disc at its middle; a flat grooving insert two corner discs flat_half
// either side of its middle and the flat between their lowest points.
// Plunged straight down from above, a cutter clears each of its discs, the
// band of its flat down to its bottom and the band of its whole width
// above its discs' centres; every reach below is that region's, worked out
// from its pieces (disc_chord.hpp, band_reach.hpp). Another shape of tip
// is pieces more here. Frame as in ridges.hpp: lateral x from the groove's
// centre line, depth down from O. Pure arithmetic: no I/O.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/angles.hpp"
#include "geometry/band_reach.hpp"
#include "geometry/disc_chord.hpp"

namespace geometry {

struct cutter {
    double corner_radius;    // each disc's: the nose's radius, or a corner's
    double flat_half = 0.0;  // half the flat between the discs' centres (none: one disc)

    bool has_flat() const { return flat_half > 0.0; }
    std::uint32_t disc_count() const { return has_flat() ? 2 : 1; }
    // Disc index's centre beside the cutter's middle: -f, then +f.
    double disc_offset(std::uint32_t index) const { return index == 0 ? -flat_half : flat_half; }
    double half_width() const { return corner_radius + flat_half; }

    // The farthest distance from O along (cosine, sine), at most limit,
    // that a plunge of the cutter cleared with its middle at middle_x and
    // its tip tip_depth below O; -1 when it cleared nothing there.
    double plunge_reach(double middle_x, double tip_depth, double limit, double cosine,
                        double sine) const {
        const double centre_depth = tip_depth - corner_radius;
        double farthest = -1.0;
        for (std::uint32_t index = 0; index < disc_count(); ++index) {
            farthest = std::max(farthest, disc_reach(middle_x + disc_offset(index), centre_depth,
                                                     corner_radius, limit, cosine, sine));
        }
        if (has_flat()) {
            farthest =
                std::max(farthest, band_reach(limit, middle_x, flat_half, tip_depth, cosine, sine));
        }
        return std::max(farthest,
                        band_reach(limit, middle_x, half_width(), centre_depth, cosine, sine));
    }

    // The same reach within the directions low_deg..high_deg (from 0 to
    // 180): each piece's farthest point there.
    double plunge_reach_within(double middle_x, double tip_depth, double limit, double low_deg,
                               double high_deg) const {
        const double centre_depth = tip_depth - corner_radius;
        double farthest = -1.0;
        for (std::uint32_t index = 0; index < disc_count(); ++index) {
            farthest =
                std::max(farthest, disc_reach_within(middle_x + disc_offset(index), centre_depth,
                                                     corner_radius, limit, low_deg, high_deg));
        }
        if (has_flat()) {
            farthest = std::max(farthest, band_reach_within(limit, middle_x, flat_half, tip_depth,
                                                            low_deg, high_deg));
        }
        return std::max(farthest, band_reach_within(limit, middle_x, half_width(), centre_depth,
                                                    low_deg, high_deg));
    }

    // Where a flank ends when the leading disc's centre runs on a circle of
    // radius path about O: the contact angle at which both discs touch the
    // arc, acos(f / path) (90 for one disc; 0 when the cutter is as wide
    // as the path allows).
    double flank_end_deg(double path) const {
        if (!has_flat()) return 90.0;
        if (!(path > flat_half)) return 0.0;
        return std::acos(flat_half / path) / RADIANS_PER_DEGREE;
    }

    // How far the middle's lateral place runs over a flank on that path:
    // path - f, and none when the flat is as wide.
    double flank_lateral_span(double path) const { return std::max(path - flat_half, 0.0); }
};

}  // namespace geometry
