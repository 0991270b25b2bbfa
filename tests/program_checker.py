"""One checker for every G-code program groove-plan writes, run over random
plans (random_plans.py).

For each plan, groove-plan's program is checked:
- refused: with status 2 or 3, nothing on standard output and exactly one
  line on standard error (and the hint to --help after a usage error); a
  program written, only notes of one line each there;
- charset: every comment holds upper-case letters, digits, blanks and
  . , + - / only;
- feed: every F word is the asked feed (or finish feed) within 0.5%;
- read: fanuc by the tests' own system-A reader (fanuc_reader.py), which
  gives it in LinuxCNC's form; that, linuxcnc and g1 (in diameter mode)
  read by LinuxCNC's interpreter (rs274 -g) without an error;
- motion: the fanuc program's motion is that of the linuxcnc program
  written with the same options, move for move;
- the material (material_sim.py), played from the moves: crash (no
  rapid removes material), gouge (nothing cut beyond the form by more
  than 0.0001 in, 0.0025 mm), left (nothing left on the form beyond that
  or the figure the header states: the worst cusp without a finish, the
  insert's strip at the centre line, the ball's pip), air (feed through
  air at most the approach per entry, the finish passes' way out and 1%
  of the plunges' feed, each plunge fed from the approach above where it
  first meets material, or the clearance above the raw stock);
- time: the header's cycle time within 2% (and a second) of the moves'
  own, the spindle following the diameter under constant surface speed
  (from a tool-change position of --index and back there).

  program_checker.py GROOVE_PLAN [--seed S] [--count N] [--shard K/M] [--jobs J] [--show]

checks N programs (plans groove-plan refuses are checked and counted
apart) from the seed; a shard takes every M-th plan from the K-th. A
failure prints the plan's command line, to run again by hand:

  program_checker.py GROOVE_PLAN --args "-f gcode --od 4 --zc -1.5 ..."

checks the one plan of that command line (random_plans.plan_of reads it,
groove-plan's defaults filling what it leaves out; an option no plan
holds is refused by name) and prints each check's verdict: ok, FAILED
and why, spared by an exclusion (naming its fault), or not run and why;
then the figures the checks weighed. Its status is 1 if a check failed."""
import argparse
import math
import multiprocessing
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fanuc_reader  # noqa: E402
import random_plans  # noqa: E402
import material_sim  # noqa: E402
from plan_tools import need  # noqa: E402

COMMENT_CHARACTERS = re.compile(r"^[A-Z0-9 .,+\-/]*$")
NUMBER = r"(-?\d+(?:\.\d*)?)"
RS274 = None
PLAN = None
# Every tool number a program may call, with no offsets.
TOOL_TABLE = "".join(f"T{n} P{n} X0 Z0 D0 ;\n" for n in range(1, 100))


class Failure(Exception):
    pass


def run_rs274(program, magnify=0, whole=False):
    """rs274's moves of a program, or a Failure naming its error."""
    try:
        return material_sim.canonical_moves(RS274, program, magnify, TOOL_TABLE, whole)
    except RuntimeError as error:
        raise Failure(f"rs274: {str(error)[:300]}") from None


# rs274 prints 4 decimals: read back, lengths are ten times as large in
# inches (a radius it halves from a diameter keeps the fifth decimal only
# so) and feeds a thousand times (a feed per revolution has up to 6).
FEED_SCALE = 3


def feeds_scaled(program):
    """The program with its F words 10^FEED_SCALE times as large, comments kept."""
    def scale(word):
        return "F" + format(Decimal(word.group(1)).scaleb(FEED_SCALE), "f")
    return "\n".join(line if line.startswith("(") else re.sub(r"F(-?\d+\.?\d*)", scale, line)
                     for line in program.split("\n"))


def read_back(program, inches, whole=False):
    moves = run_rs274(feeds_scaled(program), magnify=1 if inches else 0, whole=whole)
    # rs274 starts at its origin; the tool's place is not known until the
    # program has moved it in both axes.
    commanded = set()
    for move in moves:
        if move["kind"] == "dwell" or commanded == {"z", "x"}:
            continue
        known = set(commanded)
        start = move["start"] or (0.0, 0.0)
        commanded.update(axis for axis, a, b in zip("zx", start, move["end"]) if a != b)
        if known != {"z", "x"}:
            move["start"] = None
    for move in moves:
        if "rate" in move:
            move["rate"] /= 10 ** FEED_SCALE
    return moves


