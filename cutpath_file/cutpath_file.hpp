// The groove table file (CUTPATH.OUT): its texts and its writer, shared by
// the groove dialogue and by groove-plan's cutpath format so that the file
// exists once. The writer formats through conio and hands each finished
// line to the caller's print, which owns the file.
#pragma once

#include "conio/compiled_format.hpp"
#include "geometry/cutpath.hpp"

namespace cutpath_file {

// The file's lines end in CR LF on every system.
#define GROOVE_FILE_LINE_END "\r\n"
inline constexpr char FILE_GROOVE_RADIUS[] = "Groove radius = %.4lf in" GROOVE_FILE_LINE_END;
inline constexpr char FILE_TOOL_DIAMETER[] = "Lathe tool diameter = %.4lf in" GROOVE_FILE_LINE_END;
inline constexpr char FILE_HEADINGS[] = GROOVE_FILE_LINE_END "%6s  %6s" GROOVE_FILE_LINE_END;
inline constexpr char FILE_ROW[] = "%6.3lf  %6.3lf" GROOVE_FILE_LINE_END;
#undef GROOVE_FILE_LINE_END
inline constexpr char HEADING_X[] = "X";
inline constexpr char HEADING_DOC[] = "DOC";

// Writes the header lines, then one row per step of the accumulated walk.
// print(format, args...) takes a conio::compiled_format with its values.
template <typename Print>
void write_cutpath_file(Print&& print, double groove_radius, double tool_diameter,
                        const geometry::cutpath_input& input) {
    // Every format is parsed, and its values checked, when the program is
    // compiled.
    constexpr conio::compiled_format<FILE_GROOVE_RADIUS> radius_line;
    constexpr conio::compiled_format<FILE_TOOL_DIAMETER> diameter_line;
    constexpr conio::compiled_format<FILE_HEADINGS> headings;
    constexpr conio::compiled_format<FILE_ROW> row;
    print(radius_line, groove_radius);
    print(diameter_line, tool_diameter);
    print(headings, HEADING_X, HEADING_DOC);
    // Each row is written one step late, when the next row's cosine and
    // square root are under way: the conversion then need not wait for
    // them, and the two overlap.
    bool have_row = false;
    geometry::cutpath_row last{};
    geometry::walk_cutpath(input, [&](const geometry::cutpath_row& step) {
        if (have_row) print(row, last.x_pos, last.doc);
        last = step;
        have_row = true;
        return true;
    });
    if (have_row) print(row, last.x_pos, last.doc);
}

}  // namespace cutpath_file
