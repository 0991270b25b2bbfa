"""groove-plan's G-code read back by real readers and held against the part.

Every program of a table of plans (outside and bore, inches and millimetres,
every Z reference, one and both flanks, decimals 0 to 9, rpm and constant
surface speed, per-revolution and per-minute feeds, coolant, tool numbers)
is run through LinuxCNC's own interpreter (rs274 -g), with a tool-change
position far from the part put in front and stored as its G28 position.
From the canonical calls it makes, the test checks: no interpreter error;
the tool selected, the feed mode set and the spindle turning the right way
before the first feed (with the speed limit for constant surface speed);
every plunge ending at its stop, computed here on its own; the finish arc's
centre and end; no rapid taking the nose through the part (its section is
modelled from the groove, the diameter and the face, less what earlier
feeds cut); the last move leaving the tool outside it; and the cycle time
in the header against the moves' own lengths and rates (with a surface
speed, the spindle's speed along each move).

The fanuc dialect has no free interpreter, so it is first held against a
table of Fanuc lathe codes (G-code system A) taken from public code lists,
then its motion blocks are turned into LinuxCNC's form (the motion is the
same) and read back as above. The g1 dialect must hold no arc, and every
chord of its finish must lie within the bound its header states of the
arc."""
import math
import os
import re
import subprocess
import sys
import tempfile

import material_sim
from plan_tools import need, run_plan

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")

# Fanuc lathe codes, G-code system A, with what groove-plan means by them.
# G codes from the FANUC lathe G-code list "FANUC车床G代码"
# (blog.csdn.net/weixin_39606244/article/details/112460292); M03 to M09 and
# M30 from "数控编程基本指令" (cloud.tencent.com/developer/news/233345); M07,
# the second coolant, from the standard M-code list at
# fcmtool.com/content-346.html. On that list G90 is the O.D./I.D. cutting
# cycle and G94 the end-face cycle: they, G91, G92 and G95 must never appear.
FANUC_G = {
    "G0": "rapid", "G1": "feed", "G2": "arc clockwise", "G3": "arc counter-clockwise",
    "G20": "inch input", "G21": "metric input", "G28": "reference point return",
    "G4": "dwell (P in milliseconds)",
    "G40": "nose radius compensation off", "G50": "spindle speed limit",
    "G96": "constant surface speed", "G97": "constant rpm",
    "G98": "feed per minute", "G99": "feed per revolution",
    **{f"G{n}": "work coordinate system" for n in range(54, 60)},
}
FANUC_M = {
    "M03": "spindle forward", "M04": "spindle reverse", "M05": "spindle stop",
    "M07": "second coolant (mist)", "M08": "coolant on", "M09": "coolant off",
    "M30": "end of program",
}
NEVER_ON_A_LATHE = {"G90", "G91", "G92", "G94", "G95"}
COMMENT_CHARACTERS = re.compile(r"^[A-Z0-9 .,+\-/]*$")
NUMBER = r"(-?\d+(?:\.\d*)?)"