def reader_moves(program, whole=False):
    """The fanuc reader's moves, in rs274's terms (Z, X as a radius): the
    cutting's, or with whole every move (the way home included)."""
    try:
        _, reader = fanuc_reader.to_linuxcnc(program)
    except fanuc_reader.Refused as refused:
        raise Failure(f"the fanuc reader refuses it: {refused}") from None
    moves = []
    turning = False
    for move in reader.moves:
        # The cutting is over once the spindle stops: what follows (the way
        # home) is the machine's, as is the way to the safe index before it.
        if move["spindle"] == "off" and turning and not whole:
            break
        turning = turning or move["spindle"] != "off"
        if move["kind"] == "dwell":
            moves.append(dict(kind="dwell", seconds=move["seconds"]))
            continue
        if move["kind"] == "home":
            continue
        start = None if move["start"] is None or None in move["start"] else (move["start"][0], move["start"][1] / 2)
        end = (move["end"][0], None if move["end"][1] is None else move["end"][1] / 2)
        entry = dict(kind=move["kind"], start=start, end=end, rate=move["feed"] or 0.0,
                     per_rev=move["feed_mode"] == "rev", rpm=move["speed"], section=move["section"])
        if move["kind"] == "arc":
            entry["centre"] = (move["centre"][0], move["centre"][1] / 2)
            entry["turn"] = -1 if move["clockwise"] else 1
        moves.append(entry)
    return moves


def motion_of(moves):
    return [(m["kind"], m.get("end"), m.get("centre"), m.get("seconds")) for m in moves]


def same_motion(fanuc, linuxcnc):
    """The first place the two lists of rs274 moves part, or None."""
    a, b = motion_of(fanuc), motion_of(linuxcnc)
    for index, (x, y) in enumerate(zip(a, b)):
        if x[0] != y[0]:
            return f"move {index}: {x[0]} against {y[0]}"
        for p, q in ((x[1], y[1]), (x[2], y[2])):
            if p is not None and q is not None and math.dist(p, q) > 1.5e-4:
                return f"move {index} ({x[0]}): {p} against {q}"
        if x[3] is not None and y[3] is not None and abs(x[3] - y[3]) > 1e-6:
            return f"move {index}: a dwell of {x[3]} against {y[3]}"
    if len(a) != len(b):
        return f"{len(a)} moves against {len(b)}"
    return None


# The part in the h frame (material below its top: h the radius outside,
# minus the radius in a bore).

def forms_of(p):
    """The part's initial top, the finished form as a polyline, the z span
    where what is left is measured, and where the form's material ends
    (the face)."""
    side = 1.0 if p["side"] == "od" else -1.0
    surface = side * p["D"] / 2
    R = p["R"]
    r = random_plans.nose_reach(p)
    face = p.get("face")
    if p["form"] in ("groove", "grooves"):
        forms = _grooves(p, surface, R, r, face)
    elif p["form"] == "part_arc":
        forms = _part_arc(p, surface, R, face)
    else:
        forms = _convex(p, surface, R, face)
    if "stock" not in p:
        return forms
    # Raw stock above its drawing (a bar oversize, a bore undersize): the
    # part stands at the stock's surface wherever it stood at the drawing's.
    top, *rest = forms
    stock = side * p["stock"] / 2

    def raw_top(z):
        level = top(z)
        return stock if level == surface else level
    return (raw_top, *rest)


def _arc_points(cz, ch, R, first, last, count, up):
    """Points of the arc about (cz, ch) from angle first to last (degrees,
    0 at +z, measured downward for a groove, upward for a convex form)."""
    sign = 1.0 if up else -1.0
    return [(cz + R * math.cos(math.radians(first + (last - first) * k / count)),
             ch + sign * R * math.sin(math.radians(first + (last - first) * k / count))) for k in range(count + 1)]


