"""groove-plan's programs for a flat grooving insert (--insert W --corner C)
read back through rs274 -g and simulated (material_sim.py) with the
insert's own outline: its flat bottom between two corners, its sides
straight up. Outside the strip at the centre line that no position of the
insert reaches, nothing is left above the arc beyond 0.0001 in (0.0025
mm); in that strip the part keeps the centre stop's bottom and no more; no
gouge, no rapid through material. The fanuc program's motion is the
LinuxCNC program's, block for block.

rs274 prints the canonical moves at 4 decimals: a diameter's radius (X in
G7) would lose half a unit of the last of them, so the programs are read
at ten times their size (material_sim.magnified). The finish's chords are also checked exactly from the program's own text: the
corner's centre at each chord's middle strays from its path by at most
0.0001 in."""
import math
import re
import subprocess
import sys

import material_sim
from plan_tools import need, run_plan

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")
failures = []


class InsertSection(material_sim.Section):
    """The section in the insert's frame: x its middle, y its corners'
    centres' depth below O. The base keeps r as half the width (the reach
    of a cut across)."""

    def __init__(self, section, width, corner, zref):
        self.__dict__.update(section.__dict__)
        self.r = width / 2
        self.shift = {"centre": 0.0, "left": -self.r, "right": self.r}[zref]
        self.corner = corner
        self.flat = width / 2 - corner
        corner_path = self.R - corner
        self.centre_depth = math.sqrt(corner_path ** 2 - self.flat ** 2)
        # The arc's strip between the centre stop's two corner contacts.
        self.strip = self.R * self.flat / corner_path

    def nose(self, z, x_radius):
        tip = self.half - x_radius if self.outside else x_radius - self.half
        return z - self.zc - self.shift, tip - self.C - self.corner

    def profile(self, u):
        """How far below its corners' centres the insert reaches at a
        lateral offset u from its middle (None beyond its sides)."""
        return self.tool().profile(u)

    def tool(self):
        return material_sim.Tool(self.flat, self.corner, 0.0)

    def target(self, x):
        if not self.both and x < 0:
            # One flank: the centre stop's own cut beside the centre line.
            below = self.profile(x)
            return None if below is None else self.centre_depth + below
        return super().target(x)


def section_of(arguments):
    value = dict(zip(arguments, arguments[1:]))
    section = material_sim.section_of(arguments)
    return InsertSection(section, float(value["--insert"]), float(value["--corner"]),
                         value.get("--zref", "centre"))


def motion(program):
    return [line for line in program.splitlines() if re.match(r"G[0-3] [XZ]", line)]


def chord_strays(program, section):
    """How far the middle of any finish chord's corner centre strays
    inside the corner path, from the program's text: the first flank's
    +Z corner stands f beyond the middle, the far flank's -Z corner f
    short of it."""
    worst, side, before = 0.0, 1.0, None
    for line in program.splitlines():
        if line.startswith("(FINISH PASS"):
            side, before = (-1.0 if "FAR FLANK" in line else 1.0), None
        found = re.match(r"G1 Z(-?[\d.]+) X(-?[\d.]+)", line)
        if not found or not line.startswith("G1 Z") or "FINISH" not in program[:program.find(line)]:
            continue
        z, x = float(found.group(1)), float(found.group(2))
        tip = (section.half * 2 - x) / 2 if section.outside else (x - section.half * 2) / 2
        centre = (z - section.zc - section.shift + side * section.flat, tip - section.C - section.corner)
        if before is not None:
            middle = ((centre[0] + before[0]) / 2, (centre[1] + before[1]) / 2)
            worst = max(worst, section.R - section.corner - math.hypot(*middle))
        before = centre
    return worst