# The plans. Every case runs as linuxcnc; fanuc and g1 where the dialect
# takes its options (decimals, the spindle mode, the feed).
CASES = [
    dict(R=1.0, d=0.25, step=("--step-x", 0.0625), both=False, side="od", D=4.0, C=0.0, zc=-1.5,
         zref="centre", mm=False, decimals=4, speed=("--rpm", 400), feed=("--feed", 0.002)),
    dict(R=1.0, d=0.25, step=("--step-deg", 5.0), both=True, side="od", D=3.0, C=0.1, zc=-2.0,
         zref="left", mm=False, decimals=3, face=0.0, coolant="flood", tool=3,
         speed=("--css", 350, 1800), feed=("--feed", 0.0015), index=True, work_offset="G55"),
    dict(R=0.5, d=0.25, step=("--step-deg", 10.0), both=True, side="bore", D=2.0, C=0.05, zc=-1.0,
         zref="right", mm=False, decimals=4, face=0.0, speed=("--rpm", 600),
         feed=("--feed-per-min", 1.5), index=True),
    dict(R=25.0, d=6.0, step=("--step-x", 2.0), both=True, side="od", D=80.0, C=0.0, zc=-40.0,
         zref="centre", mm=True, decimals=3, coolant="mist", tool=12,
         speed=("--css", 120, 1500), feed=("--feed", 0.05), work_offset="G59"),
    dict(R=25.0, d=6.0, step=("--step-deg", 7.0), both=False, side="bore", D=60.0, C=2.0, zc=-40.0,
         zref="left", mm=True, decimals=2, face=-5.0, speed=("--rpm", 250),
         feed=("--feed-per-min", 20.0), spindle="ccw", end="stay", coarse=("g1",)),
    dict(R=1.0, d=0.25, step=("--step-deg", 15.0), both=False, side="od", D=4.0, C=0.0, zc=0.3,
         zref="centre", mm=False, decimals=0, speed=("--rpm", 300), feed=("--feed-per-min", 2.0),
         coarse=("linuxcnc", "fanuc", "g1")),
    dict(R=1.0, d=0.25, step=("--step-deg", 15.0), both=True, side="od", D=4.3, C=0.0, zc=-1.3,
         zref="right", mm=False, decimals=0, face=0.0, speed=("--rpm", 300),
         feed=("--feed-per-min", 2.0), coarse=("linuxcnc", "fanuc", "g1")),
    dict(R=25.0, d=6.0, step=("--cusp", 0.05), both=False, side="bore", D=70.0, C=0.0, zc=-30.0,
         zref="right", mm=True, decimals=0, face=0.0, speed=("--rpm", 300),
         feed=("--feed-per-min", 30.0), coarse=("g1",)),
    dict(R=0.3, d=0.2, step=("--step-deg", 9.0), both=True, side="bore", D=1.0, C=0.0, zc=-0.5,
         zref="centre", mm=False, decimals=6, face=0.0, speed=("--css", 300, 3000),
         feed=("--feed", 0.001), tool=99, coolant="flood"),
    dict(R=12.5, d=3.0, step=("--max-cut", 0.8), both=True, side="od", D=50.0, C=1.0, zc=-20.0,
         zref="left", mm=True, decimals=9, face=2.0, speed=("--rpm", 800),
         feed=("--feed", 0.03), end="stay"),
    dict(R=0.75, d=0.5, step=("--step-deg", 30.0), both=False, side="od", D=2.0, C=0.0, zc=-1.0,
         zref="centre", mm=False, decimals=5, speed=("--rpm", 500), feed=("--feed", 0.003)),
    dict(R=0.4, d=0.25, step=("--step-x", 0.05), both=False, side="bore", D=1.5, C=0.1, zc=-0.8,
         zref="left", mm=False, decimals=7, face=-0.1, speed=("--css", 250, 2500),
         feed=("--feed-per-min", 1.0), coolant="mist", tool=7),
    # Pecks and a dwell at the bottom of every plunge.
    dict(R=1.0, d=0.25, step=("--step-deg", 10.0), both=True, side="od", D=4.0, C=0.0, zc=-1.5,
         zref="centre", mm=False, decimals=4, speed=("--rpm", 400), feed=("--feed", 0.002),
         extra=("--peck", "0.2", "--dwell", "0.5")),
    dict(R=0.8, d=0.25, step=("--step-deg", 12.0), both=True, side="bore", D=3.0, C=0.2, zc=-1.5,
         zref="left", mm=False, decimals=1, face=0.0, speed=("--rpm", 400),
         feed=("--feed-per-min", 3.0), coolant="flood", coarse=("linuxcnc", "fanuc", "g1")),
    # A coarse grid that holds the groove: its centre, path radius and the
    # nose's radius fall on a grid of one decimal.
    dict(R=1.0, d=0.2, step=("--step-deg", 15.0), both=True, side="od", D=4.0, C=0.0, zc=-1.5,
         zref="left", mm=False, decimals=1, face=0.0, speed=("--rpm", 300),
         feed=("--feed-per-min", 2.0), coarse=("g1",)),
    dict(R=6.0, d=2.0, step=("--step-x", 0.4), both=True, side="od", D=40.0, C=0.5, zc=-12.0,
         zref="right", mm=True, decimals=8, face=0.0, speed=("--css", 90, 1200),
         feed=("--feed", 0.04), tool=5, spindle="ccw"),
    # Feeds that need more decimals than the coordinates: each F is written
    # at its own resolution and the cycle time counted at it (a nose of 0.2
    # puts the groove on the coarse grid).
    dict(R=1.0, d=0.2, step=("--step-deg", 10.0), both=True, side="od", D=4.0, C=0.0, zc=-1.5,
         zref="centre", mm=False, decimals=2, speed=("--rpm", 400), feed=("--feed", 0.00123456),
         extra=("--finish-feed", "0.0031")),
    dict(R=25.0, d=6.0, step=("--step-deg", 10.0), both=False, side="od", D=80.0, C=0.0, zc=-40.0,
         zref="centre", mm=True, decimals=0, speed=("--rpm", 300), feed=("--feed-per-min", 12.345),
         extra=("--finish-feed", "4.5678"), coarse=("g1",)),
    # Near the largest sizes whose last decimal a double still holds.
    dict(R=1e6, d=2e5, step=("--step-deg", 30.0), both=True, side="od", D=4e6, C=0.0, zc=-2e6,
         zref="centre", mm=False, decimals=9, face=0.0, speed=("--rpm", 300),
         feed=("--feed", 0.002)),
]
failures = []


def fail(case, dialect, text):
    failures.append(f"{dialect} {case}: {text}")


def arguments(case, dialect, strategy="plunge"):
    args = ["-f", "gcode", "--strategy", strategy, "--dialect", dialect, "-R", str(case["R"]), "-d", str(case["d"]),
            case["step"][0], str(case["step"][1]), "--flanks", "both" if case["both"] else "one",
            "--od" if case["side"] == "od" else "--bore", str(case["D"]),
            "--centre-depth", str(case["C"]), "--zc", str(case["zc"]), "--zref", case["zref"],
            "--decimals", str(case["decimals"]), case["feed"][0], str(case["feed"][1])]
    if case["mm"]:
        args += ["-u", "mm"]
    if strategy == "plunge":
        # The plunge plans here leave ridges deeper than the finish's default limit.
        args += ["--max-finish", str(case["R"])]
    else:
        # The default limit's share of the default groove, for grooves of every size.
        args += ["--max-finish", str(max(0.03 * case["R"], 0.75 if case["mm"] else 0.03))]
    if "face" in case:
        args += ["--face", str(case["face"])]
    speed = case["speed"]
    args += [speed[0], str(speed[1])] + (["--max-rpm", str(speed[2])] if len(speed) > 2 else [])
    args += list(case.get("extra", ()))
    if case.get("index"):
        # Called at the tool-change position the test puts the tool at.
        index_z, index_x = start_position(case)
        args += ["--index", f"{2 * index_x:.{case['decimals']}f}", f"{index_z:.{case['decimals']}f}"]
    for option in ("coolant", "tool", "spindle", "end", "work_offset"):
        if option in case:
            name = {"tool": "--tool-number", "work_offset": "--work-offset"}.get(option, "--" + option)
            args += [name, str(case[option])]
    return args