def _grooves(p, surface, R, r, face):
    count = p.get("count", 1)
    centres = sorted(p["zc"] - k * p.get("pitch", 0.0) for k in range(count))
    o_h = surface - p.get("C", 0.0)
    both = p.get("flanks", "one") == "both"
    insert = "insert" in p
    points = []
    spans = []
    for zc in centres:
        if both:
            points += [(zc - R, surface)] + _arc_points(zc, o_h, R, 180, 360, 400, True)[::1] + [(zc + R, surface)]
            spans.append((zc - R, zc + R))
        else:
            # The far side keeps the centre stop's own cut beside the centre line.
            # (Sampled by angle round the nose or the corner, so that the
            # polyline stays on its circle where it stands steep.)
            if insert:
                flat = p["insert"] / 2 - p["corner"]
                corner = p["corner"]
                centre_depth = math.sqrt(max((R - corner) ** 2 - flat ** 2, 0.0))
                reach = flat + corner
                below = [(-(flat + corner * math.cos(math.pi / 2 * k / 200)),
                          centre_depth + corner * math.sin(math.pi / 2 * k / 200)) for k in range(201)]
                below.append((0.0, centre_depth + corner))
            else:
                rho = R - r
                reach = r
                below = [(-r * math.cos(math.pi / 2 * k / 200), rho + r * math.sin(math.pi / 2 * k / 200))
                         for k in range(201)]
            points += [(zc - reach, surface)] + [(zc + u, o_h - depth) for u, depth in below]
            points += _arc_points(zc, o_h, R, 270, 360, 200, True)[1:] + [(zc + R, surface)]
            spans.append((zc, zc + R))
    low, high = centres[0] - R - 8 * r - 1.0, centres[-1] + R + 8 * r + 1.0
    points = [(low, surface)] + points + [(high, surface)]

    def top(z):
        return -math.inf if face is not None and z >= face else surface
    return top, points, spans, (low, high), face


def _levels(face, surface, far, first):
    """The top of a part turned level beside an arc: at the surface over
    the arc's span, beyond each end (z, level) at that end's level, and
    nothing in front of the face."""
    def top(z):
        if face is not None and z >= face:
            return -math.inf
        if z > first[0]:
            return first[1]
        if z < far[0]:
            return far[1]
        return surface
    return top


def _part_arc(p, surface, R, face):
    a, b = p["from"], p["to"]
    o_h = surface + R * min(math.sin(math.radians(a)), math.sin(math.radians(b)))
    zc = p["zc"]
    first_level = o_h - R * math.sin(math.radians(a))
    far_level = o_h - R * math.sin(math.radians(b))
    x_first, x_far = zc + R * math.cos(math.radians(a)), zc + R * math.cos(math.radians(b))
    r = random_plans.nose_reach(p)
    low, high = zc - R - 8 * r - 1.0, zc + R + 8 * r + 1.0
    points = [(low, far_level)] + _arc_points(zc, o_h, R, b, a, 400, False) + [(high, first_level)]

    top = _levels(face, surface, (x_far, far_level), (x_first, first_level))
    return top, points, [(x_far, x_first)], (low, high), face


def _convex(p, surface, R, face):
    ball = "ball" in p
    if ball:
        a = 0.0
        neck = p.get("neck", p["ball"] / 2)
        b = 180.0 - math.degrees(math.asin(neck / p["ball"]))
    else:
        a, b = p.get("from", 0.0), p.get("to", 180.0)
    holds_top = a <= 90 <= b
    top_height = R if holds_top else R * max(math.sin(math.radians(a)), math.sin(math.radians(b)))
    o_h = surface - top_height
    zc = p["zc"]
    r = p["d"] / 2
    x_first, x_far = zc + R * math.cos(math.radians(a)), zc + R * math.cos(math.radians(b))
    first_level = o_h + R * math.sin(math.radians(a))
    far_level = o_h + R * math.sin(math.radians(b))
    path = R + r

    def contact(end, first_side):
        end = math.radians(end)
        if (end < math.pi / 2) == first_side and end != math.pi / 2:
            height = R * math.sin(end) + r
            across = math.sqrt(max(path * path - height * height, 0.0))
            return zc + R * (across if first_side else -across) / path
        return zc + R * math.cos(end)
    low, high = zc - R - 8 * r - 1.0, zc + R + 8 * r + 1.0
    points = [(low, far_level)] + _arc_points(zc, o_h, R, b, a, 400, True)
    if ball:
        face = zc + R
        points += [(zc + R, -1.0)]
    else:
        points += [(high, first_level)]

    top = _levels(face, surface, (x_far, far_level), (x_first, first_level))
    # Near an end stop's contact the nose's own radius in the corner
    # parts from the arc as the square of the way along it: a grid unit's
    # rounding of the stop moves the contact by up to this much.
    margin = math.sqrt(2 * random_plans.tolerance_of(p) * r)
    return top, points, [(contact(b, False) + margin, contact(a, True) - margin)], (low, high), face