def check(label, arguments):
    program = run_plan(PLAN, arguments)
    dialect = arguments[arguments.index("--dialect") + 1]
    moves = material_sim.canonical_moves(RS274, "G7 G18\n" + program if dialect == "g1" else program,
                                         magnify=1)
    section = section_of(arguments)
    # The columns a thirtieth of the corner radius apart; finer where the
    # air fed is measured.
    fineness = 30 if "plunge" in arguments else 90
    report = material_sim.simulate(section, moves, rapid_rate=100,
                                   step=section.r / math.ceil(fineness * section.r / section.corner))
    left, strip_off = 0.0, 0.0
    for x, cleared in zip(report["columns"], report["cleared"]):
        # (In front of the part's face there is no part.)
        if section.target(x) is None or (not section.both and x < 0) or x >= section.face_x:
            continue
        if abs(x) < section.strip:
            # The centre stop's bottom: what the part keeps there.
            strip_off = max(strip_off, abs(cleared - (section.centre_depth + section.profile(x))))
            continue
        left = max(left, section.R - math.hypot(x, max(cleared, 0.0)))
    if left > section.tolerance:
        failures.append(f"{label}: {left:.5f} left above the arc")
    if dialect == "g1" and chord_strays(program, section) > section.tolerance:
        failures.append(f"{label}: a chord strays {chord_strays(program, section):.6f} from the path")
    if strip_off > section.tolerance:
        failures.append(f"{label}: the centre strip {strip_off:.5f} off the centre stop's bottom")
    # The header states the strip the program leaves at the centre line
    # (where it lies behind the part's face).
    stated = re.search(r"LEAVES ([\d.]+) ABOVE THE ARC AT THE CENTRE LINE", program)
    columns, cleared_at = report["columns"], report["cleared"]
    centre = min(range(len(columns)), key=lambda k: abs(columns[k]))
    kept = section.R - cleared_at[centre] if abs(columns[centre]) < section.strip else None
    if columns[centre] >= section.face_x:
        pass
    elif stated is None or kept is None or abs(float(stated.group(1)) - kept) > 1e-6 + 1e-3 * kept:
        failures.append(f"{label}: the header states a strip of {stated and stated.group(1)} at the centre "
                        f"line, the program leaves {kept}")
    if report["gouge"] > section.tolerance:
        failures.append(f"{label}: cut {report['gouge']:.5f} below the arc")
    if report["crashes"]:
        failures.append(f"{label}: rapids that cut {report['crashes'][:3]}")
    if section.R - section.corner > section.flat and "CORNER RIDES THE ARC" not in program:
        failures.append(f"{label}: no finish pass names its corner")
    if section.R - section.corner <= section.flat and re.search(r"^G[23] ", program, re.M):
        failures.append(f"{label}: an arc for an insert with no flank to ride")
    if dialect == "linuxcnc":
        fanuc = run_plan(PLAN, [*arguments[:2], "--dialect", "fanuc", *arguments[4:]])
        if motion(fanuc) != motion(program):
            failures.append(f"{label}: the fanuc motion differs from LinuxCNC's")
    air = ""
    if "plunge" not in arguments:
        # Each plunge and pass feeds from the approach above where it
        # first meets what a cut left, from the clearance above where it
        # meets the raw stock (a print unit for the rounding, 1% of the feed).
        approach = 0.1 if section.mm else 0.005
        clearance = 1.0 if section.mm else 0.05
        unit = 10.0 ** -(3 if section.mm else 4)
        stock = report["stock_entries"]
        allowed = ((approach + unit) * (report["entries"] - stock) + (clearance + unit) * stock
                   + 0.01 * report["feed_length"])
        # Each finish pass leaves at the feed, as far as the finish is deep
        # and the approach (past what the other pass is still to take).
        finish = float(re.search(r"AT MOST ([\d.]+) DEEP", program).group(1))
        allowed += program.count("(FINISH PASS") * (finish + approach)
        # A pass the face cuts off enters above what the cuts nearest it
        # left, which beside the face may be the raw stock: from the
        # clearance above that.
        if "NOTHING IN FRONT OF THE FACE IS CUT" in program:
            allowed += program.count("(FINISH PASS") * (clearance + unit)
        if report["air_length"] > allowed:
            failures.append(f"{label}: {report['air_length']:.4f} fed through air, more than {allowed:.4f}")
        air = f", air {report['air_length']:.4f} over {report['entries']} entries (allowed {allowed:.4f})"
    print(f"{label}: left {left:.5f}, strip {strip_off:.5f}, gouge {report['gouge']:.5f}, "
          f"rapids that cut {len(report['crashes'])}{air}")