def dialect_takes(case, dialect):
    if dialect == "linuxcnc":
        return True
    if case["decimals"] > (3 if case["mm"] else 4):
        return False
    if dialect == "g1":
        # It calls no tool and keeps no work offsets.
        return (case["feed"][0] == "--feed-per-min" and case["speed"][0] == "--rpm"
                and "index" not in case and "work_offset" not in case)
    return True


class Part:
    """The part's section in the (Z, radius) plane and the nose at a
    controlled point: the stock (outside the bore, or inside the outside
    diameter), up to the face when it is known, less the groove."""

    def __init__(self, case):
        self.r = case["d"] / 2
        self.R = case["R"]
        self.rho = self.R - self.r
        self.outside = case["side"] == "od"
        self.surface = case["D"] / 2
        self.face = case.get("face")
        self.shift = {"centre": 0.0, "left": -self.r, "right": self.r}[case["zref"]]
        self.zc = case["zc"]
        # O, the groove arc's centre.
        depth = case["C"]
        self.o = (self.zc, self.surface - depth if self.outside else self.surface + depth)
        # The program's rounding, and the interpreter's: it prints 4 decimals.
        self.unit = max(10.0 ** -case["decimals"], 1.5e-4)
        self.slack = 2e-4

    def nose_centre(self, z, x_radius):
        return z - self.shift, x_radius + self.r if self.outside else x_radius - self.r

    def stop(self, x, depth):
        """The controlled point (Z, X radius) of a nose centre at lateral x,
        depth below O."""
        z = self.zc + x + self.shift
        tip = depth + self.r
        return z, self.o[1] - tip if self.outside else self.o[1] + tip

    def in_groove(self, z, rad):
        dz = z - self.o[0]
        above = rad > self.o[1] if self.outside else rad < self.o[1]
        if above and abs(dz) < self.R + self.slack:
            return True
        return math.hypot(dz, rad - self.o[1]) < self.R + self.slack

    def in_stock(self, z, rad):
        if self.face is not None and z >= self.face - self.slack:
            return False
        if self.outside:
            return abs(rad) < self.surface - self.slack
        return abs(rad) > self.surface + self.slack

    def solid(self, z, rad):
        return self.in_stock(z, rad) and not self.in_groove(z, rad)


def nose_points(part, centre):
    yield centre
    for k in range(24):
        angle = 2 * math.pi * k / 24
        yield centre[0] + part.r * math.cos(angle), centre[1] + part.r * math.sin(angle)


def cut_by(part, swept, point):
    """True when an earlier feed's nose passed over point."""
    for kind, start, end, extra in swept:
        if kind == "line":
            a, b = part.nose_centre(*start), part.nose_centre(*end)
            dz, dr = b[0] - a[0], b[1] - a[1]
            length = dz * dz + dr * dr
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((point[0] - a[0]) * dz + (point[1] - a[1]) * dr) / length))
            if math.hypot(point[0] - a[0] - t * dz, point[1] - a[1] - t * dr) <= part.r + part.slack:
                return True
        else:
            for sample in extra:
                c = part.nose_centre(*sample)
                if math.hypot(point[0] - c[0], point[1] - c[1]) <= part.r + part.unit:
                    return True
    return False


def arc_samples(start, end, centre, rotation, count=64):
    radius, _, first, sweep = material_sim.arc_sweep(start, end, centre, rotation)
    return [(centre[0] + radius * math.cos(first + sweep * t / count),
             centre[1] + radius * math.sin(first + sweep * t / count)) for t in range(count + 1)], \
        radius * abs(sweep)


def stops(case):
    """The nose centre's (x, depth below O) at each stop, computed directly."""
    rho = case["R"] - case["d"] / 2
    kind, step = case["step"]
    points = []
    if kind == "--step-x":
        k = 0
        while rho - k * step >= -1e-9 * rho:
            x = max(rho - k * step, 0.0)
            points.append((x, math.sqrt(max(rho * rho - x * x, 0.0))))
            k += 1
    else:
        if kind == "--step-deg":
            angle_step = step
        else:
            angle_step = None
        if angle_step is None:
            return None  # the geometry's own search decides these; not repeated here
        k = 0
        while k * angle_step <= 90 * (1 + 1e-9):
            angle = math.radians(min(k * angle_step, 90.0))
            points.append((rho * math.cos(angle), rho * math.sin(angle)))
            k += 1
    if case["both"]:
        centre = abs(points[-1][0]) < 1e-9 * rho
        points += [(-x, y) for x, y in reversed(points[:-1] if centre else points)]
    return points