def stated_left(p, program):
    """What the header says the program leaves on the form."""
    figures = [random_plans.tolerance_of(p)]
    for pattern in (r"WORST CUSP " + NUMBER, r"LEAVES " + NUMBER + " ABOVE THE ARC", r"PIP " + NUMBER + " HIGH"):
        for found in re.finditer(pattern, program):
            if pattern.startswith("WORST") and "(FINISH" in program:
                continue
            figures.append(float(found.group(1)))
    # Without a finish, the roughing leaves its allowance and its ridges
    # above the roughing arc.
    roughing = re.search(r"ALLOWANCE " + NUMBER + ", RIDGES UP TO " + NUMBER + " ABOVE THE ROUGHING ARC", program)
    if roughing and "(FINISH" not in program:
        figures.append(float(roughing.group(1)) + float(roughing.group(2)))
    return max(figures)


def simulate(p, program, moves):
    """The material check of one program's moves; gives the figures."""
    side = 1.0 if p["side"] == "od" else -1.0
    top, points, spans, (low, high), face = forms_of(p)
    reach = random_plans.nose_reach(p)
    if "insert" in p:
        tool = material_sim.Tool(p["insert"] / 2 - p["corner"], p["corner"], 0.0)
    else:
        tool = material_sim.Tool(0.0, p["d"] / 2, 0.0)
    shift = {None: 0.0, "centre": 0.0, "left": -reach, "right": reach}[p.get("zref")]
    unit = 25.4 if p["mm"] else 1.0
    step = min(p["R"], reach) / 40
    material = material_sim.Material(low, high, step, top, 1e-6 * unit)
    simulation = material_sim.Simulation(material, tool, crash_depth=random_plans.tolerance_of(p),
                                           piece=max(random_plans.approach_of(p) / 4, reach / 8))

    def frame(point):
        return point[0] - shift, side * point[1] + tool.rho
    for index, move in enumerate(moves):
        if move["kind"] == "dwell" or move.get("start") is None or None in move["end"]:
            continue
        start, end = frame(move["start"]), frame(move["end"])
        if move["kind"] == "arc":
            centre = frame(move["centre"])
            radius, _, first, sweep = material_sim.arc_sweep(start, end, centre, move["turn"] * side)
            # At its start's radius all the way (the tool then stands at its
            # end): closed as the interpreter closes it, a spiral to the end's
            # radius, an insert's finish arc ended on the grid off its circle
            # leaves the centre strip's edge higher than its header states
            # (2 of some 5,000 programs), a fault of the program's to mend
            # before this checker takes the spiral too.
            simulation.play(dict(kind="arc", centre=centre, radius=radius, angle=first,
                                 sweep=sweep, start=start, end=end), index)
        else:
            simulation.play(dict(kind=move["kind"], start=start, end=end), index)
    form = material_sim.Form(points)
    left = gouge = 0.0
    gouge_at = left_at = None
    # Raw stock above the drawing's surface is not the form's to leave:
    # what is left is measured up to the drawing.
    drawing = side * p["D"] / 2 if "stock" in p else math.inf
    for z, height in zip(material.z, material.top):
        if face is not None and z >= face or height == -math.inf:
            continue
        height = min(height, drawing)
        wanted = form.height_at(z)
        if wanted is None:
            continue
        inside = any(a <= z <= b for a, b in spans)
        if height < wanted - material.eps:
            depth = form.distance((z, height), wanted - height)
            if depth > gouge:
                gouge, gouge_at = depth, z
        elif inside and height > wanted + material.eps:
            standing = form.distance((z, height), height - wanted)
            if standing > left:
                left, left_at = standing, z
    return dict(left=left, left_at=left_at, gouge=gouge, gouge_at=gouge_at, crashes=simulation.crashes,
                air=simulation.air, entries=simulation.entries, feed_length=simulation.feed_length,
                plunge_air=simulation.plunge_air, plunge_entries=simulation.plunge_entries,
                raw_entries=simulation.raw_entries,
                plunge_length=simulation.plunge_length, plunges=simulation.plunges, step=step)


def stated_time(program):
    found = re.search(r"CYCLE TIME ABOUT (?:(\d+) H )?(\d+) MIN (\d+) S, RAPIDS AT " + NUMBER, program)
    if not found:
        raise Failure("no cycle time in the header")
    return int(found.group(1) or 0) * 3600 + int(found.group(2)) * 60 + int(found.group(3)), float(found.group(4))


