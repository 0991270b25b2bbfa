// Every text groove-plan shows or writes, in one place.
#pragma once

namespace plan_messages {

// The names of the nose point touched off for Z, one per reference.
struct z_reference_texts {
    const char* centre;
    const char* left;
    const char* right;
};

inline constexpr char PROGRAM[] = "groove-plan";
inline constexpr char VERSION_LINE[] = "groove-plan 1.0.0\n";
inline constexpr char DESCRIPTION[] =
    "Plans the cuts of a full-radius groove turned with a round-nosed tool: both flanks, "
    "the lathe's axes, the ridges left between plunges, a step for a wanted finish; as a "
    "table, CSV, G-code, an SVG picture, or groove's own CUTPATH.OUT.";

// Refusals: one line on standard error, then the hint.
inline constexpr char REFUSAL[] = "groove-plan: %s\n";
inline constexpr char HINT[] = "Try 'groove-plan --help' for more information.\n";
inline constexpr char NOT_A_NUMBER[] = "%s %s: not a number";
inline constexpr char NOT_POSITIVE[] = "%s %s: must be a finite number above 0";
inline constexpr char NOT_FINITE[] = "%s %s: must be a finite number";
inline constexpr char NEGATIVE[] = "%s %s: must be a finite number of 0 or more";
inline constexpr char TOO_LARGE[] = "%s %s: must be below 1e154";
inline constexpr char BAD_DECIMALS[] = "%s %s: must be a whole number from 0 to 9";
inline constexpr char TWO_STEPPINGS[] =
    "%s and %s: give at most one of --step-x, --step-deg, --cusp, --max-cut";
inline constexpr char OD_AND_BORE[] = "--od and --bore: give one of them";
inline constexpr char NEEDS_PLACEMENT[] = "%s %s: needs --od or --bore";
inline constexpr char NOT_FOR_FORMAT[] = "%s %s: cannot be honoured by -f %s";
inline constexpr char GCODE_NEEDS_PLACEMENT[] = "-f gcode: needs --od or --bore";
inline constexpr char TOO_MANY_ROWS[] = "%s %s: the plan would have more than 1000000 rows";
inline constexpr char CUSP_TOO_SMALL[] = "--cusp %s: the plan would have more than 1000000 rows";
// Impossible geometry: status 3.
inline constexpr char TOOL_TOO_WIDE[] =
    "--tool %s: a tool of this diameter is wider than the groove (radius %s)";
inline constexpr char TIP_BELOW_AXIS[] =
    "%s %s: the tip would go below the axis (diameter %s at the deepest stop)";
inline constexpr char CLEARANCE_BELOW_AXIS[] =
    "--clearance %s: the clearance diameter in the bore would be below 0";
// Output failures: status 1.
inline constexpr char WRITE_FAILED[] = "%s: cannot write: %s";
inline constexpr char STANDARD_OUTPUT[] = "standard output";

// The table's header lines and columns.
inline constexpr char TABLE_TITLE[] = "groove-plan 1.0.0: plunge stops of a full-radius groove\n";
inline constexpr char TABLE_SHAPE[] =
    "groove radius %s %s, tool diameter %s %s, path radius (groove radius - tool radius) %s %s\n";
inline constexpr char TABLE_STEP_X[] = "steps: %s %s of x (given %s%s), %s";
inline constexpr char TABLE_STEP_DEG[] = "steps: %s deg (given %s%s), %s";
inline constexpr char TABLE_STEP_CUSP[] =
    "steps: %s deg, the fewest equal steps whose every ridge is at most %s %s, %s";
inline constexpr char TABLE_STEP_MAX_CUT[] =
    "steps: %s deg, the fewest equal steps of at most %s %s along the centre path, %s";
inline constexpr char TABLE_STEP_LINE[] = "%s, %u rows\n";
inline constexpr char FITTED[] = ", fitted to land on the edge and the centre";
inline constexpr char ONE_FLANK[] = "one flank (edge to centre)";
inline constexpr char BOTH_FLANKS[] = "both flanks (edge to far edge)";
inline constexpr char TABLE_AXES[] =
    "x: the nose centre's lateral position from the groove's centre line, + toward the first "
    "edge; doc: the tip's depth below the arc's centre; cusp: the ridge left toward the next "
    "row\n";
inline constexpr char TABLE_WORST[] = "worst cusp %s %s, between rows %u and %u\n";
inline constexpr char TABLE_NO_CUSP[] = "worst cusp: none (one stop)\n";
inline constexpr char TABLE_NOSES_APART[] =
    "warning: the noses of neighbouring stops do not meet (rows %u and %u among them); there the "
    "plunges' straight sides decide the ridge\n";
inline constexpr char TABLE_PLACEMENT[] =
    "%s %s %s, arc centre %s %s below the surface, groove centre line at Z %s\n";
inline constexpr char OUTSIDE_DIAMETER[] = "outside diameter";
inline constexpr char BORE_DIAMETER[] = "bore diameter";
inline constexpr char TABLE_Z_RULE[] =
    "Z: %s, the groove centre line's Z + x (the first edge toward +Z); X: the tip's %s\n";
inline constexpr z_reference_texts TABLE_Z_OF = {
    "Z of the nose centre", "Z of the nose's left side (centre - tool radius)",
    "Z of the nose's right side (centre + tool radius)"};
inline constexpr char DIAMETER_WORD[] = "diameter";
inline constexpr char RADIUS_WORD[] = "radius";
inline constexpr char TABLE_MOVES[] =
    "dZ: the carriage's signed change from the row before; dX: the cross-slide's infeed from the "
    "row before in %s units, + deeper\n";
inline constexpr char HEAD_ROW[] = "row";
inline constexpr char HEAD_ANGLE[] = "angle";
inline constexpr char HEAD_X[] = "x";
inline constexpr char HEAD_DOC[] = "doc";
inline constexpr char HEAD_CUSP[] = "cusp";
inline constexpr char HEAD_Z[] = "Z";
inline constexpr char HEAD_DIAL_X[] = "X";
inline constexpr char HEAD_DZ[] = "dZ";
inline constexpr char HEAD_DX[] = "dX";

// The CSV's header line.
inline constexpr char CSV_HEADER[] = "row,angle_deg,x,doc,cusp";
inline constexpr char CSV_PLACED_DIAMETER[] = ",z,x_dia,dz,dx";
inline constexpr char CSV_PLACED_RADIUS[] = ",z,x_rad,dz,dx";
inline constexpr char CSV_LINE_END[] = "\r\n";

// G-code.
inline constexpr char GCODE_PERCENT[] = "%%\n";
inline constexpr char GCODE_PROGRAM_NUMBER[] = "O1000 (GROOVE-PLAN)\n";
inline constexpr char GCODE_SHAPE[] =
    "(GROOVE RADIUS %s, TOOL DIAMETER %s, PATH RADIUS %s, UNITS %s)\n";
inline constexpr char GCODE_STEPS[] = "(%u PLUNGES, %s, WORST CUSP %s)\n";
inline constexpr char GCODE_STEP_X[] = "(STEPS OF %s ALONG X%s)\n";
inline constexpr char GCODE_STEP_DEG[] = "(STEPS OF %s DEG%s)\n";
inline constexpr char GCODE_STEP_CUSP[] =
    "(STEPS OF %s DEG, THE FEWEST FOR A CUSP OF AT MOST %s)\n";
inline constexpr char GCODE_STEP_MAX_CUT[] =
    "(STEPS OF %s DEG, THE FEWEST FOR A CUT OF AT MOST %s ALONG THE CENTRE PATH)\n";
inline constexpr char GCODE_FITTED[] = ", FITTED TO THE EDGE AND THE CENTRE";
inline constexpr char GCODE_PLACEMENT[] =
    "(%s %s, ARC CENTRE %s BELOW THE SURFACE, GROOVE CENTRE LINE Z%s)\n";
inline constexpr char GCODE_OUTSIDE[] = "OUTSIDE DIAMETER";
inline constexpr char GCODE_BORE[] = "BORE";
inline constexpr char GCODE_Z_RULE[] =
    "(Z IS THE %s AT THE CENTRE LINE Z + X, FIRST EDGE TOWARD +Z; X IS THE TIP DIAMETER)\n";
inline constexpr z_reference_texts GCODE_Z_OF = {"NOSE CENTRE", "NOSE LEFT SIDE",
                                                 "NOSE RIGHT SIDE"};
inline constexpr char GCODE_CLEARANCE[] = "(CLEARANCE DIAMETER %s, FEED %s PER MINUTE)\n";
inline constexpr char GCODE_ONE_FLANK[] = "ONE FLANK";
inline constexpr char GCODE_BOTH_FLANKS[] = "BOTH FLANKS";
inline constexpr char GCODE_MODES_INCH[] = "G18 G20 G90 G94\n";
inline constexpr char GCODE_MODES_MM[] = "G18 G21 G90 G94\n";
inline constexpr char GCODE_DIAMETER_MODE[] = "G7\n";
inline constexpr char GCODE_RAPID_ZX[] = "G0 Z%s X%s\n";
inline constexpr char GCODE_RAPID_X[] = "G0 X%s\n";
inline constexpr char GCODE_FEED_X[] = "G1 X%s F%s\n";
inline constexpr char GCODE_FEED_ZX[] = "G1 Z%s X%s\n";
inline constexpr char GCODE_FINISH[] = "(FINISH: THE TIP ROUND THE ARC TO THE %s)\n";
inline constexpr char GCODE_TO_CENTRE[] = "CENTRE";
inline constexpr char GCODE_TO_FAR_EDGE[] = "FAR EDGE";
inline constexpr char GCODE_ARC[] = "%s X%s Z%s I0 K%s\n";
inline constexpr char GCODE_CHORDS[] = "(FINISH AS %u G1 CHORDS, CHORD ERROR %s AT MOST)\n";
inline constexpr char GCODE_END_FANUC[] = "M30\n";
inline constexpr char GCODE_END_LINUXCNC[] = "M2\n";

// The SVG picture.
inline constexpr char SVG_START[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%s\" height=\"%s\" "
    "viewBox=\"0 0 %s %s\">\n"
    "<title>groove-plan: section of the groove</title>\n"
    "<rect x=\"0\" y=\"0\" width=\"%s\" height=\"%s\" fill=\"#ffffff\"/>\n";
inline constexpr char SVG_PART[] =
    "<path d=\"M %s %s L %s %s L %s %s A %s %s 0 0 0 %s %s L %s %s L %s %s L %s %s L %s %s Z\" "
    "fill=\"#c8ccd2\" stroke=\"#30343a\" stroke-width=\"1.5\"/>\n";
inline constexpr char SVG_RIDGES_START[] = "<path fill=\"#d02020\" fill-opacity=\"0.85\" d=\"";
inline constexpr char SVG_ARC_BACK[] = "A %s %s 0 0 0 %s %s Z ";
inline constexpr char SVG_MOVE[] = "M %s %s ";
inline constexpr char SVG_LINE[] = "L %s %s ";
inline constexpr char SVG_RIDGES_END[] = "\"/>\n";
inline constexpr char SVG_NOSE[] =
    "<circle cx=\"%s\" cy=\"%s\" r=\"%s\" fill=\"none\" stroke=\"#1060c0\" "
    "stroke-width=\"0.8\"/>\n";
inline constexpr char SVG_PATH_ARC[] =
    "<path d=\"M %s %s A %s %s 0 0 1 %s %s\" fill=\"none\" stroke=\"#1060c0\" "
    "stroke-width=\"0.6\" stroke-dasharray=\"4 3\"/>\n";
inline constexpr char SVG_SCALE[] =
    "<path d=\"M %s %s L %s %s\" stroke=\"#000000\" stroke-width=\"3\"/>\n"
    "<text x=\"%s\" y=\"%s\" font-family=\"sans-serif\" font-size=\"14\">%s %s</text>\n";
inline constexpr char SVG_TEXT[] =
    "<text x=\"%s\" y=\"%s\" font-family=\"sans-serif\" font-size=\"14\">%s</text>\n";
inline constexpr char SVG_LEGEND_SHAPE[] =
    "groove radius %s %s, tool diameter %s %s, path radius %s %s";
inline constexpr char SVG_LEGEND_STEPS[] = "%u stops, %s; worst cusp %s %s (rows %u and %u)";
inline constexpr char SVG_LEGEND_ONE_STOP[] = "1 stop; no ridge";
inline constexpr char SVG_LEGEND_RIDGES[] =
    "red: the ridges left standing, drawn %s times their height (blue: the nose at each stop)";
inline constexpr char SVG_LEGEND_PLACEMENT[] =
    "%s %s %s, groove centre line at Z %s; a stop's Z is that + x, the first edge (right) "
    "toward +Z";
inline constexpr char SVG_END[] = "</svg>\n";

// Help texts of the options.
inline constexpr char HELP_RADIUS[] = "groove radius (default 1 in, 25 mm)";
inline constexpr char HELP_TOOL[] = "tool (nose) diameter (default 0.25 in, 6 mm)";
inline constexpr char HELP_UNITS[] = "units of every length: in or mm (default in)";
inline constexpr char HELP_STEP_X[] = "equal steps of the nose centre's lateral x";
inline constexpr char HELP_STEP_DEG[] = "equal steps of angle round the centre path (default 5)";
inline constexpr char HELP_CUSP[] = "equal angle steps, the fewest that leave no ridge above H";
inline constexpr char HELP_MAX_CUT[] = "equal angle steps of at most S along the centre path";
inline constexpr char HELP_FIT[] = "shrink the step so stops land on both the edge and the centre";
inline constexpr char HELP_FLANKS[] = "one (edge to centre) or both (edge to far edge)";
inline constexpr char HELP_OD[] = "the groove is in an outside diameter D";
inline constexpr char HELP_BORE[] = "the groove is in a bore of diameter D";
inline constexpr char HELP_CENTRE_DEPTH[] =
    "how far the arc's centre lies below the surface (default 0)";
inline constexpr char HELP_ZC[] = "Z of the groove's centre line (default 0)";
inline constexpr char HELP_ZREF[] = "nose point touched off for Z: centre, left (-r) or right (+r)";
inline constexpr char HELP_DIAL[] = "cross-slide dial reads diameter or radius (default diameter)";
inline constexpr char HELP_FORMAT[] = "table, csv, gcode, svg or cutpath (default table)";
inline constexpr char HELP_OUTPUT[] = "output file (default standard output; - is standard output)";
inline constexpr char HELP_DECIMALS[] =
    "decimals of lengths (default 4 in inches, 3 in millimetres)";
inline constexpr char HELP_DIALECT[] = "G-code dialect: fanuc, linuxcnc or g1 (default fanuc)";
inline constexpr char HELP_FEED[] = "G-code feed, units per minute (default 2 in/min, 50 mm/min)";
inline constexpr char HELP_CLEARANCE[] =
    "G-code radial clearance above the surface (default 0.05 in, 1 mm)";
inline constexpr char HELP_FINISH[] = "G-code finish pass of the tip: arc or none (default arc)";
inline constexpr char HELP_VERSION[] = "print the version and exit";

// Words shared by the outputs' headers.
inline constexpr char UNIT_INCH[] = "in";
inline constexpr char UNIT_MM[] = "mm";

}  // namespace plan_messages