def start_position(case):
    """A tool-change position far from the part, above it and in front."""
    far = case["D"] + 4 * case["R"] + 2
    z = max(case["zc"] + 2 * case["R"], case.get("face", case["zc"])) + 3 * case["R"]
    return z, far / 2


def left_position(case):
    """Where the tool stands before the program: clear of the part, above
    and in front of the tool-change position."""
    z, x = start_position(case)
    return z + case["R"], x + case["R"]


def fanuc_codes(case, program):
    """The fanuc program against the system-A table; gives it in LinuxCNC's
    form for the interpreter."""
    lines = program.splitlines()
    if lines[0] != "%" or lines[-1] != "%" or not re.match(r"^O\d{4} \(", lines[1]):
        fail(case, "fanuc", "not framed by %, an O number and %")
    blocks = [re.sub(r"\(.*?\)", "", line).strip() for line in lines[2:-1]]
    blocks = [block for block in blocks if block]
    units = "G21" if case["mm"] else "G20"
    if blocks[0] != units:
        fail(case, "fanuc", f"the first block is {blocks[0]!r}, not {units} alone")
    mode = "G98" if case["feed"][0] == "--feed-per-min" else "G99"
    if "G40" not in blocks[1].split() or mode not in blocks[1].split():
        fail(case, "fanuc", f"the safety block {blocks[1]!r} lacks G40 or {mode}")
    first_feed = next(i for i, block in enumerate(blocks) if block.startswith("G1 "))
    if not any(mode in block.split() for block in blocks[:first_feed]):
        fail(case, "fanuc", f"{mode} does not precede the first feed")
    turn = "M04" if case.get("spindle") == "ccw" else "M03"
    coolant = {"flood": "M08", "mist": "M07"}.get(case.get("coolant"))
    for block in blocks:
        for word in block.split():
            letter, value = word[0], word[1:]
            if letter == "G":
                code = "G" + str(int(value))
                if code in NEVER_ON_A_LATHE or code not in FANUC_G:
                    fail(case, "fanuc", f"{word} in {block!r} is not a system-A code it means")
            elif letter == "M" and word not in FANUC_M:
                fail(case, "fanuc", f"{word} is not in the M-code table")
            elif letter in "XZUWIKF" and "." not in value:
                fail(case, "fanuc", f"{word} has no decimal point")
        words = block.split()
        # Each code where it means what the program intends.
        if words[0] in ("M03", "M04") or (len(words) > 2 and words[-1] in ("M03", "M04")):
            if turn not in words:
                fail(case, "fanuc", f"{block!r}: the spindle should turn {turn}")
        if words[0] == "G50" and (len(words) != 2 or not words[1].startswith("S")):
            fail(case, "fanuc", f"{block!r}: G50 must hold the speed limit alone")
        if words[0] == "G28" and words[1:] not in (["U0."], ["W0."]):
            fail(case, "fanuc", f"{block!r}: G28 must return one axis at a time")
    if coolant and coolant not in blocks:
        fail(case, "fanuc", f"no {coolant}")
    tool = case.get("tool", 1)
    if f"T{tool:02d}{tool:02d}" not in blocks:
        fail(case, "fanuc", f"no tool call T{tool:02d}{tool:02d}")
    # LinuxCNC's form: X as a diameter by G7, the feed mode by its own code,
    # the tool call and the spindle codes by theirs, G28 one axis at a time
    # from where the tool stands.
    out = []
    for block in blocks:
        block = block.replace("G40 G99", "G7 G18 G40 G95").replace("G40 G98", "G7 G18 G40 G94")
        block = re.sub(r"^T(\d\d)\d\d$", lambda m: f"T{int(m.group(1))} M6 G43", block)
        block = block.replace("G28 U0.", "G91 G28 X0\nG90").replace("G28 W0.", "G91 G28 Z0\nG90")
        out.append(block)
    text = "\n".join(out) + "\n"
    text = re.sub(r"G50 S(\d+)\nG96 S(\d+)", r"G96 D\1 S\2", text)
    # A dwell's P is milliseconds on Fanuc, seconds on LinuxCNC.
    text = re.sub(r"^G04 P(\d+)$", lambda m: f"G4 P{int(m.group(1)) / 1000}", text, flags=re.M)
    return text


def interpret(case, dialect, source, cold=False):
    """Runs rs274 on the program with the start position put in front;
    gives the canonical lines, or None after a failure. cold: the control
    is then left in the modes the program does not want (radius mode, the
    other feed mode; g1, which states neither, keeps them), the spindle
    and the coolant off."""
    start_z, start_x = start_position(case)
    units = "G21" if case["mm"] else "G20"
    # The tool stands clear of the part but away from where it is to be
    # called, as the last program may have left it.
    left_z, left_x = left_position(case)
    head = f"G7 G18 {units} G90\nG0 X{2 * left_x:.6f} Z{left_z:.6f}\n"
    if dialect == "g1":
        head += "G7\n"
    elif cold:
        head += "G8\n" + ("G95\n" if case["feed"][0] == "--feed-per-min" else "G94\n")
    if cold:
        head += "M5\nM9\n"
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "groove.ngc")
        with open(path, "w") as out:
            out.write(head + source)
        with open(os.path.join(work, "tools.tbl"), "w") as out:
            out.write("".join(f"T{n} P{n} X0 Z0 D{case['d']} ;\n" for n in range(1, 100)))
        with open(os.path.join(work, "groove.var"), "w") as out:
            # The G28 position: the tool-change position (X as a radius), in
            # the interpreter's own unit, the inch.
            inch = 25.4 if case["mm"] else 1.0
            out.write(f"5161\t{start_x / inch:.6f}\n5162\t0\n5163\t{start_z / inch:.6f}\n5220\t1\n")
        # rs274 keeps its tool table in $HOME/.tool.mmap, truncated by every
        # run: a home of its own keeps runs side by side apart.
        run = subprocess.run([RS274, "-g", "-t", "tools.tbl", "-v", "groove.var", path],
                             capture_output=True, text=True, cwd=work, check=False,
                             env={**os.environ, "HOME": work})
    errors = [line for line in (run.stdout + run.stderr).splitlines()
              if re.search(r"error|unknown|cannot|differs|too long", line, re.I)
              and "COMMENT" not in line]
    if run.returncode != 0 or errors:
        fail(case, dialect, f"rs274 status {run.returncode}: {' '.join(errors)[:300]}")
        return None
    return run.stdout.splitlines()