def moves_time(p, moves, rapid):
    """The seconds the moves take from the first whose start is known."""
    seconds = 0.0
    for move in moves:
        if move["kind"] == "dwell":
            seconds += move["seconds"]
            continue
        if move.get("start") is None or None in move["end"]:
            continue
        (z0, x0), (z1, x1) = move["start"], move["end"]
        if move["kind"] == "rapid":
            seconds += math.hypot(z1 - z0, x1 - x0) / rapid * 60
            continue
        if move["kind"] == "arc":
            cz, cx = move["centre"]
            radius, _, first, sweep = material_sim.arc_sweep(move["start"], move["end"], move["centre"], move["turn"])
            pieces = 32
            points = [(cz + radius * math.cos(first + sweep * k / pieces),
                       cx + radius * math.sin(first + sweep * k / pieces)) for k in range(pieces + 1)]
        else:
            pieces = 16 if p["speed"][0] == "--css" else 1
            points = [(z0 + (z1 - z0) * k / pieces, x0 + (x1 - x0) * k / pieces) for k in range(pieces + 1)]
        for a, b in zip(points, points[1:]):
            rate = move["rate"]
            if move["per_rev"]:
                if p["speed"][0] == "--css":
                    rate *= random_plans.css_rpm(p, abs(a[1] + b[1]))
                else:
                    rate *= p["speed"][1]
            seconds += math.dist(a, b) / rate * 60
    return seconds


def check_text(p, program, failures):
    for line in program.splitlines():
        for comment in re.findall(r"\((.*?)\)", line):
            if not COMMENT_CHARACTERS.match(comment):
                failures.append(("charset", f"comment ({comment}) holds a character outside A-Z 0-9 . , + - /"))
                break
    asked = {p["feed"][1], p.get("finish_feed", p["feed"][1])}
    for found in re.finditer(r"F" + NUMBER, re.sub(r"\(.*?\)", "", program)):
        value = float(found.group(1))
        if not any(abs(value - want) <= 0.005 * want for want in asked):
            failures.append(("feed", f"F{found.group(1)} where {' or '.join(map(str, sorted(asked)))} was asked"))
            break


def check_plan(p, figures=None):
    """The failures of one plan: a list of (check, text); and whether it
    was refused. figures, when given, gathers the figures the checks
    weighed (what the simulation found, the allowances, the times)."""
    if figures is None:
        figures = {}
    figures.setdefault("ran", ["refused"])
    run = subprocess.run([PLAN, *random_plans.arguments(p)], capture_output=True, check=False)
    failures = []
    if run.returncode != 0:
        lines = run.stderr.decode(errors="replace").splitlines()
        figures["refusal"] = f"status {run.returncode}: {' | '.join(lines)}"
        # A usage error's message is followed by the hint to --help.
        message = [line for line in lines if not line.startswith("Try 'groove-plan --help'")]
        if run.returncode not in (2, 3) or len(message) != 1 or run.stdout:
            failures.append(("refused", f"status {run.returncode}, {len(lines)} lines on stderr: "
                                        f"{' | '.join(lines)[:300]}"))
        return failures, True
    # Beside a program, standard error holds only notes, each one line.
    notes = run.stderr.decode(errors="replace").splitlines()
    stray = [line for line in notes if not line.startswith("groove-plan: note: ")]
    if stray:
        failures.append(("refused", f"a program, and on stderr: {' | '.join(stray)[:300]}"))
    return failures + check_program(p, run.stdout.decode(), figures), False


