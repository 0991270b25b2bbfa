// Every text groove-plan shows or writes, in one place.
#pragma once

#include "geometry/limits.hpp"
#include "groove/version.hpp"

namespace plan_messages {

// The names of the nose point touched off for Z, one per reference.
struct z_reference_texts {
    const char* centre;
    const char* left;
    const char* right;
};

inline constexpr char PROGRAM[] = "groove-plan";
inline constexpr char VERSION_LINE[] =
    "groove-plan " GROOVE_VERSION_TEXT "\n" GROOVE_COPYRIGHT_TEXT "\n" GROOVE_LICENSE_TEXT "\n";
inline constexpr char DESCRIPTION[] =
    "Plans the cuts of a full-radius groove turned with a round-nosed tool: both flanks, "
    "the lathe's axes, the ridges left between plunges, a step for a wanted finish; as a "
    "table, CSV, G-code, an SVG picture, a DXF drawing, or groove's own CUTPATH.OUT.";

// Refusals: one line on standard error, then the hint.
inline constexpr char REFUSAL[] = "groove-plan: %s\n";
// On standard error beside a program that plunges deep without pecks.
inline constexpr char DEEP_PLUNGE_NOTE[] =
    "groove-plan: note: one plunge cuts %s %s deep in one feed, more than three tool "
    "widths; --peck %s would break its chips\n";
inline constexpr char HINT[] = "Try 'groove-plan --help' for more information.\n";
// A note: one line on standard error, the output written all the same.
inline constexpr char STEP_NOT_CUT[] =
    "note: %s %s lays out the stops, not the rough-finish program's cuts (its roughing steps by "
    "--stepover); --strategy plunge cuts at the stops";
inline constexpr char NOT_A_NUMBER[] = "%s %s: not a number";
// A request made without the command line (the page's form).
inline constexpr char NO_SUCH_FIELD[] = "%s: no such option";
// As the command line's parser says it.
inline constexpr char NOT_ONE_OF[] = "%s: %s not in {%s}";
inline constexpr char NOT_DECIMAL[] = "%s %s: not a decimal number";
inline constexpr char NOT_POSITIVE[] = "%s %s: must be a finite number above 0";
inline constexpr char NOT_FINITE[] = "%s %s: must be a finite number";
inline constexpr char NEGATIVE[] = "%s %s: must be a finite number of 0 or more";
inline constexpr char TOO_LARGE[] = "%s %s: must be below " GROOVE_SIZE_LIMIT_TEXT;
inline constexpr char NOT_WHOLE[] = "%s %s: must be a whole number from %ld to %ld";
// Two options of which one may be given.
inline constexpr char GIVE_ONE[] = "%s and %s: give one of them";
inline constexpr char CORNER_NEEDS_INSERT[] = "%s %s: needs --insert W";
inline constexpr char CORNER_ABOVE_HALF_WIDTH[] =
    "--corner %s: above half the insert's width (--insert %s)";
inline constexpr char INSERT_NOT_CONVEX[] =
    "--insert %s: a convex form (--shape convex, --ball) is planned for a round nose (--tool) only";
inline constexpr char INSERT_NOT_WITH_SPAN[] =
    "--insert %s: a part arc (--from-deg, --to-deg) is planned for a round nose (--tool) only";
inline constexpr char G1_FEED[] =
    "--feed %s: --dialect g1 feeds per minute only: give --feed-per-min F";
inline constexpr char G1_NEEDS_FEED_PER_MIN[] =
    "--dialect g1: feeds per minute only: give --feed-per-min F";
inline constexpr char FEED_TOO_HIGH[] =
    "%s %s: above %s per revolution (--feed is per revolution: give --feed-per-min F for a "
    "feed per minute)";
inline constexpr char CSS_NEEDS_MAX[] = "%s %s: needs --max-rpm N, the spindle's limit";
inline constexpr char MAX_RPM_NEEDS_CSS[] = "%s %s: needs --css";
inline constexpr char BORE_NEEDS_FACE[] =
    "--bore %s: -f gcode needs --face Z, the Z of the part's face";
// A count of decimals: "1 decimal", "4 decimals".
inline constexpr char DECIMAL[] = "decimal";
inline constexpr char DECIMALS[] = "decimals";
inline constexpr char TOO_MANY_DECIMALS[] = "--decimals %s: --dialect %s takes at most %d in %s";
inline constexpr char PAIR_NEEDS_TWO[] = "%s %s: needs two values, %s";
inline constexpr char NOT_FOR_DIALECT[] = "%s: cannot be honoured by --dialect %s";
inline constexpr char LOST_RESOLUTION[] =
    "%s %G: too large to keep %d %s (above 2^52 units of the last decimal)";
inline constexpr char COORDINATE_LOST[] =
    "-f gcode: the program's coordinate %G would not keep %d %s (above 2^52 units of "
    "the last decimal)";
inline constexpr char FEED_TOO_FINE[] =
    "%s %G: too fine to write within 0.5%% of it at %d decimals";
inline constexpr char TOO_MANY_CHORDS[] =
    "--dialect g1: the finish would need more than " GROOVE_MAX_ROWS_TEXT
    " chords (give --finish none)";
inline constexpr char TWO_STEPPINGS[] =
    "%s and %s: give at most one of --step-x, --step-deg, --cusp, --max-cut";
inline constexpr char SPAN_NEEDS_BOTH[] =
    "%s %s: a part arc needs both --from-deg A and --to-deg B";
inline constexpr char SPAN_OUTSIDE[] =
    "%s %s: must be from 0 (the first edge) to 180 (the far edge)";
inline constexpr char SPAN_BACKWARDS[] =
    "--from-deg %s and --to-deg %s: the part arc runs from the smaller angle to the larger";
inline constexpr char NOT_WITH_SPAN[] =
    "%s %s: a part arc is one sweep from --from-deg to --to-deg, its surface through the "
    "shallower end";
inline constexpr char SPAN_NOT_SYMMETRIC[] =
    "--from-deg %s --to-deg %s: -f gcode cuts a part arc that holds the centre line only "
    "(--from-deg at most 90, --to-deg at least 90)";
inline constexpr char PART_ARC_DECIMALS[] =
    "--decimals %d: -f gcode of a part arc needs at least %d in %s";
inline constexpr char INSERT_DECIMALS[] =
    "--decimals %d: -f gcode of an insert (--insert) needs at least %d in %s";
inline constexpr char NO_SPAN_ROUGHING[] =
    "%s %s: a part arc is cut a plunge per stop, without roughing";
inline constexpr char NECK_NEEDS_BALL[] = "%s %s: needs --ball D, the ball it is the stem of";
inline constexpr char BALL_IS_CONVEX[] = "--shape %s: --ball D turns a convex form";
inline constexpr char CONVEX_NO_CHORDS[] =
    "--dialect g1: at %d %s no chords on the grid keep the convex form's finish within "
    "%.*f %s of it without cutting into it; give more --decimals, or --dialect fanuc or "
    "linuxcnc";
inline constexpr char FINISH_OFF_GRID[] =
    "-f gcode: at %d %s no finish on the grid keeps within %.*f %s of the form without "
    "cutting into it; give --decimals %d or more";
inline constexpr char FINISH_OFF_EVERY_GRID[] =
    "-f gcode: at %d %s no finish on the grid keeps within %.*f %s of the form without "
    "cutting into it, nor at any finer grid";
inline constexpr char GRID_RIDGES_OFF[] =
    "-f gcode: at %d %s the plunges on the grid leave ridges up to %.*f %s, more than the "
    "%.*f %s the plan allows; give --decimals %d or more";
inline constexpr char GRID_RIDGES_OFF_EVERY[] =
    "-f gcode: at %d %s the plunges on the grid leave ridges up to %.*f %s, more than the "
    "%.*f %s the plan allows, nor does any finer grid keep them";
inline constexpr char CONVEX_PLUNGES[] =
    "--strategy %s: a convex form is cut a plunge per stop (--strategy plunge)";
inline constexpr char NOT_IN_CONVEX_PROGRAM[] =
    "%s %s: a convex form's program plunges from the clearance diameter at every stop, without "
    "roughing, pecks or an approach of its own";
inline constexpr char CONVEX_DECIMALS[] =
    "--decimals %d: -f gcode of a convex form needs at least %d in %s";
inline constexpr char NOT_WITH_CONVEX[] =
    "%s %s: not for a convex form (one form, cut with a round nose in one sweep over its arc)";
inline constexpr char CONVEX_NOT_TIMED[] =
    "%s %s: only a convex form's program (-f gcode) states its cutting and time, a plunge at "
    "every stop";
inline constexpr char ONE_BALL[] = "%s %s: --ball D turns one ball, on the end of the bar";
inline constexpr char CONVEX_FORMS_OVERLAP[] =
    "--pitch %s: neighbouring convex forms' cuts overlap by %.*f %s (each form's cut, from "
    "nose to nose at its end stops, is %.*f %s wide)";
inline constexpr char NOT_WITH_BALL[] =
    "%s %s: --ball D sets the radius (D / 2), the bar (diameter D, its axis through the ball's "
    "centre) and the arc (the free end round to the neck)";
inline constexpr char COUNT_NEEDS_PITCH[] =
    "--count %s: several grooves need --pitch P, their distance along Z";
inline constexpr char PITCH_NEEDS_COUNT[] = "%s %s: needs --count N, how many grooves";
inline constexpr char NEEDS_PLACEMENT[] = "%s: needs --od or --bore";
inline constexpr char NOT_FOR_FORMAT[] = "%s: cannot be honoured by -f %s";
inline constexpr char GCODE_NEEDS_PLACEMENT[] = "-f gcode: needs --od or --bore";
inline constexpr char TOO_MANY_ROWS[] =
    "%s %s: the plan would have more than " GROOVE_MAX_ROWS_TEXT " rows";
inline constexpr char PROGRAM_TOO_LONG[] =
    "-f %s: the program would hold about %.0f blocks, more than %.0f; made long by %s";
inline constexpr char SIZE_THE_DEFAULT[] = "(the default)";
inline constexpr char CUSP_TOO_SMALL[] =
    "--cusp %s: the plan would have more than " GROOVE_MAX_ROWS_TEXT " rows";
// Impossible geometry: status 3.
inline constexpr char CUSP_BELOW_INSERT_RIDGE[] =
    "--cusp %s: the insert's flat bottom leaves %s %s at the centre line whatever the steps "
    "(give at least that, or a narrower insert)";
inline constexpr char INSERT_TOO_WIDE[] =
    "--insert %s: an insert of this width is wider than the groove (radius %s)";
inline constexpr char CORNER_TOO_LARGE[] =
    "--corner %s: the insert's corner radius is larger than the groove's (radius %s)";
inline constexpr char TOOL_TOO_WIDE[] =
    "--tool %s: a tool of this diameter is wider than the groove (radius %s)";
inline constexpr char TIP_BELOW_AXIS[] =
    "%s %g: the tip would go below the axis (diameter %.*f at the deepest stop)";
inline constexpr char CLEARANCE_BELOW_AXIS[] =
    "--clearance %g: the clearance diameter in the bore would be below 0";
inline constexpr char INDEX_NEGATIVE_X[] = "--index %g %g: X is a diameter, at least 0";
inline constexpr char INDEX_NOT_CLEAR_ABOVE[] =
    "--index %g %g: the tool would cross the part between there and the cut; give X at least %g "
    "(the clearance diameter)";
inline constexpr char INDEX_NOT_CLEAR_ABOVE_OR_FRONT[] =
    "--index %g %g: the tool would cross the part between there and the cut; give X at least %g "
    "(the clearance diameter) or Z at least %g (in front of the face)";
inline constexpr char INDEX_NOT_CLEAR_FRONT[] =
    "--index %g %g: the tool would cross the part between there and the bore; give Z at least %g "
    "(in front of the face)";
inline constexpr char BORE_TOO_SMALL[] =
    "--bore %G: the tool's nose (diameter %G) with the clearance %G either side does not "
    "go into it";
inline constexpr char NECK_TOO_WIDE[] =
    "--neck %g: as wide as the ball (--ball %s) or wider, it leaves no ball";
inline constexpr char NECK_BELOW_REACH[] =
    "--neck %g: below the tool's reach, the nose's diameter %s (a stem thinner than the nose "
    "turning beside it breaks off)";
inline constexpr char GROOVES_OVERLAP[] =
    "--pitch %s: neighbouring grooves overlap by %.*f %s (each is %.*f %s wide at the surface)";
inline constexpr char GROOVE_BEFORE_FACE[] =
    "--face %G: the groove (Z %G to %G) lies wholly in front of the face; --zc moves it "
    "behind the face";
inline constexpr char FLANK_BEFORE_FACE[] =
    "--face %G: the flank this plan cuts (Z %G to %G) lies wholly in front of the face; "
    "--flanks both cuts the far flank, or --zc moves the groove behind the face";
inline constexpr char GROOVES_BEFORE_FACE[] =
    "--face %G: groove %d (Z %G to %G) lies wholly in front of the face; move the grooves "
    "behind it with --zc or --pitch";
inline constexpr char FACE_THROUGH_GROOVES[] =
    "--face %G: the face runs through groove %d (Z %G to %G); grooves alike are cut whole, "
    "so move them behind the face with --zc or --pitch";
inline constexpr char FACE_THROUGH_CONVEX[] =
    "--face %G: the face runs through the convex form's cut (Z %G to %G), which is cut whole; "
    "move it behind the face with --zc";
inline constexpr char FACE_ARC_DECIMALS[] =
    "--decimals %d: the face at Z %G cuts off a finish pass, whose arc then starts at a "
    "general point on the printed grid: at least %d decimals in %s";
inline constexpr char BEYOND_REACH[] =
    "--reach %s: the groove goes %.*f %s below the stock's surface, deeper than the holder "
    "reaches";
inline constexpr char STOCK_BELOW_OD[] =
    "--stock %s: thinner than the part (%s); the raw stock holds the finished diameter";
inline constexpr char STOCK_ABOVE_BORE[] =
    "--stock %s: wider than the bore (%s); the raw bore lies inside the finished one";
// Output failures: status 1.
inline constexpr char WRITE_FAILED[] = "%s: cannot write: %s";
inline constexpr char READ_ONLY[] = "%s: the file is read-only (--force replaces it)";
inline constexpr char HARD_LINKED[] =
    "%s: the file has other hard links, which a new file would leave with the old contents "
    "(--force replaces it)";
inline constexpr char NO_READER[] = "%s: no reader opened the FIFO within %d seconds";
inline constexpr char STANDARD_OUTPUT[] = "standard output";
// On standard error while -o names a FIFO that has no reader yet.
inline constexpr char WAITING_FOR_READER[] = "%s: waiting up to %d seconds for a reader";

// The table's header lines and columns.
inline constexpr char TABLE_TITLE[] =
    "groove-plan " GROOVE_VERSION_TEXT ": plunge stops of a full-radius groove\n";
inline constexpr char TABLE_SHAPE[] =
    "groove radius %.*f %s, tool diameter %.*f %s, path radius (groove radius - tool radius) %.*f "
    "%s\n";
inline constexpr char TABLE_TITLE_CONVEX[] =
    "groove-plan " GROOVE_VERSION_TEXT ": plunge stops of a convex form\n";
inline constexpr char TABLE_TITLE_BALL[] =
    "groove-plan " GROOVE_VERSION_TEXT ": plunge stops of a ball on the end of a bar\n";
inline constexpr char TABLE_SHAPE_CONVEX[] =
    "form radius %.*f %s, tool diameter %.*f %s, path radius (form radius + tool radius) %.*f "
    "%s\n";
inline constexpr char CONVEX_SWEEP[] =
    "the convex arc from %.*f to %.*f deg (the nose from %.*f to %.*f)";
inline constexpr char TABLE_CONVEX_CORNERS[] =
    "at an end below the crown the nose stops on the part's level beyond it, and leaves its own "
    "radius in that inside corner\n";
inline constexpr char TABLE_CONVEX_TOO_SHORT[] =
    "the nose is too large to follow this arc: its one stop rests on the level beyond the %.*f "
    "deg end against the edge at the %.*f deg end, and the arc stays within the radius it "
    "leaves in that corner\n";
inline constexpr char TABLE_BALL_PIP[] =
    "at the free end the tip stops on the axis: the nose leaves a pip %.*f %s high on the axis "
    "at the ball's end (to be filed or parted off)\n";
inline constexpr char TABLE_AXES_CONVEX[] =
    "x: the nose centre's lateral position from the form's centre line, + toward the first "
    "edge; doc: the tip's depth below the stock's surface (the form's top, %.*f %s above the "
    "arc's centre); cusp: the ridge left standing outside the arc toward the next row\n";
inline constexpr char TABLE_PLACEMENT_CONVEX[] =
    "%s %.*f %s at the form's top, arc centre %.*f %s below it, form's centre line at Z %.*f\n";
inline constexpr char TABLE_PLACEMENT_BALL[] =
    "a bar of diameter %.*f %s, the ball's centre on its axis at Z %.*f, the free end toward +Z, "
    "a neck of diameter %.*f %s\n";
inline constexpr char TABLE_Z_RULE_CONVEX[] =
    "Z: %s, the form's centre line's Z + x (the first edge toward +Z); X: the tip's %s\n";
inline constexpr char TABLE_SHAPE_INSERT[] =
    "groove radius %.*f %s, insert %.*f %s wide with %.*f %s corners, corner path radius (groove "
    "radius - corner radius) %.*f %s\n";
inline constexpr char TABLE_STEP_X[] = "steps: %.*f %s of x (given %s%s), %s";
inline constexpr char TABLE_STEP_DEG[] = "steps: %.*f deg (given %s%s), %s";
inline constexpr char TABLE_STEP_CUSP[] =
    "steps: %.*f deg, the fewest equal steps whose every ridge is at most %s %s, %s";
inline constexpr char TABLE_STEP_MAX_CUT[] =
    "steps: %.*f deg, the fewest equal steps of at most %s %s along the centre path, %s";
// One stop: no step is laid out, whatever bound the step was asked for.
inline constexpr char TABLE_STEP_ONE_STOP_CUSP[] =
    "steps: none, one stop, so no ridge between stops (every ridge at most %s %s asked), %s";
inline constexpr char TABLE_STEP_ONE_STOP_MAX_CUT[] =
    "steps: none, one stop, so no cut along the centre path between stops (at most %s %s asked), "
    "%s";
inline constexpr char TABLE_STEP_LINE[] = "%s, %u %s\n";
inline constexpr char ROW[] = "row";
inline constexpr char ROWS[] = "rows";
inline constexpr char FITTED[] = ", fitted to land on the edge and the centre";
inline constexpr char ONE_FLANK[] = "one flank (edge to centre)";
inline constexpr char BOTH_FLANKS[] = "both flanks (edge to far edge)";
inline constexpr char PART_ARC_SWEEP[] =
    "a part arc from %.*f to %.*f deg (the surface %.*f %s below the arc's centre)";
inline constexpr char TABLE_AXES[] =
    "x: the nose centre's lateral position from the groove's centre line, + toward the first "
    "edge; doc: the tip's depth below the arc's centre; cusp: the ridge left toward the next "
    "row\n";
inline constexpr char TABLE_AXES_INSERT[] =
    "x: the insert's middle from the groove's centre line, + toward the first edge; angle: where "
    "the corner on that flank's side touches the arc (its +x corner on the first flank, its -x "
    "corner on the far one; 90: centred, both corners on the arc); doc: the insert's bottom below "
    "the arc's centre; cusp: the ridge left toward the next row, a step of the staircase the "
    "plunges leave\n";
inline constexpr char TABLE_INSERT_CENTRE[] =
    "between its corners the insert's flat bottom stands %.*f %s above the arc at the centre "
    "line, whatever the steps\n";
inline constexpr char TABLE_WORST[] = "worst cusp %.*f %s, between rows %u and %u\n";
inline constexpr char TABLE_WORST_AT_CENTRE_LINE[] =
    "worst cusp %.*f %s, between row %u and its mirror image across the centre line (cutting "
    "either flank leaves it)\n";
inline constexpr char TABLE_NO_CUSP[] = "worst cusp: none (one stop)\n";
inline constexpr char TABLE_NOSES_APART[] =
    "warning: the noses of neighbouring stops do not meet (rows %u and %u among them); there the "
    "plunges' straight sides decide the ridge\n";
inline constexpr char TABLE_NOSES_APART_AT_CENTRE_LINE[] =
    "warning: the noses of row %u and its mirror image across the centre line do not meet; there "
    "the plunges' straight sides decide the ridge\n";
inline constexpr char TABLE_PLACEMENT[] =
    "%s %.*f %s, arc centre %.*f %s below the surface, groove centre line at Z %.*f\n";
inline constexpr char TABLE_PLACEMENT_ABOVE[] =
    "%s %.*f %s, arc centre %.*f %s above the surface, groove centre line at Z %.*f\n";
inline constexpr char OUTSIDE_DIAMETER[] = "outside diameter";
inline constexpr char BORE_DIAMETER[] = "bore diameter";
inline constexpr char TABLE_Z_RULE[] =
    "Z: %s, the groove centre line's Z + x (the first edge toward +Z); X: the tip's %s\n";
inline constexpr z_reference_texts TABLE_Z_OF = {
    "Z of the nose centre", "Z of the nose's left side (centre - tool radius)",
    "Z of the nose's right side (centre + tool radius)"};
inline constexpr z_reference_texts TABLE_INSERT_Z_OF = {
    "Z of the insert's middle", "Z of the insert's left side face (middle - width / 2)",
    "Z of the insert's right side face (middle + width / 2)"};
inline constexpr char DIAMETER_WORD[] = "diameter";
inline constexpr char RADIUS_WORD[] = "radius";
inline constexpr char TABLE_MOVES[] =
    "dZ: the carriage's signed change from the row before; dX: the cross-slide's infeed from the "
    "row before in %s units, + deeper\n";
inline constexpr char HEAD_ROW[] = "row";
inline constexpr char HEAD_GROOVE[] = "groove";
inline constexpr char TABLE_GROOVES[] =
    "%d grooves alike, pitch %.*f %s: centre lines from Z %.*f to Z %.*f, cut in that order; "
    "rows numbered in each groove\n";
inline constexpr char TABLE_CONVEX_FORMS[] =
    "%d convex forms alike, pitch %.*f %s: centre lines from Z %.*f to Z %.*f, cut in that "
    "order; rows numbered in each form, its number in the groove column\n";
inline constexpr char HEAD_ANGLE[] = "angle";
inline constexpr char HEAD_X[] = "x";
inline constexpr char HEAD_DOC[] = "doc";
inline constexpr char HEAD_CUSP[] = "cusp";
inline constexpr char HEAD_Z[] = "Z";
inline constexpr char HEAD_DIAL_X[] = "X";
inline constexpr char HEAD_DZ[] = "dZ";
inline constexpr char HEAD_DX[] = "dX";

// The CSV's header line.
inline constexpr char CSV_GROOVE_HEADER[] = "groove,";
inline constexpr char CSV_HEADER[] = "row,angle_deg,x,doc,cusp";
inline constexpr char CSV_PLACED_DIAMETER[] = ",z,x_dia,dz,dx";
inline constexpr char CSV_PLACED_RADIUS[] = ",z,x_rad,dz,dx";
inline constexpr char CSV_LINE_END[] = "\r\n";

// G-code. Every length is written "%#.*f" from a value on the printed
// grid: the point even at 0 decimals, never a negative zero; a figure of
// the header (a %s) as numbers.hpp's figure gives it. A comment's
// text stands here alone: its writer (gcode_comment.hpp) puts it in
// parentheses on a line of its own and keeps upper case letters, digits,
// blanks and . , + - / only, so these texts are written in those.
inline constexpr char GCODE_PERCENT[] = "%%\n";
inline constexpr char GCODE_PROGRAM_NUMBER[] = "O%04d ";
inline constexpr char GCODE_PROGRAM_NAME[] = "GROOVE-PLAN";
inline constexpr char GCODE_SHAPE[] =
    "GROOVE RADIUS %s, TOOL DIAMETER %s, PATH RADIUS %s, UNITS %s";
inline constexpr char GCODE_SHAPE_INSERT[] =
    "GROOVE RADIUS %s, GROOVING INSERT %s WIDE WITH CORNER RADII %s, CORNER PATH RADIUS "
    "%s, UNITS %s";
inline constexpr char GCODE_INSERT_CENTRE_RIDGE[] =
    "THE INSERT FLAT BOTTOM LEAVES %s ABOVE THE ARC AT THE CENTRE LINE, BETWEEN ITS CORNERS, "
    "WHICH NO PASS OF IT REACHES";
inline constexpr char GCODE_STEPS[] = "%u %s, %s, WORST CUSP %s";
inline constexpr char GCODE_STEPS_ONE_STOP[] = "%u %s, %s, WORST CUSP NONE";
inline constexpr char GCODE_PLUNGE[] = "PLUNGE";
inline constexpr char GCODE_PLUNGES[] = "PLUNGES";
inline constexpr char GCODE_STEP_X[] = "STEPS OF %s ALONG X%s";
inline constexpr char GCODE_STEP_DEG[] = "STEPS OF %.*f DEG%s";
inline constexpr char GCODE_STEP_ONE_STOP_CUSP[] =
    "NO STEPS, ONE STOP, SO NO CUSP BETWEEN STOPS - AT MOST %.6G ASKED";
inline constexpr char GCODE_STEP_ONE_STOP_MAX_CUT[] =
    "NO STEPS, ONE STOP, SO NO CUT ALONG THE CENTRE PATH BETWEEN STOPS - AT MOST %.6G ASKED";
inline constexpr char GCODE_STEP_CUSP[] =
    "STEPS OF %.*f DEG, THE FEWEST FOR A CUSP OF AT MOST %.6G";
inline constexpr char GCODE_STEP_MAX_CUT[] =
    "STEPS OF %.*f DEG, THE FEWEST FOR A CUT OF AT MOST %.6G ALONG THE CENTRE PATH";
inline constexpr char GCODE_FITTED[] = ", FITTED TO THE EDGE AND THE CENTRE";
inline constexpr char GCODE_PLACEMENT[] =
    "%s %s, ARC CENTRE %s BELOW THE SURFACE, GROOVE CENTRE LINE Z%s";
inline constexpr char GCODE_PLACEMENT_ABOVE[] =
    "%s %s, ARC CENTRE %s ABOVE THE SURFACE, GROOVE CENTRE LINE Z%s";
inline constexpr char GCODE_PART_ARC_SPAN[] =
    "PART ARC FROM %.*f TO %.*f DEG, 0 AT THE FIRST EDGE, 90 AT THE CENTRE LINE";
inline constexpr char GCODE_PART_ARC[] = "A PART ARC";
inline constexpr char GCODE_CONVEX_SHAPE[] =
    "CONVEX FORM RADIUS %s, TOOL DIAMETER %s, PATH RADIUS %s, THE FORM RADIUS PLUS "
    "THE TOOL RADIUS, UNITS %s";
inline constexpr char GCODE_BALL[] =
    "A BALL OF DIAMETER %s ON THE END OF A BAR AS THICK, ITS CENTRE ON THE AXIS AT Z%s, "
    "NECK DIAMETER %s";
inline constexpr char GCODE_BALL_BEFORE[] =
    "TURNED BEFORE THIS PROGRAM, THE BAR FACED AT Z%s AT THE FREE END OF THE BALL, AND THE "
    "STEM BESIDE THE NECK TURNED TO THE NECK DIAMETER";
inline constexpr char GCODE_BALL_PIP[] =
    "THE TIP STOPS ON THE AXIS, SO THE NOSE LEAVES A PIP %s HIGH ON THE AXIS AT THE FREE "
    "END";
inline constexpr char GCODE_CONVEX_PLACEMENT[] =
    "%s %s AT THE TOP OF THE FORM, ARC CENTRE %s BELOW IT, CENTRE LINE Z%s";
inline constexpr char GCODE_CONVEX_BEFORE[] =
    "TURNED BEFORE THIS PROGRAM, THE PART BEYOND EACH END OF THE ARC, DOWN TO THE LEVEL OF THAT "
    "END";
inline constexpr char GCODE_CONVEX_TOO_SHORT[] =
    "THE NOSE IS TOO LARGE TO FOLLOW THIS ARC - ONE PLUNGE, ON THE LEVEL BEYOND THE %.*f DEG END "
    "AGAINST THE EDGE AT THE %.*f DEG END, THE ARC LEFT WITHIN THE RADIUS IT LEAVES IN THAT "
    "CORNER";
inline constexpr char GCODE_CONVEX_ARC[] =
    "THE CONVEX ARC FROM %.*f TO %.*f DEG, 0 AT THE FIRST EDGE, 90 AT THE TOP";
inline constexpr char GCODE_CONVEX_FORM[] = "A CONVEX FORM";
inline constexpr char GCODE_CONVEX_PLUNGING[] =
    "ONE PLUNGE PER STOP, FED FROM THE CLEARANCE DIAMETER AND OUT ALONG THE COLUMN IT CLEARED, "
    "MOVING ALONG Z AT THE CLEARANCE DIAMETER ONLY";
inline constexpr char GCODE_CONVEX_FINISHING[] =
    "FINISH, ONE PASS ROUND THE ARC FROM THE STOP AT THE FIRST END TO THE STOP AT THE FAR END, AT "
    "MOST %s DEEP, FEED %#.*f";
inline constexpr char GCODE_CONVEX_FINISH_PASS[] = "FINISH PASS ROUND THE CONVEX ARC";
inline constexpr char GCODE_CONVEX_Z_RULE[] =
    "Z IS THE %s AT THE CENTRE LINE Z OF THE FORM + X, FIRST EDGE TOWARD +Z";
inline constexpr char GCODE_FACE[] = "FACE OF THE PART AT Z%s";
inline constexpr char GCODE_OUTSIDE[] = "OUTSIDE DIAMETER";
inline constexpr char GCODE_BORE[] = "BORE";
inline constexpr char GCODE_Z_RULE[] = "Z IS THE %s AT THE CENTRE LINE Z + X, FIRST EDGE TOWARD +Z";
inline constexpr char GCODE_X_RULE[] = "X IS THE TIP DIAMETER";
inline constexpr char GCODE_G1_MODES_ASSUMED[] =
    "ASSUMES THE CONTROL IN DIAMETER MODE AND FEED PER MINUTE - THIS PROGRAM SETS NEITHER";
inline constexpr z_reference_texts GCODE_Z_OF = {"NOSE CENTRE", "NOSE LEFT SIDE",
                                                 "NOSE RIGHT SIDE"};
inline constexpr z_reference_texts GCODE_INSERT_Z_OF = {"INSERT MIDDLE", "INSERT LEFT -Z SIDE FACE",
                                                        "INSERT RIGHT +Z SIDE FACE"};
inline constexpr char GCODE_INSERT_TOOL[] =
    "TOOL %d, OFFSETS SET TO THE INSERT BOTTOM IN X AND THE %s IN Z";
inline constexpr char GCODE_TOOL[] = "TOOL %d, OFFSETS SET TO THE TIP IN X AND THE %s IN Z";
inline constexpr char GCODE_SPINDLE_RPM[] = "SPINDLE %d RPM %s%s, COOLANT %s";
inline constexpr char GCODE_SPINDLE_CSS[] =
    "SPINDLE AT %d %s SURFACE SPEED, AT MOST %d RPM, %s, COOLANT %s";
inline constexpr char GCODE_DEFAULT_SPEED[] = ", THE DEFAULT - SET IT FOR THE PART";
inline constexpr char GCODE_FEED[] = "CLEARANCE DIAMETER %s, FEED %#.*f PER %s";
inline constexpr char GCODE_PER_REV[] = "REV";
inline constexpr char GCODE_PER_MIN[] = "MINUTE";
inline constexpr char GCODE_START_ABOVE[] = "START WITH THE TOOL AT X%s OR ABOVE";
inline constexpr char GCODE_START_ABOVE_OR_FRONT[] =
    "START WITH THE TOOL AT X%s OR ABOVE, OR IN FRONT OF THE FACE AT Z%s OR MORE";
inline constexpr char GCODE_START_FRONT[] =
    "START WITH THE TOOL IN FRONT OF THE FACE, AT Z%s OR MORE";
inline constexpr char GCODE_END_HOME[] = "ENDS AT THE REFERENCE POINT, X FIRST, THEN Z";
inline constexpr char GCODE_END_HOME_LINUXCNC[] =
    "ENDS AT THE G28 POSITION, X FIRST, THEN Z - SET IT WITH G28.1 CLEAR OF THE PART";
inline constexpr char GCODE_END_STAY[] = "ENDS AT X%s Z%s";
inline constexpr char GCODE_END_INDEX[] =
    "ENDS AT THE TOOL-CHANGE POSITION X%s Z%s, X FIRST, THEN Z";
inline constexpr char GCODE_INDEX_HOME[] = "TOOL CALLED AT THE REFERENCE POINT, X FIRST, THEN Z";
inline constexpr char GCODE_INDEX_HOME_LINUXCNC[] =
    "TOOL CALLED AT THE G28 POSITION, X FIRST, THEN Z";
inline constexpr char GCODE_INDEX_AT[] =
    "TOOL CALLED AT THE TOOL-CHANGE POSITION X%s Z%s, X FIRST, THEN Z";
inline constexpr char GCODE_OPERATIONS[] =
    "OPERATIONS AT N1 TO N%u, EACH RESTATING THE MODES, SPINDLE, COOLANT AND APPROACH - TO "
    "RESTART AT ONE, HAVE TOOL %d AND ITS OFFSET IN EFFECT AND THE TOOL WHERE THE PROGRAM STARTS";
inline constexpr char GCODE_OPERATIONS_G1[] =
    "OPERATIONS AT N1 TO N%u, EACH RESTATING THE MODES, SPINDLE, COOLANT AND APPROACH - TO "
    "RESTART AT ONE, HAVE THE TOOL WHERE THE PROGRAM STARTS";
inline constexpr char GCODE_ONE_OPERATION[] = "ONE OPERATION, AT N1";
inline constexpr char GCODE_OPTIONAL_STOPS[] =
    "AN OPTIONAL STOP, %s, BEFORE EACH OPERATION AFTER THE FIRST";
inline constexpr char GCODE_WORK_OFFSET[] = "WORK OFFSET G%d";
inline constexpr char GCODE_NO_WORK_OFFSET[] =
    "NO WORK OFFSET SET - THE PROGRAM RUNS IN THE OFFSET THAT IS ACTIVE";
inline constexpr char GCODE_CYCLE_TIME[] = "CYCLE TIME ABOUT %s, RAPIDS AT %s PER MINUTE";
inline constexpr char GCODE_DEEP_FINISH[] =
    "WARNING, THE FINISH CUTS UP TO %s DEEP, MORE THAN A QUARTER OF THE TOOL DIAMETER - STEP "
    "FINER OR ROUGH FIRST";
inline constexpr char GCODE_ONE_FLANK[] = "ONE FLANK";
inline constexpr char GCODE_BOTH_FLANKS[] = "BOTH FLANKS";
inline constexpr char GCODE_CW[] = "CW";
inline constexpr char GCODE_CCW[] = "CCW";
inline constexpr char GCODE_COOLANT_OFF[] = "OFF";
inline constexpr char GCODE_COOLANT_FLOOD[] = "FLOOD";
inline constexpr char GCODE_COOLANT_MIST[] = "MIST";
inline constexpr char GCODE_FEET_PER_MINUTE[] = "FT/MIN";
inline constexpr char GCODE_METRES_PER_MINUTE[] = "M/MIN";
// The blocks at the start and the end, per dialect.
inline constexpr char GCODE_INCH_ALONE[] = "G20\n";
inline constexpr char GCODE_MM_ALONE[] = "G21\n";
inline constexpr char GCODE_FANUC_SAFETY[] = "G40 %s%s\n";
// An operation's sequence number, before its safety block.
inline constexpr char GCODE_SEQUENCE[] = "N%u ";
inline constexpr char GCODE_OPTIONAL_STOP_FANUC[] = "M01\n";
inline constexpr char GCODE_OPTIONAL_STOP[] = "M1\n";
inline constexpr char GCODE_WORK_OFFSET_WORD[] = " G%d";
inline constexpr char GCODE_FANUC_PER_REV[] = "G99";
inline constexpr char GCODE_FANUC_PER_MIN[] = "G98";
inline constexpr char GCODE_FANUC_TOOL[] = "T%02d%02d\n";
inline constexpr char GCODE_FANUC_RPM[] = "G97 S%d %s\n";
inline constexpr char GCODE_FANUC_CSS[] = "G50 S%d\nG96 S%d %s\n";
inline constexpr char GCODE_FANUC_CW[] = "M03";
inline constexpr char GCODE_FANUC_CCW[] = "M04";
inline constexpr char GCODE_FANUC_FLOOD[] = "M08\n";
inline constexpr char GCODE_FANUC_MIST[] = "M07\n";
inline constexpr char GCODE_FANUC_STOP[] = "M09\nM05\n";
inline constexpr char GCODE_FANUC_HOME[] = "G28 U0.\nG28 W0.\n";
inline constexpr char GCODE_CONSTANT_RPM[] = "G97\n";
inline constexpr char GCODE_FANUC_END[] = "M30\n";
inline constexpr char GCODE_LINUXCNC_MODES[] = "G7 G18 %s G90 G40 %s%s\n";
// The reference return from wherever the tool stands: X, then Z.
inline constexpr char GCODE_LINUXCNC_HOME_HERE[] = "G91 G28 X0.\nG91 G28 Z0.\nG90\n";
inline constexpr char GCODE_INDEX_MOVES[] = "G0 X%#.*f\nG0 Z%#.*f\n";
inline constexpr char GCODE_LINUXCNC_TOOL[] = "T%d M6 G43\n";
inline constexpr char GCODE_LINUXCNC_RPM[] = "G97 S%d %s\n";
inline constexpr char GCODE_LINUXCNC_CSS[] = "G96 D%d S%d %s\n";
inline constexpr char GCODE_LINUXCNC_STOP[] = "M5 M9\n";
inline constexpr char GCODE_LINUXCNC_HOME[] = "G28 X%#.*f\nG28 Z%#.*f\n";
inline constexpr char GCODE_LINUXCNC_END[] = "M2\n";
inline constexpr char GCODE_G1_MODES[] = "G90\n";
inline constexpr char GCODE_G1_RPM[] = "M3 S%d\n";
inline constexpr char GCODE_G1_RPM_REVERSE[] = "M4 S%d\n";
inline constexpr char GCODE_G1_STOP[] = "M5\nM9\n";
inline constexpr char GCODE_G1_END[] = "M30\n";
inline constexpr char GCODE_INCH[] = "G20";
inline constexpr char GCODE_MM[] = "G21";
inline constexpr char GCODE_PER_REV_MODE[] = "G95";
inline constexpr char GCODE_PER_MIN_MODE[] = "G94";
inline constexpr char GCODE_M3[] = "M3";
inline constexpr char GCODE_M4[] = "M4";
inline constexpr char GCODE_FLOOD[] = "M8\n";
inline constexpr char GCODE_MIST[] = "M7\n";
// Moves.
inline constexpr char GCODE_RAPID_Z[] = "G0 Z%#.*f\n";
inline constexpr char GCODE_RAPID_X[] = "G0 X%#.*f\n";
// A plunge's feed: its X, then its F word (at the feed's own decimals).
inline constexpr char GCODE_FEED_X[] = "G1 X%#.*f ";
inline constexpr char GCODE_F_WORD[] = "F%#.*f\n";
inline constexpr char GCODE_NO_FINISH[] =
    "NO FINISH ARC, THE PATH RADIUS IS SO SHORT THAT A PLUNGE AT THE CENTRE LINE FINISHES THE "
    "FORM";
inline constexpr char GCODE_CONVEX_CHORDS[] =
    "FINISH AS %u G1 %s, ALL OUTSIDE THE FORM, EVERY CORNER WITHIN %.*f OF IT";
inline constexpr char GCODE_CHORDS[] =
    "FINISH AS %u G1 %s, NONE PAST THE FORM, EVERY POINT WITHIN %.*f OF IT";
inline constexpr char GCODE_CHORD[] = "CHORD";
inline constexpr char GCODE_CHORDS_WORD[] = "CHORDS";

// The cycle time, as the table and the picture give it.
inline constexpr char TABLE_NO_PROGRAM[] =
    "no cycle time: the program of these options is refused: %s\n";
inline constexpr char TABLE_CYCLE_TIME[] =
    "cycle time about %s from %s, feed %G %s per %s at %s, rapids at %G %s/min\n";
inline constexpr char CYCLE_FROM_FRONT[] = "in front of the face";
inline constexpr char CYCLE_FROM_CLEARANCE[] = "the clearance diameter over the first stop";
inline constexpr char CYCLE_PER_REV[] = "rev";
inline constexpr char CYCLE_PER_MIN[] = "min";
inline constexpr char CYCLE_AT_RPM[] = "%d rpm";
inline constexpr char CYCLE_AT_CSS[] =
    "%d %s (%d rpm at the largest diameter, up to %d as the diameter falls)";
inline constexpr char FEET_PER_MINUTE[] = "ft/min";
inline constexpr char METRES_PER_MINUTE[] = "m/min";
inline constexpr char TIME_HOURS[] = "%.0f h %02d min %02d s";
inline constexpr char TIME_MINUTES[] = "%d min %02d s";
inline constexpr char TIME_HOURS_UPPER[] = "%.0f H %02d MIN %02d S";
inline constexpr char TIME_MINUTES_UPPER[] = "%d MIN %02d S";
inline constexpr char TIME_TOO_LONG[] = "over 1000000 h";
inline constexpr char TIME_TOO_LONG_UPPER[] = "OVER 1000000 H";

// The SVG picture: its coordinates at 2 decimals.
#define GROOVE_PLAN_SVG_HEAD                                                                    \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"                                              \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.2f\" height=\"%.2f\" " \
    "viewBox=\"0 0 %.2f %.2f\">\n"
#define GROOVE_PLAN_SVG_BACKGROUND \
    "<rect x=\"0\" y=\"0\" width=\"%.2f\" height=\"%.2f\" fill=\"#ffffff\"/>\n"
inline constexpr char SVG_START[] = GROOVE_PLAN_SVG_HEAD
    "<title>groove-plan: section of the groove</title>\n" GROOVE_PLAN_SVG_BACKGROUND;
inline constexpr char SVG_START_HEAD[] = GROOVE_PLAN_SVG_HEAD;
inline constexpr char SVG_START_BACKGROUND[] = GROOVE_PLAN_SVG_BACKGROUND;
inline constexpr char SVG_PART[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f L %.2f %.2f L %.2f "
    "%.2f L %.2f %.2f L %.2f %.2f Z\" "
    "fill=\"#c8ccd2\" stroke=\"#30343a\" stroke-width=\"1.5\"/>\n";
inline constexpr char SVG_PART_START[] = "<path d=\"M %.2f %.2f ";
inline constexpr char SVG_PART_GROOVE[] =
    "L %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f L %.2f %.2f ";
// A groove cut down its first flank only: the far flank stands, beside
// the slot the cut at the centre line leaves (its wall, the tool's corner,
// its bottom), then the first flank's arc and wall.
inline constexpr char SVG_PART_FIRST_FLANK[] =
    "L %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f "
    "L %.2f %.2f ";
inline constexpr char SVG_PART_END[] =
    "L %.2f %.2f L %.2f %.2f L %.2f %.2f Z\" fill=\"#c8ccd2\" stroke=\"#30343a\" "
    "stroke-width=\"1.5\"/>\n";
inline constexpr char SVG_RIDGES_START[] = "<path fill=\"#d02020\" fill-opacity=\"0.85\" d=\"";
inline constexpr char SVG_ARC_BACK[] = "A %.2f %.2f 0 0 0 %.2f %.2f Z ";
inline constexpr char SVG_MOVE[] = "M %.2f %.2f ";
inline constexpr char SVG_LINE[] = "L %.2f %.2f ";
// A ridge narrower than the picture resolves, closed straight back to its start.
inline constexpr char SVG_CLOSE[] = "Z ";
inline constexpr char SVG_RIDGES_END[] = "\"/>\n";
inline constexpr char SVG_NOSE[] =
    "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"none\" stroke=\"#1060c0\" "
    "stroke-width=\"0.8\"/>\n";
// An insert: up its left side, round its left corner, along its bottom,
// round its right corner and up its right side.
inline constexpr char SVG_INSERT[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 "
    "%.2f %.2f L %.2f %.2f\" fill=\"none\" stroke=\"#1060c0\" stroke-width=\"0.8\"/>\n";
inline constexpr char SVG_PATH_ARC[] =
    "<path d=\"M %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f\" fill=\"none\" stroke=\"#1060c0\" "
    "stroke-width=\"0.6\" stroke-dasharray=\"4 3\"/>\n";
inline constexpr char SVG_SCALE[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" stroke=\"#000000\" stroke-width=\"3\"/>\n"
    "<text x=\"%.2f\" y=\"%.2f\" font-family=\"sans-serif\" font-size=\"14\">%.*f %s</text>\n";
inline constexpr char SVG_TEXT[] =
    "<text x=\"%.2f\" y=\"%.2f\" font-family=\"sans-serif\" font-size=\"14\">%s</text>\n";
inline constexpr char SVG_LEGEND_SHAPE[] =
    "groove radius %.*f %s, tool diameter %.*f %s, path radius %.*f %s";
inline constexpr char SVG_LEGEND_SHAPE_INSERT[] =
    "groove radius %.*f %s, insert %.*f %s wide, %.*f %s corners, corner path radius %.*f %s";
// The flanks are named on the steps' line above.
inline constexpr char SVG_LEGEND_STEPS[] = "%u stops; worst cusp %.*f %s (rows %u and %u)";
inline constexpr char SVG_LEGEND_STEPS_AT_CENTRE_LINE[] =
    "%u stop(s); worst cusp %.*f %s (row %u to its mirror image across the centre line)";
inline constexpr char SVG_LEGEND_ONE_STOP[] = "1 stop; no ridge";
inline constexpr char SVG_LEGEND_RIDGES[] =
    "red: the ridges left standing, drawn %.0f times their height (blue: the nose at each stop)";
inline constexpr char SVG_LEGEND_RIDGES_INSERT[] =
    "red: the ridges left standing, drawn %.0f times their height (blue: the insert at each stop)";
inline constexpr char SVG_LEGEND_PLACEMENT[] =
    "%s %.*f %s, groove centre line at Z %.*f; a stop's Z is that + x, the first edge (right) "
    "toward +Z";
inline constexpr char SVG_LEGEND_GROOVES[] =
    "%d grooves alike, pitch %.*f %s, centre lines from Z %.*f to Z %.*f";
inline constexpr char SVG_LEGEND_CONVEX_FORMS[] =
    "%d convex forms alike, pitch %.*f %s, centre lines from Z %.*f to Z %.*f";
inline constexpr char SVG_LEGEND_TIME[] = "cycle time about %s";
inline constexpr char SVG_LEGEND_NO_PROGRAM[] =
    "no cycle time: the program of these options is refused (-f gcode says why)";
inline constexpr char SVG_END[] = "</svg>\n";
inline constexpr char SVG_CONVEX_TITLE[] =
    "<title>groove-plan: section of the convex form</title>\n";
inline constexpr char SVG_CONVEX_PART[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f L %.2f %.2f L %.2f %.2f L %.2f "
    "%.2f Z\" fill=\"#c8ccd2\" stroke=\"#30343a\" stroke-width=\"1.5\"/>\n";
inline constexpr char SVG_CONVEX_PART_FORM[] = "L %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f ";
inline constexpr char SVG_CONVEX_STOCK[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" fill=\"none\" stroke=\"#30343a\" stroke-width=\"0.8\" "
    "stroke-dasharray=\"8 4\"/>\n";
inline constexpr char SVG_CONVEX_AXIS[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.8\" "
    "stroke-dasharray=\"12 3 2 3\"/>\n";
inline constexpr char SVG_CONVEX_ARC_BACK[] = "A %.2f %.2f 0 0 1 %.2f %.2f Z ";
inline constexpr char SVG_LEGEND_CONVEX_SHAPE[] =
    "form radius %.*f %s, tool diameter %.*f %s, path radius (form radius + tool radius) %.*f %s";
inline constexpr char SVG_LEGEND_CONVEX_KEY[] =
    "grey: the part; dashed: the stock's surface%s, %.*f %s above the arc's centre";
inline constexpr char SVG_LEGEND_CONVEX_AXIS[] = " (dash-dot: the spindle's axis)";
inline constexpr char SVG_LEGEND_BALL[] =
    "a %.*f %s bar, the ball's centre on its axis at Z %.*f, the free end (right) toward +Z; "
    "neck diameter %.*f %s";
inline constexpr char SVG_LEGEND_CONVEX_PLACEMENT[] =
    "%s %.*f %s at the form's top, centre line at Z %.*f; a stop's Z is that + x (right: +Z)";

// The DXF drawing (ASCII, R12): group codes right-aligned in three
// columns, as the oldest readers take them.
#define GROOVE_PLAN_DXF_HEADER                                                          \
    "999\n%s\n"                                                                         \
    "  0\nSECTION\n  2\nHEADER\n"                                                       \
    "  9\n$ACADVER\n  1\nAC1009\n"                                                      \
    "  9\n$INSUNITS\n 70\n%d\n"                                                         \
    "  9\n$MEASUREMENT\n 70\n%d\n"                                                      \
    "  9\n$LUNITS\n 70\n2\n"                                                            \
    "  9\n$LUPREC\n 70\n%d\n"                                                           \
    "  9\n$EXTMIN\n 10\n%s\n 20\n%s\n 30\n0.0\n"                                        \
    "  9\n$EXTMAX\n 10\n%s\n 20\n%s\n 30\n0.0\n"                                        \
    "  0\nENDSEC\n"                                                                     \
    "  0\nSECTION\n  2\nTABLES\n"                                                       \
    "  0\nTABLE\n  2\nLTYPE\n 70\n1\n"                                                  \
    "  0\nLTYPE\n  2\nCONTINUOUS\n 70\n0\n  3\nSolid line\n 72\n65\n 73\n0\n 40\n0.0\n" \
    "  0\nENDTAB\n"                                                                     \
    "  0\nTABLE\n  2\nLAYER\n 70\n%u\n"
inline constexpr char DXF_START[] =
    "999\ngroove-plan: groove radius %s %s, tool diameter %s %s, path radius %s %s, %u "
    "%s\n" GROOVE_PLAN_DXF_HEADER;
inline constexpr char DXF_START_CONVEX[] =
    "999\ngroove-plan: convex form radius %s %s, tool diameter %s %s, path radius (form radius + "
    "tool radius) %s %s, %u %s\n" GROOVE_PLAN_DXF_HEADER;
inline constexpr char DXF_STOP[] = "stop";
inline constexpr char DXF_STOPS[] = "stops";
inline constexpr char DXF_LAYER[] = "  0\nLAYER\n  2\n%s\n 70\n0\n 62\n%d\n  6\nCONTINUOUS\n";
inline constexpr char DXF_ENTITIES[] = "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
inline constexpr char DXF_LINE[] =
    "  0\nLINE\n  8\n%s\n 10\n%s\n 20\n%s\n 30\n0.0\n 11\n%s\n 21\n%s\n 31\n0.0\n";
inline constexpr char DXF_ARC[] =
    "  0\nARC\n  8\n%s\n 10\n%s\n 20\n%s\n 30\n0.0\n 40\n%s\n 50\n%s\n 51\n%s\n";
inline constexpr char DXF_CIRCLE[] = "  0\nCIRCLE\n  8\n%s\n 10\n%s\n 20\n%s\n 30\n0.0\n 40\n%s\n";
inline constexpr char DXF_END[] = "  0\nENDSEC\n  0\nEOF\n";
// A groove's frame, then its tool's layers, round nose or insert.
inline constexpr char DXF_FRAME_PLACED[] =
    "X along the lathe's Z (a stop's Z is the groove centre line's Z plus x), Y the radius "
    "from the spindle axis; layers GROOVE, SURFACE, %s";
inline constexpr char DXF_FRAME_UNPLACED[] =
    "X lateral from the groove's centre line (+ toward the first edge), Y up from the arc's "
    "centre (the material below); layers GROOVE, SURFACE, %s";
inline constexpr char DXF_NOSE_LAYERS[] =
    "TOOL_CENTRE (the nose centre's path), NOSE (the nose at each stop)";
inline constexpr char DXF_INSERT_LAYERS[] =
    "TOOL_CENTRE (the corner centre's path), INSERT (the insert at each stop)";
inline constexpr char DXF_START_INSERT[] =
    "999\ngroove-plan: groove radius %s %s, insert %s %s wide with %s %s corners, corner path "
    "radius %s %s, %u %s\n" GROOVE_PLAN_DXF_HEADER;
inline constexpr char DXF_FRAME_CONVEX_PLACED[] =
    "X along the lathe's Z (a stop's Z is the form's centre line's Z plus x), Y the radius "
    "from the spindle axis; layers FORM (the convex arc), SURFACE (the part's level beyond an "
    "end), STOCK (the stock's surface at the form's top), TOOL_CENTRE (the nose centre's path), "
    "NOSE (the nose at each stop)";
inline constexpr char DXF_FRAME_CONVEX_UNPLACED[] =
    "X lateral from the form's centre line (+ toward the first edge), Y up from the arc's "
    "centre (the material to cut above the arc); layers FORM (the convex arc), SURFACE (the "
    "part's level beyond an end), STOCK (the stock's surface at the form's top), TOOL_CENTRE "
    "(the nose centre's path), NOSE (the nose at each stop)";
inline constexpr char DXF_LAYER_FORM[] = "FORM";
inline constexpr char DXF_LAYER_STOCK[] = "STOCK";
inline constexpr char DXF_LAYER_ZERO[] = "0";
inline constexpr char DXF_LAYER_GROOVE[] = "GROOVE";
inline constexpr char DXF_LAYER_SURFACE[] = "SURFACE";
inline constexpr char DXF_LAYER_TOOL_CENTRE[] = "TOOL_CENTRE";
inline constexpr char DXF_LAYER_NOSE[] = "NOSE";
inline constexpr char DXF_LAYER_INSERT[] = "INSERT";

// Help texts of the options.
inline constexpr char HELP_RADIUS[] = "groove radius (default 1 in, 25 mm)";
inline constexpr char HELP_TOOL[] = "tool (nose) diameter (default 0.25 in, 6 mm)";
inline constexpr char HELP_INSERT[] =
    "a flat-bottomed grooving insert of width W in place of the round nose (--tool)";
inline constexpr char HELP_CORNER[] =
    "the insert's corner radius, at most W / 2 (default 0.008 in, 0.2 mm)";
inline constexpr char HELP_UNITS[] = "units of every length: in or mm (default in)";
inline constexpr char HELP_STEP_X[] = "equal steps of the nose centre's lateral x";
inline constexpr char HELP_STEP_DEG[] = "equal steps of angle round the centre path (default 5)";
inline constexpr char HELP_CUSP[] =
    "equal angle steps, the fewest that leave no ridge above H (with both flanks over the "
    "whole 180 degrees: the count may be odd, and then no stop stands at the centre)";
inline constexpr char HELP_MAX_CUT[] = "equal angle steps of at most S along the centre path";
inline constexpr char HELP_FIT[] = "shrink the step so stops land on both the edge and the centre";
inline constexpr char HELP_FLANKS[] =
    "one (edge to centre) or both (edge to far edge) (default both; -f cutpath: one, groove's "
    "own table)";
inline constexpr char HELP_FROM_DEG[] =
    "a part arc from angle A (0 first edge, 90 centre line, 180 far edge; needs --to-deg)";
inline constexpr char HELP_TO_DEG[] = "a part arc to angle B, above A (needs --from-deg)";
inline constexpr char HELP_SHAPE[] =
    "groove (concave: the material inside the arc) or convex (a bead, a bull nose: the material "
    "outside it, the stock's surface at the form's top) (default groove)";
inline constexpr char HELP_BALL[] =
    "a whole ball of diameter D on the end of a bar as thick, its centre on the axis at --zc, "
    "the free end toward +Z (convex; sets the radius and the bar)";
inline constexpr char HELP_NECK[] =
    "with --ball: the stem's diameter at the chuck side (default D / 2; at least the tool's "
    "diameter, below D)";
inline constexpr char HELP_COUNT[] = "cut N grooves alike, --pitch apart (default 1)";
inline constexpr char HELP_PITCH[] =
    "distance from one groove's centre line to the next: at Z, Z - P, ... (negative: toward +Z)";
inline constexpr char HELP_OD[] = "the groove is in an outside diameter D";
inline constexpr char HELP_BORE[] = "the groove is in a bore of diameter D";
inline constexpr char HELP_CENTRE_DEPTH[] =
    "how far the arc's centre lies below the surface (default 0)";
inline constexpr char HELP_ZC[] = "Z of the groove's centre line (default 0)";
inline constexpr char HELP_ZREF[] =
    "nose point touched off for Z: centre, left (-r) or right (+r) (default centre)";
inline constexpr char HELP_DIAL[] = "cross-slide dial reads diameter or radius (default diameter)";
inline constexpr char HELP_FORMAT[] = "table, csv, gcode, svg, cutpath or dxf (default table)";
inline constexpr char HELP_OUTPUT[] = "output file (default standard output; - is standard output)";
inline constexpr char HELP_FORCE[] =
    "replace the output file even when it is read-only or has other hard links";
inline constexpr char HELP_DECIMALS[] =
    "decimals of lengths (default 4 in inches, 3 in millimetres)";
inline constexpr char HELP_DIALECT[] = "G-code dialect: fanuc, linuxcnc or g1 (default fanuc)";
inline constexpr char HELP_FEED[] =
    "feed per revolution (default 0.002 in, 0.05 mm; at most 0.02 in, 0.5 mm)";
inline constexpr char HELP_FEED_PER_MIN[] = "feed per minute in place of --feed (g1 needs it)";
inline constexpr char HELP_RPM[] = "G-code constant spindle speed (default 300 rpm)";
inline constexpr char HELP_CSS[] =
    "G-code constant surface speed, ft/min or m/min (needs --max-rpm)";
inline constexpr char HELP_MAX_RPM[] = "G-code spindle speed limit with --css";
inline constexpr char HELP_SPINDLE[] = "G-code spindle direction: cw (M3, default) or ccw (M4)";
inline constexpr char HELP_TOOL_NUMBER[] = "G-code tool and offset number, 1 to 99 (default 1)";
inline constexpr char HELP_COOLANT[] = "G-code coolant: off (default), flood (M8) or mist (M7)";
inline constexpr char HELP_PROGRAM_NUMBER[] = "fanuc program number, 1 to 9999 (default 1000)";
inline constexpr char HELP_END[] =
    "G-code end: home (reference return, or to --index's position; default) or stay (g1: stay "
    "only)";
inline constexpr char HELP_INDEX[] =
    "G-code tool-change position, X a diameter: the tool is called there and the end returns "
    "there (default the reference point: G28, X first, then Z)";
inline constexpr char HELP_OPTIONAL_STOP[] =
    "G-code optional stop (M01 on fanuc, M1 elsewhere) before each operation after the first "
    "(default none)";
inline constexpr char HELP_WORK_OFFSET[] =
    "G-code work offset, G54 to G59, set in the safety block (default none: the program runs in "
    "the offset that is active)";
inline constexpr char HELP_FACE[] =
    "Z of the part's face (needed with --bore for G-code); nothing in front of it is cut";
inline constexpr char HELP_STOCK[] =
    "the raw stock's diameter (default the --od or --bore): cuts into it feed from the "
    "clearance above it";
inline constexpr char HELP_REACH[] =
    "the holder's largest groove depth: a deeper groove is refused";
inline constexpr char HELP_RAPID[] =
    "rapid rate for the cycle time, units per minute (default 100 in, 2500 mm)";
inline constexpr char HELP_CLEARANCE[] =
    "clearance above the surface and in front of the face (default 0.05 in, 1 mm)";
inline constexpr char HELP_FINISH[] = "finish pass of the tip: arc or none (default arc)";
inline constexpr char HELP_VERSION[] = "print the version and exit";

// Words shared by the outputs' headers.
inline constexpr char UNIT_INCH[] = "in";
inline constexpr char UNIT_MM[] = "mm";

// Roughing and finishing: the options, the refusals and the program's texts.
inline constexpr char HELP_STRATEGY[] =
    "plunge (a plunge per stop) or rough-finish (balanced roughing plunges, then a finish pass "
    "down each flank; the default, where the form is roughed)";
inline constexpr char HELP_STEPOVER[] =
    "rough-finish: the largest lateral step between roughing plunges, at most the tool diameter "
    "(default the largest whose ridges the finish can take, at most 0.8 of the tool diameter); "
    "an insert's at most its flat, W - 2C";
inline constexpr char HELP_ALLOWANCE[] =
    "rough-finish: left on the arc for the finish (default 0.01 in, 0.25 mm)";
inline constexpr char HELP_PECK[] =
    "retract after each P of depth of a plunge, to break the chip (default no pecks)";
inline constexpr char HELP_PECK_RETRACT[] =
    "the retract of a peck (default P / 4, at least 0.002 in, 0.05 mm)";
inline constexpr char HELP_DWELL[] = "seconds at the bottom of each plunge (default 0)";
inline constexpr char HELP_APPROACH[] =
    "fed through air above where the nose first meets material (default 0.005 in, 0.1 mm)";
inline constexpr char HELP_FINISH_FEED[] = "feed of the finish passes (default the --feed)";
inline constexpr char HELP_MAX_FINISH[] =
    "the most the finish may take in one pass: allowance and ridges (default 0.03 in, 0.75 mm)";
inline constexpr char STRATEGY_FOR_PART_ARC[] =
    "--strategy %s: a part arc (--from-deg, --to-deg) is cut a plunge per stop (--strategy "
    "plunge, its default)";
inline constexpr char NEEDS_ROUGH_FINISH[] = "%s %s: needs --strategy rough-finish";
inline constexpr char FINISH_FEED_TOO_HIGH[] =
    "%s %s: above %s per revolution (the feeds are per revolution: give "
    "--feed-per-min F, and --finish-feed per minute, for feeds per minute)";
inline constexpr char RETRACT_NEEDS_PECK[] = "%s %s: needs --peck";
inline constexpr char STEPOVER_TOO_WIDE[] =
    "--stepover %g: wider than the tool's nose (diameter %g); give at most %g";
inline constexpr char STEPOVER_ABOVE_FLAT[] =
    "--stepover %g: wider than the insert's flat (%g, its width less both corners); give at "
    "most %g";
inline constexpr char ALLOWANCE_TOO_LARGE_FOR_INSERT[] =
    "--allowance %g: the roughing arc (radius %g) is narrower than half the insert (width %g); "
    "give at most %g or --strategy plunge";
inline constexpr char ALLOWANCE_FILLS_FINISH[] =
    "--allowance %g: the finish would take more than --max-finish %g; give a smaller "
    "allowance (below %g) or a larger --max-finish";
inline constexpr char ALLOWANCE_TOO_LARGE[] =
    "--allowance %g: it leaves no roughing arc in a groove of radius %g; give less than %g, or "
    "--strategy plunge";
inline constexpr char TOO_MANY_ROUGHING_PLUNGES[] =
    "--max-finish %g: roughing within it takes more than %u plunges; give a larger "
    "--max-finish, a smaller --allowance or a larger --stepover";
inline constexpr char PLUNGE_FINISH_TOO_DEEP[] =
    "--max-finish %g: the finish would take %g (the ridges between the stops); give a smaller "
    "step, a larger --max-finish or --strategy rough-finish";
inline constexpr char PLUNGES_ONLY_FINISH_TOO_DEEP[] =
    "--max-finish %g: the finish would take %g (the ridges between the stops); give a smaller "
    "step or a larger --max-finish";
inline constexpr char GCODE_ROUGHING[] =
    "ROUGH-FINISH, %u ROUGHING %s FROM THE CENTRE LINE OUT, %s";
inline constexpr char GCODE_ROUGHING_STEPS[] =
    "STEPOVER %s%s, ALLOWANCE %s, RIDGES UP TO %s ABOVE THE ROUGHING ARC";
inline constexpr char GCODE_ROUGHING_BOTH_FLANKS[] = "ALTERNATELY ON EACH FLANK";
inline constexpr char GCODE_ROUGHING_ONE_FLANK[] = "TOWARD THE FIRST EDGE";
inline constexpr char GCODE_STEPOVER_DEFAULT[] = ", THE DEFAULT";
inline constexpr char GCODE_STEPS_UNUSED[] =
    "THE STEP GIVEN LAYS OUT NO CUT HERE, --STRATEGY PLUNGE CUTS AT ITS STOPS";
inline constexpr char GCODE_PLUNGING[] = "PLUNGE, ONE PLUNGE PER STOP";
inline constexpr char GCODE_PECKS[] = "PECKS OF %s, RETRACT %s";
inline constexpr char GCODE_DWELL_NOTE[] = "DWELL %#.3f S AT THE BOTTOM OF EACH PLUNGE";
inline constexpr char GCODE_FINISHING[] =
    "FINISH, %s DOWN FROM THE WALL TO THE CENTRE LINE, AT MOST %s DEEP, FEED %#.*f";
inline constexpr char GCODE_ONE_PASS[] = "ONE PASS";
inline constexpr char GCODE_FINISHING_PART_ARC[] =
    "FINISH, DOWNHILL FROM EACH END OF THE ARC TOWARD THE CENTRE LINE, AT MOST %s DEEP, "
    "FEED %#.*f";
inline constexpr char GCODE_FINISH_PART_PASS[] = "FINISH PASS, DOWNHILL FROM THE %s END";
inline constexpr char GCODE_PASS_PER_FLANK[] = "ONE PASS PER FLANK";
inline constexpr char GCODE_APPROACH_NOTE[] =
    "EACH CUT FEEDS FROM %s ABOVE WHERE THE NOSE FIRST MEETS WHAT A CUT LEFT, FROM %s ABOVE THE "
    "RAW STOCK, DIAMETER %s";
inline constexpr char GCODE_STOPS_BEFORE_FACE[] =
    "STOPS 1 TO %u LIE IN FRONT OF THE FACE, LEFT OUT";
inline constexpr char GCODE_FACE_CUT_OFF[] =
    "NOTHING IN FRONT OF THE FACE IS CUT - PLUNGES THERE LEFT OUT, FINISH PASSES START OR END "
    "AT IT";
inline constexpr char GCODE_DEEP_PLUNGE[] =
    "THE DEEPEST PLUNGE CUTS %s IN ONE FEED, MORE THAN THREE TOOL WIDTHS - PECK %s, --PECK, "
    "WOULD BREAK ITS CHIPS";
inline constexpr char GCODE_TIME_SPLIT[] = "CUTTING %s, FEED THROUGH AIR %s, RAPIDS %s";
inline constexpr char GCODE_ROUGHING_START[] = "ROUGHING";
inline constexpr char GCODE_GROOVES[] =
    "%d GROOVES ALIKE, PITCH %s, CENTRE LINES Z%s TO Z%s, EACH CUT WHOLE IN TURN";
inline constexpr char GCODE_GROOVE_START[] = "GROOVE %u OF %d, CENTRE LINE Z%#.*f";
inline constexpr char GCODE_CONVEX_FORMS[] =
    "%d CONVEX FORMS ALIKE, PITCH %s, CENTRE LINES Z%s TO Z%s, EACH CUT WHOLE IN "
    "TURN";
inline constexpr char GCODE_FORM_START[] = "FORM %u OF %d, CENTRE LINE Z%#.*f";
inline constexpr char GCODE_FINISH_PASS[] = "FINISH PASS, THE %s FLANK, DOWN TO THE CENTRE LINE";
inline constexpr char GCODE_FINISH_PASS_INSERT[] =
    "FINISH PASS, THE %s FLANK, DOWN TO THE CENTRE LINE - THE %s CORNER RIDES THE ARC, THE "
    "PROGRAMMED POINT STAYS THE INSERT BOTTOM IN X AND THE %s IN Z";
inline constexpr char GCODE_PLUS_Z_CORNER[] = "RIGHT +Z";
inline constexpr char GCODE_MINUS_Z_CORNER[] = "LEFT -Z";
inline constexpr char GCODE_FIRST[] = "FIRST";
inline constexpr char GCODE_FAR[] = "FAR";
inline constexpr char GCODE_DWELL_FANUC[] = "G04 P%d\n";
inline constexpr char GCODE_DWELL_SECONDS[] = "G4 P%#.3f\n";
inline constexpr char GCODE_FINISH_FEED_X[] = "G1 X%#.*f F%#.*f\n";
inline constexpr char GCODE_FINISH_ARC[] = "%s X%#.*f Z%#.*f I%#.*f K%#.*f F%#.*f\n";
inline constexpr char GCODE_FINISH_CHORD[] = "G1 Z%#.*f X%#.*f F%#.*f\n";

// The picture of a program's cutting.
inline constexpr char SVG_ALLOWANCE_BAND[] =
    "<path d=\"M %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 0 %.2f %.2f Z\" "
    "fill=\"#f0c020\" fill-opacity=\"0.45\" stroke=\"none\"/>\n";
inline constexpr char SVG_PLUNGE_LINE[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" stroke=\"#1060c0\" stroke-width=\"1.2\"/>\n";
inline constexpr char SVG_ROUGH_NOSE[] =
    "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"none\" stroke=\"#1060c0\" "
    "stroke-width=\"0.8\" stroke-dasharray=\"3 2\"/>\n";
inline constexpr char SVG_PECK[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" stroke=\"#e07000\" stroke-width=\"2.5\"/>\n";
inline constexpr char SVG_FINISH_LINE[] =
    "<path d=\"M %.2f %.2f L %.2f %.2f\" stroke=\"#109030\" stroke-width=\"2\" fill=\"none\"/>\n";
inline constexpr char SVG_FINISH_ARC[] =
    "<path d=\"M %.2f %.2f A %.2f %.2f 0 0 %d %.2f %.2f\" stroke=\"#109030\" stroke-width=\"2\" "
    "fill=\"none\"/>\n";
inline constexpr char SVG_LEGEND_ROUGHING[] =
    "rough-finish: %u roughing %s from the centre line out (blue, %s at each bottom), pecks "
    "(orange)";
inline constexpr char SVG_LEGEND_FINISHING[] =
    "then %s (green: %s); yellow: the allowance of %.*f %s";
inline constexpr char SVG_LEGEND_PLUNGING[] =
    "plunge: one plunge per stop (blue, %s at each bottom), pecks (orange)";
inline constexpr char SVG_LEGEND_FINISHING_PLUNGES[] = "then %s (green: %s)";
inline constexpr char SVG_PLUNGE[] = "plunge";
inline constexpr char SVG_PLUNGES[] = "plunges";
// What the cutting picture draws at each plunge's bottom, and what the
// finish's path is the path of.
inline constexpr char SVG_NOSE_DASHED[] = "the nose dashed";
inline constexpr char SVG_INSERT_OUTLINED[] = "the insert outlined";
inline constexpr char SVG_NOSE_PATH[] = "the nose centre's path";
inline constexpr char SVG_INSERT_PATH[] = "the path of the insert's middle at its corners' centres";
// The finish passes: over both flanks, the first only, or a part arc's.
inline constexpr char SVG_FINISH_EACH_WALL[] = "a finish pass down each wall";
inline constexpr char SVG_FINISH_FIRST_WALL[] =
    "a finish pass down the first wall to the centre line";
inline constexpr char SVG_FINISH_PART_ARC[] =
    "a finish pass downhill from each end of the arc toward the centre line";
inline constexpr char SVG_LEGEND_TIME_SPLIT[] =
    "cycle time about %s: cutting %s, feed through air %s, rapids %s";
inline constexpr char TABLE_CUTTING_ROUGH[] =
    "cutting: rough-finish, %u roughing %s from the centre line out, %s, stepover %.*f %s%s, "
    "allowance %.*f %s, ridges up to %.*f %s above the roughing arc; "
    "finish %s down from the wall, at most %.*f %s\n";
inline constexpr char TABLE_STEPOVER_DEFAULT[] = " (the default)";
inline constexpr char TABLE_ROUGHING_BOTH_FLANKS[] = "alternately on each flank";
inline constexpr char TABLE_ROUGHING_ONE_FLANK[] = "toward the first edge";
inline constexpr char TABLE_CUTTING_PLUNGE[] =
    "cutting: plunge, one plunge per stop; finish %s down from the wall, at most %.*f %s\n";
inline constexpr char TABLE_ONE_PASS[] = "one pass";
inline constexpr char TABLE_PASS_PER_FLANK[] = "one pass per flank";
inline constexpr char TABLE_TIME_SPLIT[] = "of it cutting %s, feed through air %s, rapids %s\n";
inline constexpr char TABLE_STOPS_BEFORE_FACE[] =
    "rows 1 to %u lie in front of the face at Z %.*f: nothing to cut there, the program leaves "
    "them out\n";
inline constexpr char TABLE_ROUGHING_HEAD[] =
    "roughing plunges in cutting order (x of the nose centre, Z, the tip's X where feeding "
    "starts, just above the material, and at the bottom):\n";
inline constexpr char TABLE_ROUGHING_ROW[] = "%*u %*.*f %*.*f %*.*f %*.*f\n";
inline constexpr char CSV_MOVES_HEADER[] = "move,kind,z,%s,length,air,seconds";
inline constexpr char CSV_MOVE[] = "%u,%s,%.*f,%.*f,%.*f,%.*f,%.3f";
inline constexpr char CSV_X_DIAMETER[] = "x_dia";
inline constexpr char MOVE_RAPID[] = "rapid";
inline constexpr char MOVE_FEED[] = "feed";
inline constexpr char MOVE_PECK_RETRACT[] = "peck retract";
inline constexpr char MOVE_FINISH[] = "finish";
inline constexpr char MOVE_DWELL[] = "dwell";

}  // namespace plan_messages