def stated_time(program):
    found = re.search(r"CYCLE TIME ABOUT (?:(\d+) H )?(\d+) MIN (\d+) S, RAPIDS AT " + NUMBER, program)
    hours = int(found.group(1) or 0)
    return hours * 3600 + int(found.group(2)) * 60 + int(found.group(3)), float(found.group(4))


def check_moves(case, dialect, program, source, canon):
    part = Part(case)
    start = start_position(case)
    position = left_position(case)
    moves = []  # (kind, start, end, extra, traverse index)
    spindle = feed_mode = tool = None
    speed_limit = None
    before_feed = set()
    feeds_seen = False
    spindle_stop_index = None
    dwell_seconds = 0.0
    called_at = 1  # the moves from where the tool is called (g1 calls none: from the start)
    for line in canon:
        dwell = re.search(r"DWELL\(" + NUMBER + r"\)", line)
        if dwell and spindle_stop_index is None:
            dwell_seconds += float(dwell.group(1))
        straight = re.search(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED)\(" + NUMBER + r", " + NUMBER + r", " + NUMBER, line)
        arc = re.search(r"ARC_FEED\(" + r", ".join([NUMBER] * 5), line)
        if "START_SPINDLE_" in line:
            spindle = "ccw" if "COUNTERCLOCKWISE" in line else "cw"
        if "feed mode set to" in line:
            feed_mode = "min" if "per minute" in line else "rev"
        if "CHANGE_TOOL(" in line:
            tool = int(re.search(r"CHANGE_TOOL\((\d+)", line).group(1))
            called_at = len(moves)
            if abs(position[0] - start[0]) > 1e-4 or abs(position[1] - start[1]) > 1e-4:
                fail(case, dialect, f"the tool is called at {position}, not at the tool-change position {start}")
        limit = re.search(r"SET_SPINDLE_MODE\(0 " + NUMBER, line)
        if limit and float(limit.group(1)) > 0:
            speed_limit = float(limit.group(1))
        if "STOP_SPINDLE_TURNING" in line and feeds_seen and spindle_stop_index is None:
            spindle_stop_index = len(moves)
        if not feeds_seen:
            for word in ("FLOOD_ON", "MIST_ON"):
                if word in line:
                    before_feed.add(word)
        if straight:
            end = (float(straight.group(4)), float(straight.group(2)))
            kind = "line" if straight.group(1) == "STRAIGHT_FEED" else "rapid"
            if kind == "line" and not feeds_seen:
                feeds_seen = True
                want_mode = "min" if case["feed"][0] == "--feed-per-min" else "rev"
                if dialect == "g1" and feed_mode is None:
                    feed_mode = "min"  # no mode code: the interpreter's own, as a simple control's
                if feed_mode != want_mode:
                    fail(case, dialect, f"feed mode {feed_mode} before the first feed, not {want_mode}")
                if spindle != case.get("spindle", "cw"):
                    fail(case, dialect, f"spindle {spindle} before the first feed")
                if dialect != "g1" and tool != case.get("tool", 1):
                    fail(case, dialect, f"tool {tool} selected, not {case.get('tool', 1)}")
                if case["speed"][0] == "--css" and speed_limit != case["speed"][2]:
                    fail(case, dialect, f"speed limit {speed_limit} with constant surface speed")
                want_coolant = {"flood": "FLOOD_ON", "mist": "MIST_ON"}.get(case.get("coolant"))
                if want_coolant and want_coolant not in before_feed:
                    fail(case, dialect, f"no {want_coolant} before the first feed")
            moves.append((kind, position, end, None))
            position = end
        elif arc:
            end = (float(arc.group(1)), float(arc.group(2)))
            centre = (float(arc.group(3)), float(arc.group(4)))
            samples, _ = arc_samples(position, end, centre, int(arc.group(5)))
            moves.append(("arc", position, end, samples))
            position = end
    if not feeds_seen:
        fail(case, dialect, "no feed")
        return
    # No rapid through the part: the nose, sampled along each rapid, stays
    # off every point of material no earlier feed cut.
    swept = []
    for kind, begin, end, extra in moves:
        if kind != "rapid":
            swept.append((kind, begin, end, extra))
            continue
        steps = 48
        for t in range(steps + 1):
            z = begin[0] + (end[0] - begin[0]) * t / steps
            x = begin[1] + (end[1] - begin[1]) * t / steps
            hit = next((p for p in nose_points(part, part.nose_centre(z, x))
                        if part.solid(*p) and not cut_by(part, swept, p)), None)
            if hit:
                fail(case, dialect, f"a rapid from {begin} to {end} takes the nose into the part at {hit}")
                break
        else:
            continue
        break
    last = moves[-1][2]
    if any(part.solid(*p) for p in nose_points(part, part.nose_centre(*last))):
        fail(case, dialect, f"the program ends with the tool in the part at {last}")
    if case["side"] == "bore" and last[0] < part.face:
        fail(case, dialect, f"the program ends inside the bore at {last}")
    if case.get("end", "home") == "home" and dialect != "g1":
        if abs(last[0] - start[0]) > 1e-4 or abs(last[1] - start[1]) > 1e-4:
            fail(case, dialect, f"the program ends at {last}, not at the G28 position {start}")
    check_plunges(case, dialect, part, moves)
    stop = None if spindle_stop_index is None else spindle_stop_index - called_at
    check_cycle_time(case, dialect, program, source, moves[called_at:], stop, dwell_seconds)


def check_plunges(case, dialect, part, moves):
    expected = None if case.get("rough") else stops(case)
    feeds = [move for move in moves if move[0] != "rapid"]
    if "--peck" in case.get("extra", ()):
        # A pecked plunge is several feeds at its Z: the last one reaches its stop.
        grouped = []
        for feed in feeds:
            if grouped and feed[0] == "line" and grouped[-1][0] == "line" and feed[2][0] == grouped[-1][2][0]:
                grouped[-1] = feed
            else:
                grouped.append(feed)
        feeds = grouped
    slack = part.unit  # the program's rounding
    if expected is not None:
        # A stop that rounds onto one cut before has nothing left to cut:
        # it is not fed again.
        unit = 10.0 ** -case["decimals"]
        printed, deepest = [], {}
        for x, depth in expected:
            z, x_radius = part.stop(x, depth)
            at = round(z / unit)
            if at in deepest and deepest[at] >= depth - 1e-9:
                continue
            deepest[at] = max(deepest.get(at, depth), depth)
            printed.append((z, x_radius))
        for index, (z, x_radius) in enumerate(printed):
            if index >= len(feeds) or abs(feeds[index][2][0] - z) > slack or abs(feeds[index][2][1] - x_radius) > slack:
                fail(case, dialect, f"plunge {index + 1} does not end at its stop {(z, x_radius)}")
                return
    arcs = [move for move in feeds if move[0] == "arc"]
    if dialect == "g1":
        if arcs:
            fail(case, dialect, "an arc in the g1 dialect")
        return
    # One finish pass per flank, each from its wall down to the centre line.
    if len(arcs) != (2 if case["both"] else 1):
        fail(case, dialect, f"{len(arcs)} finish arcs")
        return
    centre = part.stop(0.0, 0.0)  # the tip's circle: about the tip's place at O
    want_end = part.stop(0.0, part.rho)
    for index, (_, begin, end, samples) in enumerate(arcs):
        want_begin = part.stop(part.rho if index == 0 else -part.rho, 0.0)
        if abs(begin[0] - want_begin[0]) > slack or abs(begin[1] - want_begin[1]) > slack:
            fail(case, dialect, f"arc {index + 1} begins at {begin}, not at its wall {want_begin}")
        if abs(end[0] - want_end[0]) > slack or abs(end[1] - want_end[1]) > slack:
            fail(case, dialect, f"arc {index + 1} ends at {end}, the geometry puts its end at {want_end}")
        for z, x in samples:
            if abs(math.hypot(z - centre[0], x - centre[1]) - part.rho) > 1.5 * slack:
                fail(case, dialect, f"the arc passes {(z, x)}, off the tip's circle")
                break


def written_feeds(source):
    """The F of each feed block (G1, G2, G3) in order, as the program
    writes it (the interpreter's own print keeps 4 decimals only)."""
    feeds = []
    for line in source.splitlines():
        code = re.sub(r"\(.*?\)", "", line)
        if re.match(r"^G0?[123] ", code):
            found = re.search(r"F" + NUMBER, code)
            feeds.append(float(found.group(1)) if found else feeds[-1])
    return feeds


def check_cycle_time(case, dialect, program, source, moves, spindle_stop_index, dwell_seconds):
    """The header's time against the moves from the approach point (the
    third move after the tool call: the first two reach it from where the
    tool was called) to the last retract before the spindle stops, each
    feed at the F written for it; called at the tool-change position of
    --index, from there and back (it is known to the program). With a
    surface speed the spindle follows the diameter along every feed, up to
    its limit: each feed is timed in short pieces at the speed of each
    piece's middle."""
    seconds, rapid = stated_time(program)
    skipped = 2
    if case.get("index"):
        skipped = 0
        if case.get("end", "home") == "home":
            spindle_stop_index = None
    feed_mode = case["feed"][0]
    feeds = iter(written_feeds(source))

    def rpm(x_radius):
        if feed_mode != "--feed":
            return 1.0
        if case["speed"][0] == "--rpm":
            return case["speed"][1]
        per_unit = 1000.0 if case["mm"] else 12.0
        surface, most = case["speed"][1], case["speed"][2]
        diameter = 2 * abs(x_radius)
        return most if diameter == 0 else min(most, surface * per_unit / (math.pi * diameter))

    def fed(points, feed):
        minutes = 0.0
        for a, b in zip(points, points[1:]):
            pieces = 16
            for t in range(pieces):
                x = a[1] + (b[1] - a[1]) * (t + 0.5) / pieces
                minutes += math.dist(a, b) / pieces / (feed * rpm(x))
        return minutes

    minutes = 0.0
    slowest = math.inf
    for index, (kind, begin, end, extra) in enumerate(moves[:spindle_stop_index]):
        feed = None if kind == "rapid" else next(feeds)
        if index < skipped:
            continue
        if kind == "rapid":
            minutes += max(abs(end[0] - begin[0]), abs(end[1] - begin[1])) / rapid
            continue
        slowest = min(slowest, feed * rpm(max(abs(begin[1]), abs(end[1]))))
        minutes += fed([begin, end] if kind == "line" else extra, feed)
    counted = minutes * 60 + dwell_seconds
    # Each printed length may differ from the plan's by the rounding.
    counted_moves = len(moves[skipped:spindle_stop_index])
    slack = 1 + 0.001 * counted + counted_moves * 10.0 ** -case["decimals"] / slowest * 60
    if not (counted - slack <= seconds <= counted + slack):
        fail(case, dialect, f"the header says {seconds} s, the moves take {counted:.1f} s")


def check_feeds(case, dialect, program):
    """Every F is the feed asked (the plunges') or the finish feed, within
    0.5%, with at least the decimals a feed of its kind needs whatever the
    coordinates' decimals."""
    extra = list(case.get("extra", ()))
    feed = case["feed"][1]
    finish = float(extra[extra.index("--finish-feed") + 1]) if "--finish-feed" in extra else feed
    per_minute = case["feed"][0] == "--feed-per-min"
    least = {(False, False): 4, (False, True): 3, (True, False): 2, (True, True): 1}[(per_minute, case["mm"])]
    for word in re.findall(r"F(\d*\.(\d*))", re.sub(r"\(.*?\)", "", program)):
        value = float(word[0])
        if len(word[1]) < least:
            fail(case, dialect, f"F{word[0]} has fewer than {least} decimals")
        if not any(abs(value - asked) <= 0.005 * asked for asked in (feed, finish)):
            fail(case, dialect, f"F{word[0]} is neither the feed {feed} nor the finish feed {finish}")


def check_text(case, dialect, program):
    check_feeds(case, dialect, program)
    for line in program.splitlines():
        if len(line) > 256:
            fail(case, dialect, f"a line of {len(line)} characters")
        for comment in re.findall(r"\((.*?)\)", line):
            if not COMMENT_CHARACTERS.match(comment):
                fail(case, dialect, f"comment ({comment}) holds a character a control may misread")
        code = re.sub(r"\(.*?\)", "", line)
        for word in re.findall(r"[XZIKUWF]-?[\d.]+", code):
            if "." not in word:
                fail(case, dialect, f"{word} has no decimal point")
            if re.match(r"^.-0\.?0*$", word):
                fail(case, dialect, f"{word} is a negative zero")


def check_chords(case, program):
    """Every g1 chord of each finish pass lies inside the tip's arc (the
    nose never past the form) and within its header's bound of it."""
    headers = list(re.finditer(r"\(FINISH AS (\d+) G1 CHORDS, NONE PAST THE FORM, EVERY POINT WITHIN "
                               + NUMBER + r" OF IT\)", program))
    if len(headers) != (2 if case["both"] else 1):
        fail(case, "g1", f"{len(headers)} chord headers")
        return
    part = Part(case)
    centre = part.stop(0.0, 0.0)
    for found in headers:
        bound = float(found.group(2))
        tail = program[found.end():].split("\nG0 ")[0]
        before = re.findall(r"G1 X" + NUMBER, program[:found.start()])[-1]
        edge_z = re.findall(r"G0 Z" + NUMBER, program[:found.start()])[-1]
        points = [(float(edge_z), float(before) / 2)]
        points += [(float(z), float(x) / 2) for z, x in re.findall(r"^G1 Z" + NUMBER + " X" + NUMBER, tail, re.M)]
        if len(points) - 1 != int(found.group(1)):
            fail(case, "g1", f"{len(points) - 1} chords, the header says {found.group(1)}")
        worst, past = 0.0, 0.0
        for a, b in zip(points, points[1:]):
            for t in range(17):
                z = a[0] + (b[0] - a[0]) * t / 16
                x = a[1] + (b[1] - a[1]) * t / 16
                off = math.hypot(z - centre[0], x - centre[1]) - part.rho
                worst, past = max(worst, -off), max(past, off)
        if worst > bound * (1 + 1e-9):
            fail(case, "g1", f"a chord strays {worst:.7f} from the arc, the header says at most {bound}")
        if past > 1e-9:
            fail(case, "g1", f"a chord runs {past:.7f} past the arc")


def motion(canon):
    """The moves of a program's canonical lines, each with the state the
    control holds for it: (kind, end, feed rate, feed mode, spindle mode,
    speed, turning, coolant)."""
    moves = []
    rate = mode = spindle_mode = speed = turning = None
    coolant = set()
    for line in canon:
        if "interpreter:" in line or "COMMENT" in line:
            continue
        if found := re.search(r"SET_FEED_RATE\(" + NUMBER, line):
            rate = found.group(1)
        elif found := re.search(r"SET_FEED_MODE\(\d+, (\d+)\)", line):
            mode = found.group(1)
        elif found := re.search(r"SET_SPINDLE_MODE\((.*)\)", line):
            spindle_mode = found.group(1)
        elif found := re.search(r"SET_SPINDLE_SPEED\(\d+, " + NUMBER, line):
            speed = found.group(1)
        elif "START_SPINDLE_" in line:
            turning = "ccw" if "COUNTERCLOCKWISE" in line else "cw"
        elif "STOP_SPINDLE_TURNING" in line:
            turning = None
        elif found := re.search(r"(FLOOD|MIST)_(ON|OFF)", line):
            (coolant.add if found.group(2) == "ON" else coolant.discard)(found.group(1))
        elif found := re.search(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\((" + NUMBER + r", " + NUMBER
                                + r", " + NUMBER + ")", line):
            # A rapid's rate is the machine's own.
            moves.append((found.group(1), found.group(2), None if "TRAVERSE" in found.group(1) else rate, mode,
                          spindle_mode, speed, turning, tuple(sorted(coolant))))
    return moves


def check_restarts(case, dialect, program, source, canon):
    """Each operation after the first restarted at its N number, the tool
    clear of the part where the program may start and the control cold
    (interpret's cold): an approach that stays out of the stock, then the
    same moves in the same state as in the whole program."""
    whole = motion(canon)
    lines = source.splitlines(keepends=True)
    starts = [i for i, line in enumerate(lines) if re.match(r"N(\d+) ", line) and not line.startswith("N1 ")]
    # An operation is each groove's cutting and each finish pass.
    operations = 1 + len(re.findall(r"^\(FINISH PASS", program, re.M)) + \
        len(re.findall(r"^\((?:GROOVE|FORM) [2-9]\d* OF", program, re.M))
    numbers = [int(line[1:].split()[0]) for line in program.splitlines() if re.match(r"N\d+ ", line)]
    if numbers != list(range(1, operations + 1)):
        fail(case, dialect, f"sequence numbers {numbers}, not N1 to N{operations}, one per operation")
    part = Part(case)
    units = "G21\n" if case["mm"] else "G20\n"
    for at in starts:
        number = lines[at].split()[0]
        canon_restart = interpret(case, dialect, units + "".join(lines[at:]), cold=True)
        if canon_restart is None:
            return
        # To the clearance diameter, in front of the face, along Z to where
        # the operation begins.
        approach = 3 if "face" in case else 2
        restarted = motion(canon_restart)[1:]  # after the head's own
        # After the approach, which begins where the operator restarts.
        moves = restarted[approach:]
        tail = whole[-len(moves):] if moves else []
        if not moves or moves != tail:
            first = next((i for i, (a, b) in enumerate(zip(moves, tail)) if a != b), 0)
            fail(case, dialect, f"restarted at {number}: move {first}, {moves[first:first + 1]}, is not the "
                                f"whole program's {tail[first:first + 1]}")
            continue
        position = left_position(case)
        for kind, words, *_ in restarted[:approach]:
            numbers = [float(v) for v in words.split(", ")]
            end = (numbers[2], numbers[0])
            for t in range(49):
                z = position[0] + (end[0] - position[0]) * t / 48
                x = position[1] + (end[1] - position[1]) * t / 48
                if kind != "STRAIGHT_TRAVERSE" or any(part.in_stock(*p) for p in nose_points(part, part.nose_centre(z, x))):
                    fail(case, dialect, f"restarted at {number}: the approach to {end} meets the stock")
                    break
            position = end


def check(case, dialect, strategy):
    if dialect in case.get("coarse", ()):
        # A grid too coarse to hold the finish within the tolerance of the
        # form without cutting into it is refused, naming the decimals
        # that do; the program at those decimals is checked in its place.
        run = subprocess.run([PLAN, *arguments(case, dialect, strategy)], capture_output=True, text=True,
                             check=False)
        found = re.search(r"give --decimals (\d+) or more", run.stderr)
        if run.returncode != 2 or run.stdout or not found or len(run.stderr.splitlines()) != 2:
            fail(case, dialect, f"a grid too coarse for the finish: status {run.returncode}, {run.stderr!r}")
            return
        case = dict(case, decimals=int(found.group(1)))
    program = run_plan(PLAN, arguments(case, dialect, strategy))
    check_text(case, dialect, program)
    source = program
    if dialect == "fanuc":
        source = fanuc_codes(case, program)
    if dialect == "g1":
        if re.search(r"^G[23] ", program, re.M):
            fail(case, dialect, "an arc in the g1 dialect")
        check_chords(case, program)
    canon = interpret(case, dialect, source)
    if canon is not None:
        check_moves(case if strategy == "plunge" else dict(case, rough=True), dialect, program, source,
                    canon)
        check_restarts(case, dialect, program, source, canon)


runs = 0
for case in CASES:
    for dialect in ("linuxcnc", "fanuc", "g1"):
        if dialect_takes(case, dialect):
            for strategy in ("plunge", "rough-finish"):
                check(case, dialect, strategy)
                runs += 1
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"rs274 ran {runs} programs: modes before the first feed, plunges, finish, no rapid through "
      "the part, cycle times as stated, each operation restarted at its N number")