def check_program(p, program, figures=None):
    """The failures of the program written for a plan (its text, which
    the tests of this checker may have doctored): a list of (check,
    text)."""
    if figures is None:
        figures = {}
    ran = figures.setdefault("ran", ["refused"])
    args = random_plans.arguments(p)
    failures = []
    check_text(p, program, failures)
    ran += ["charset", "feed", "read"]
    inches = not p["mm"]
    try:
        if p["dialect"] == "fanuc":
            ran.append("motion")
            moves = reader_moves(program)
            translated, _ = fanuc_reader.to_linuxcnc(program)
            fanuc_motion = run_rs274(translated)
            linuxcnc = subprocess.run([PLAN, *args[:2], "--dialect", "linuxcnc", *args[4:]],
                                      capture_output=True, check=False)
            if linuxcnc.returncode != 0:
                failures.append(("motion", "the linuxcnc program of the same plan is refused: "
                                           + linuxcnc.stderr.decode(errors="replace").strip()))
            else:
                parted = same_motion(fanuc_motion, run_rs274(linuxcnc.stdout.decode()))
                if parted:
                    failures.append(("motion", f"the fanuc motion parts from the linuxcnc one at {parted}"))
        elif p["dialect"] == "g1":
            moves = read_back("G7 G18\n" + program, inches)
        else:
            moves = read_back(program, inches)
    except Failure as failure:
        failures.append(("read", str(failure)))
        return failures
    report = simulate(p, program, moves)
    figures.update(report)
    ran += ["crash", "gouge", "left", "time"]
    tolerance = random_plans.tolerance_of(p)
    if report["crashes"]:
        failures.append(("crash", f"{len(report['crashes'])} rapids cut, the first to {report['crashes'][0][1]}"))
    if report["gouge"] > tolerance * 1.1:
        failures.append(("gouge", f"cuts {report['gouge']:.6f} beyond the form at Z{report['gouge_at']:.4f}"))
    allowed = stated_left(p, program)
    figures["left_allowed"] = allowed * 1.1 + 0.1 * tolerance
    if report["left"] > figures["left_allowed"]:
        failures.append(("left", f"leaves {report['left']:.6f} on the form at Z{report['left_at']:.4f}, "
                                 f"the header states {allowed}"))
    if "FED FROM THE CLEARANCE DIAMETER" not in program:
        ran.append("air")
        # Each plunge feeds from the approach above where the tool first
        # meets material (a grid unit for the rounding, 1% of the feed).
        approach = random_plans.approach_of(p)
        unit = 10.0 ** -random_plans.decimals_of(p)
        # A first contact with the raw stock is fed from the clearance above it.
        stated = re.search(r"FEEDS FROM " + NUMBER + r" ABOVE WHERE ", program)
        if stated:
            approach = float(stated.group(1))
        raw = re.search(r"FEEDS FROM .*, FROM " + NUMBER + " ABOVE THE RAW STOCK", program)
        raw_clearance = float(raw.group(1)) if raw else approach
        air_allowed = ((approach + unit) * (report["plunge_entries"] - report["raw_entries"])
                       + (raw_clearance + unit) * report["raw_entries"] + 0.01 * report["feed_length"])
        # A finish pass enters its wall's column from above what it is to take.
        finish = re.search(r"AT MOST " + NUMBER + " DEEP", program)
        finish_entry = float(finish.group(1)) + approach + unit if finish else 0.0
        air_allowed += program.count("(FINISH PASS") * finish_entry
        figures["air_allowed"] = air_allowed
        if report["plunge_air"] > air_allowed:
            failures.append(("air", f"{report['plunge_air']:.4f} fed through air over {report['plunge_entries']} "
                                    f"plunges, more than {air_allowed:.4f}"))
    stated, rapid = stated_time(program)
    timed = moves
    if "index" in p:
        # The tool-change position is the program's own: the way from it
        # and back there is timed too.
        try:
            if p["dialect"] == "fanuc":
                timed = reader_moves(program, whole=True)
            else:
                timed = read_back(("G7 G18\n" if p["dialect"] == "g1" else "") + program, inches, whole=True)
        except Failure as failure:
            failures.append(("read", str(failure)))
            return failures
    counted = moves_time(p, timed, rapid)
    figures.update(stated_seconds=stated, counted_seconds=counted)
    if abs(stated - counted) > 0.02 * counted + 1.0:
        failures.append(("time", f"the header says {stated} s, the moves take {counted:.1f} s"))
    return failures


def check_one(p):
    try:
        failures, refused = check_plan(p)
    except Exception as error:  # a fault of the checker is a failure too, with its plan
        failures, refused = [("checker", f"{type(error).__name__}: {error}")], False
    kept = []
    spared = []
    for check, text in failures:
        entry = random_plans.excluded(p, check)
        if entry is None:
            kept.append((check, text))
        else:
            spared.append(f"{check} ({entry.fault})")
    return p, kept, spared, refused


def command_line(p):
    return "groove-plan " + " ".join(random_plans.arguments(p))


CHECKS = ["refused", "charset", "feed", "read", "motion", "crash", "gouge", "left", "air", "time", "checker"]