PLANS = [
    ("0.25 in insert, both flanks, by cusp",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-1.5", "--flanks", "both",
      "--cusp", "0.02", "--strategy", "plunge"]),
    ("0.25 in insert, one flank, its left face touched off",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-1.5", "--flanks", "one",
      "--zref", "left", "--step-x", "0.025", "--strategy", "plunge"]),
    ("3 mm insert in a bore, pecks, odd count",
     ["-u", "mm", "-R", "8", "--insert", "3", "--corner", "0.4", "--bore", "50", "--face", "0",
      "--zc", "-20", "--flanks", "both", "--cusp", "0.5", "--peck", "1", "--zref", "right",
      "--strategy", "plunge"]),
    ("an insert as wide as the groove: its one plunge",
     ["-R", "0.3", "--insert", "0.6", "--corner", "0.05", "--od", "2", "--zc", "-1", "--flanks", "both",
      "--strategy", "plunge"]),
    ("two 0.125 in inserts' grooves at a pitch",
     ["-R", "0.3", "--insert", "0.125", "--corner", "0.015", "--od", "2", "--zc", "-1",
      "--flanks", "both", "--step-deg", "6", "--count", "2", "--pitch", "1",
      "--strategy", "plunge"]),
    # Roughed by plunges across the section, then a finish pass per flank.
    ("0.25 in insert roughed (its default), both flanks",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-1.5", "--flanks", "both"]),
    ("0.25 in insert roughed, one flank, small corner, left face",
     ["--insert", "0.25", "--corner", "0.008", "--od", "4", "--zc", "-1.5", "--flanks", "one",
      "--zref", "left", "--strategy", "rough-finish"]),
    ("3 mm insert roughed in a bore, pecks, given stepover",
     ["-u", "mm", "-R", "8", "--insert", "3", "--corner", "0.4", "--bore", "50", "--face", "0",
      "--zc", "-20", "--flanks", "both", "--strategy", "rough-finish", "--stepover", "1.5",
      "--peck", "1", "--zref", "right"]),
    ("0.125 in insert roughed, centre below the surface, no allowance",
     ["-R", "0.3", "--insert", "0.125", "--corner", "0.015", "--od", "2", "--zc", "-1",
      "--centre-depth", "0.1", "--flanks", "both", "--strategy", "rough-finish", "--allowance", "0"]),
    ("a wide insert with a large corner roughed",
     ["-R", "0.5", "--insert", "0.5", "--corner", "0.2", "--od", "3", "--zc", "-1", "--flanks", "both",
      "--strategy", "rough-finish"]),
    # The part's face through the groove: nothing in front of it is cut.
    ("0.25 in insert roughed, the face through the first flank",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-0.6", "--face", "0", "--flanks", "both",
      "--strategy", "rough-finish"]),
    ("0.25 in insert roughed, the face through the far flank",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "0.4", "--face", "0", "--flanks", "both",
      "--strategy", "rough-finish"]),
    ("0.25 in insert plunged, the face through the first flank near the centre line",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-0.3", "--face", "0", "--flanks", "both",
      "--cusp", "0.02", "--strategy", "plunge"]),
    # Beside a face through the first flank near the centre line, what the
    # first plunge cleared is met where it is, not far above it; and the
    # one flank's material behind the face, short of the riding corner's
    # reach, is finished by the pass's end alone, both corners on the arc.
    ("0.32 in insert roughed, one flank, the face through it",
     ["-R", "0.75", "--insert", "0.32", "--corner", "0.07", "--od", "4", "--zc", "-0.6", "--face", "0",
      "--flanks", "one", "--strategy", "rough-finish"]),
    ("0.25 in insert roughed, one flank, the face inside its corners' reach",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-0.03", "--face", "0", "--flanks", "one",
      "--strategy", "rough-finish"]),
    ("0.25 in insert plunged, one flank, the face inside its corners' reach",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-0.03", "--face", "0", "--flanks", "one",
      "--step-deg", "4.5", "--strategy", "plunge"]),
    # Stops farther apart than the insert is wide leave the stock standing
    # between them: a finish pass the face cuts off starts above it.
    ("0.25 in insert plunged at stops wider apart than it, the face through the first flank",
     ["--insert", "0.25", "--corner", "0.03", "--od", "4", "--zc", "-1.2", "--face", "-0.8",
      "--flanks", "both", "--step-x", "0.34", "--max-finish", "1", "--strategy", "plunge"]),
    ("3 mm insert roughed in a bore, the face through the first flank, undersize bore",
     ["-u", "mm", "-R", "8", "--insert", "3", "--corner", "0.4", "--bore", "50", "--stock", "48",
      "--face", "0", "--zc", "-4", "--flanks", "both", "--strategy", "rough-finish"]),
]

for name, arguments in PLANS:
    for dialect in ("linuxcnc", "g1"):
        common = ["-f", "gcode", "--dialect", dialect, "--end", "stay", *arguments]
        if dialect == "g1":
            common += ["--feed-per-min", "2"]
        check(f"{name} ({dialect})", common)

# On a grid of 3 decimals in inches (2 in millimetres) each plan is either
# written to the same checks or refused, naming the decimals that hold it.
for name, arguments in PLANS:
    coarse = ["-f", "gcode", "--dialect", "linuxcnc", "--end", "stay", *arguments, "--decimals",
              "2" if "mm" in arguments else "3"]
    refused = subprocess.run([PLAN, *coarse], capture_output=True, text=True, check=False)
    if refused.returncode == 0:
        check(f"{name} (linuxcnc, coarse grid)", coarse)
    elif refused.returncode != 2 or not re.search(r"give --decimals \d+ or more", refused.stderr):
        failures.append(f"{name} (coarse grid): status {refused.returncode}, {refused.stderr!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(PLANS)} insert plans: finished but for the centre strip, no gouge, no rapid through material")