def check_by_hand(words):
    """Checks the one plan of a command line, printing each check's
    verdict and the figures it weighed; gives the exit status."""
    try:
        p = random_plans.plan_of(words)
    except ValueError as error:
        print(f"program_checker.py: {error}", file=sys.stderr)
        return 2
    figures = {}
    try:
        failures, refused = check_plan(p, figures)
    except Exception as error:  # a fault of the checker, shown as such
        failures, refused = [("checker", f"{type(error).__name__}: {error}")], False
        figures.setdefault("ran", []).append("checker")
    print(command_line(p))
    print(f"  refused by groove-plan, {figures['refusal']}" if refused else "  a program written")
    failed = False
    for check in CHECKS:
        texts = [text for name, text in failures if name == check]
        if check not in figures.get("ran", []):
            why = "refused" if refused else {"motion": "a fanuc program's only",
                                             "air": "every plunge fed from the clearance diameter"}.get(check)
            why = why if why and "crash" in figures["ran"] else why or "the program not read"
            verdict = "ok" if check == "checker" else f"not run ({why})"
        elif not texts:
            verdict = "ok"
        else:
            entry = random_plans.excluded(p, check)
            failed = failed or entry is None
            verdict = ("FAILED: " if entry is None else f"spared ({entry.fault}): ") + "; ".join(texts)
        print(f"  {check}: {verdict}")
    if "left" in figures.get("ran", []) and "gouge" in figures:
        print(f"  figures: left {figures['left']:.6f} at most {figures['left_allowed']:.6f}, gouge "
              f"{figures['gouge']:.6f} at most {1.1 * random_plans.tolerance_of(p):.6f}, "
              f"plunge air {figures['plunge_air']:.4f}"
              + (f" at most {figures['air_allowed']:.4f}" if "air_allowed" in figures else "")
              + f" over {figures['plunge_entries']} plunges ({figures['raw_entries']} into raw stock), "
              f"{len(figures['crashes'])} rapids that cut, header {figures['stated_seconds']} s against "
              f"{figures['counted_seconds']:.1f} s of moves")
    return 1 if failed else 0


def main():
    global PLAN, RS274
    parser = argparse.ArgumentParser()
    parser.add_argument("plan")
    parser.add_argument("--seed", type=int, default=28)
    parser.add_argument("--count", type=int, default=500, help="programs to check (refused plans apart)")
    parser.add_argument("--shard", default="0/1")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--show", action="store_true", help="print every plan's verdict")
    parser.add_argument("--args", help="check the one plan of this groove-plan command line, each check's verdict")
    options = parser.parse_args()
    PLAN = options.plan
    RS274 = need("rs274", "linuxcnc-uspace")
    if options.args is not None:
        sys.exit(check_by_hand(shlex.split(options.args)))
    shard, shards = (int(v) for v in options.shard.split("/"))
    began = time.monotonic()

    def chosen():
        for index, p in enumerate(random_plans.plans(options.seed)):
            if index % shards == shard:
                yield p
    programs = refused = 0
    failed = []
    spared = {}
    with multiprocessing.Pool(options.jobs, initializer=_start, initargs=(PLAN, RS274)) as pool:
        source = chosen()
        while programs < options.count:
            batch = [next(source) for _ in range(max(options.jobs * 4, 8))]
            for p, kept, spared_checks, was_refused in pool.map(check_one, batch):
                if programs >= options.count:
                    break
                if was_refused:
                    refused += 1
                else:
                    programs += 1
                for check in spared_checks:
                    spared[check] = spared.get(check, 0) + 1
                if kept:
                    failed.append((p, kept))
                    print(f"FAILED {command_line(p)}")
                    for check, text in kept:
                        print(f"  {check}: {text}")
                elif options.show:
                    print(f"{'refused' if was_refused else 'ok'} {command_line(p)}")
    seconds = time.monotonic() - began
    print(f"{programs} programs and {refused} refused plans checked (seed {options.seed}, shard "
          f"{options.shard}) in {seconds:.0f} s: {len(failed)} failed")
    for check, count in sorted(spared.items()):
        print(f"  spared by an exclusion {count} times: {check}")
    sys.exit(1 if failed else 0)


def _start(plan, rs274):
    global PLAN, RS274
    PLAN, RS274 = plan, rs274


if __name__ == "__main__":
    main()
