"""groove-plan's convex forms and balls as programs, read back through
rs274 -g and played against the material they stand in (material_sim.py):
the stock level with the form's top between the arc's ends, beyond each
end the part's level there (turned before the program: a bead's base, a
ball's stem; nothing past a ball's free end, the bar faced there). What
the program leaves standing on the arc between the two end stops' points
of contact is at most 0.0001 in (0.0025 mm), measured out from the arc's
centre; it cuts nowhere into the arc or the levels (beyond what rs274's
printed decimals lose); no rapid removes material. The fanuc program's motion is the LinuxCNC one's, block for
block."""
import math
import re
import subprocess
from decimal import Decimal
import sys

import material_sim
from plan_tools import need, run_plan

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")
failures = []


class Convex:
    """A convex form's part, worked here from its radius and the arc's
    ends: heights up from the arc's centre O at a lateral x."""

    def __init__(self, R, r, from_deg, to_deg, ball=False):
        self.R, self.r, self.ball = R, r, ball
        self.a, self.b = math.radians(from_deg), math.radians(to_deg)
        self.first_x, self.far_x = R * math.cos(self.a), R * math.cos(self.b)
        holds_top = from_deg <= 90 <= to_deg
        self.top = R if holds_top else R * max(math.sin(self.a), math.sin(self.b))
        # Where the end stops' noses touch the arc: at an end below the
        # crown the nose's centre stands r above the level beyond it.
        path = R + r

        def contact(end, first_side):
            if (end < math.pi / 2) == first_side and end != math.pi / 2:
                height = R * math.sin(end) + r
                across = math.sqrt(max(path * path - height * height, 0.0))
                return R * (across if first_side else -across) / path
            return R * math.cos(end)
        self.contact_first, self.contact_far = contact(self.a, True), contact(self.b, False)

    def part(self, x):
        """The finished part's height at x (None past a ball's free end)."""
        if x > self.first_x:
            return None if self.ball else self.R * math.sin(self.a)
        if x < self.far_x:
            return self.R * math.sin(self.b)
        return math.sqrt(max(self.R * self.R - x * x, 0.0))

    def initial(self, x):
        """The material's top before the program: the stock over the arc,
        the part's level beyond its ends (heights; the axis past a ball)."""
        if self.first_x >= x >= self.far_x:
            return self.top
        height = self.part(x)
        return 0.0 if height is None else height


def tenfold(program):
    """The program with its X and Z words ten times as large, shifted in
    their text: rs274 -g prints 4 decimals, so a radius it halves from a
    diameter of 4 keeps its fifth only read at ten times the size."""
    return re.sub(r"([XZ])(-?\d+\.?\d*)", lambda word: word.group(1) + str(Decimal(word.group(2)).scaleb(1)),
                  program)


def read_back(program, magnified):
    moves = material_sim.canonical_moves(RS274, tenfold(program) if magnified else program)
    if magnified:
        for move in moves:
            for key in ("start", "end"):
                if move.get(key) is not None:
                    move[key] = tuple(value / 10 for value in move[key])
    return moves


class ConvexSection(material_sim.Section):
    """The simulation's section, its material starting at the form's
    stock: the simulation's columns hold depths below O, so a height h is
    a depth -h."""

    def __init__(self, form, **section):
        super().__init__(**section)
        self.form = form

    def initial(self, x):
        return -self.form.initial(x)


def simulate(form, section, program, magnified=False):
    """Plays the program against the form's material."""
    # (The groove's own measure of the plunges' gaps has no meaning here.)
    report = material_sim.simulate(ConvexSection(form, **section), read_back(program, magnified), 100.0,
                                   gaps=False)
    columns, depths = report["columns"], report["cleared"]
    left, gouge = 0.0, 0.0
    for x, cleared in zip(columns, depths):
        height = -cleared
        want = form.part(x)
        if want is None:
            continue
        if form.far_x <= x <= form.first_x:
            reach = math.hypot(x, height)
            gouge = max(gouge, form.R - reach)
            if form.contact_far <= x <= form.contact_first:
                left = max(left, reach - form.R)
        else:
            gouge = max(gouge, want - height)
    # What stands in the column at the ball's free end (the pole).
    pole_column = max(j for j, x in enumerate(columns) if x <= form.R + 1e-12)
    pole = -depths[pole_column]
    return left, gouge, report["crashes"], pole


def motion(program):
    return [line for line in program.splitlines() if re.match(r"G[0-3] [XZ]", line)]


# label, arguments, the form (R, r, arc ends, ball), the simulation's
# section (the stock's surface as the centre depth), millimetres
CASES = [
    ("a 0.5 in ball, 0.0625 in nose, 5 degree steps",
     ["--ball", "0.5", "-d", "0.0625", "--zc", "-1"],
     Convex(0.25, 0.03125, 0.0, 150.0, ball=True),
     dict(R=0.25, tool=0.0625, diameter=0.5, centre_depth=0.25, zc=-1.0), False),
    ("a 1 in ball, 0.125 in nose, a 0.375 in neck, 0.0005 in ridges",
     ["--ball", "1", "-d", "0.125", "--neck", "0.375", "--zc", "-2", "--cusp", "0.0005"],
     Convex(0.5, 0.0625, 0.0, 180 - math.degrees(math.asin(0.375)), ball=True),
     dict(R=0.5, tool=0.125, diameter=1.0, centre_depth=0.5, zc=-2.0), False),
    ("a bead on a 3 in diameter, 0.05 in steps of x",
     ["--shape", "convex", "-R", "0.5", "-d", "0.125", "--od", "3", "--zc", "-1", "--step-x", "0.05"],
     Convex(0.5, 0.0625, 0.0, 180.0),
     dict(R=0.5, tool=0.125, diameter=3.0, centre_depth=0.5, zc=-1.0), False),
    ("a bull nose corner, 90 to 180 degrees",
     ["--shape", "convex", "-R", "0.5", "-d", "0.125", "--od", "3", "--zc", "-1", "--from-deg", "90",
      "--to-deg", "180", "--step-deg", "4"],
     Convex(0.5, 0.0625, 90.0, 180.0),
     dict(R=0.5, tool=0.125, diameter=3.0, centre_depth=0.5, zc=-1.0), False),
    ("one side of the crown, 20 to 60 degrees, the stock level with the 60 degree end",
     ["--shape", "convex", "-R", "0.5", "-d", "0.125", "--od", "3", "--zc", "-1", "--from-deg", "20",
      "--to-deg", "60", "--step-deg", "5"],
     Convex(0.5, 0.0625, 20.0, 60.0),
     dict(R=0.5, tool=0.125, diameter=3.0, centre_depth=0.5 * math.sin(math.radians(60)), zc=-1.0), False),
    # The nose in the corner at the 5 degree end would stand past the edge
    # at the 10 degree one: one plunge, on the level against that edge.
    ("one side of the crown, 5 to 10 degrees, shorter than the nose can follow",
     ["--shape", "convex", "-R", "1", "-d", "0.5", "--od", "4", "--zc", "-2", "--from-deg", "5",
      "--to-deg", "10", "--cusp", "0.001"],
     Convex(1.0, 0.25, 5.0, 10.0),
     dict(R=1.0, tool=0.5, diameter=4.0, centre_depth=math.sin(math.radians(10)), zc=-2.0), False),
    ("a bead in a 40 mm bore",
     ["--shape", "convex", "-u", "mm", "-R", "5", "-d", "3", "--bore", "40", "--face", "0", "--zc", "-10",
      "--step-deg", "6"],
     Convex(5.0, 1.5, 0.0, 180.0),
     dict(R=5.0, tool=3.0, side="bore", diameter=40.0, centre_depth=5.0, zc=-10.0, mm=True), True),
]

def check(label, form, section, mm, program, magnified=False):
    """The simulation's verdict on one program; gives what stands at the pole."""
    left, gouge, crashes, pole = simulate(form, section, program, magnified)
    tolerance = 0.0025 if mm else 0.0001
    print(f"{label}: left {left:.6f}, gouge {gouge:.6f}, rapids that cut {len(crashes)}")
    if left > tolerance:
        failures.append(f"{label}: {left:.6f} left standing on the arc")
    # rs274 -g prints 4 decimals: the radius of a diameter it was given
    # loses its fifth, which the simulation would count as cut (but for a
    # program read at ten times its size).
    if gouge > (1e-6 if magnified else tolerance / 10 if mm else 0.00006):
        failures.append(f"{label}: cuts {gouge:.6f} into the part")
    if crashes:
        failures.append(f"{label}: rapids through material at {crashes[:3]}")
    return pole


for label, arguments, form, section, mm in CASES:
    linuxcnc = run_plan(PLAN, ["-f", "gcode", "--dialect", "linuxcnc", *arguments])
    pole = check(label, form, section, mm, linuxcnc)
    # The same finish as chords at the dialect's most decimals, read by
    # rs274 as a lathe's (G7) program.
    chords = run_plan(PLAN, ["-f", "gcode", "--dialect", "g1", "--feed-per-min", "2",
                             "--decimals", "3" if mm else "4", *arguments])
    if "G2 " in chords or "G3 " in chords:
        failures.append(f"{label}: the g1 program has arcs")
    check(f"{label}, g1 chords", form, section, mm, "G7 G18\n" + chords, magnified=not mm)
    if form.ball:
        # The pip the program says it leaves on the axis at the free end is
        # what stands in the pole's column; the first stop's Z, rounded
        # away from the ball by up to 0.0001, raises it by up to about
        # three times that where the nose meets the pole's column so
        # steeply.
        stated = float(re.search(r"PIP (\d+\.\d+) HIGH", linuxcnc).group(1))
        if abs(pole - stated) > 0.0004:
            failures.append(f"{label}: a pip {pole:.5f} high at the pole, the program says {stated}")
    if motion(run_plan(PLAN, ["-f", "gcode", *arguments])) != motion(linuxcnc):
        failures.append(f"{label}: the fanuc motion differs from LinuxCNC's")

# At 3 decimals in inches (2 in millimetres) the arc's centre on the grid
# leaves the form up to a unit off (and cut into the bull nose's 0.0007):
# such a grid is refused, naming the decimals that hold the form.
for label, arguments, form, section, mm in CASES:
    if form.b - form.a < math.radians(10):
        continue  # (an arc too short for the nose: no finish to lay)
    coarse = subprocess.run([PLAN, "-f", "gcode", "--dialect", "linuxcnc", "--decimals", "2" if mm else "3",
                             *arguments], capture_output=True, text=True, check=False)
    if coarse.returncode != 2 or f"give --decimals {3 if mm else 4} or more" not in coarse.stderr:
        failures.append(f"{label}: at a coarse grid status {coarse.returncode}, {coarse.stderr!r}")

# An arc too short for the nose says so in the table and the program, with
# the end whose level the nose rests on and the edge it touches; an arc it
# follows does not.
SHORT = ["--shape", "convex", "-R", "1", "-d", "0.5", "--from-deg", "170", "--to-deg", "175"]
FOLLOWED = ["--shape", "convex", "-R", "1", "-d", "0.5", "--from-deg", "120", "--to-deg", "175"]
for arguments, said in ((SHORT, True), (FOLLOWED, False)):
    table = run_plan(PLAN, arguments)
    program = run_plan(PLAN, ["-f", "gcode", "--od", "4", "--zc", "-2", *arguments])
    notes = ("the nose is too large to follow this arc: its one stop rests on the level beyond the "
             "175.0000 deg end against the edge at the 170.0000 deg end" in table,
             "(THE NOSE IS TOO LARGE TO FOLLOW THIS ARC - ONE PLUNGE, ON THE LEVEL BEYOND THE 175.0000 "
             "DEG END AGAINST THE EDGE AT THE 170.0000 DEG END" in program)
    if notes != (said, said):
        failures.append(f"{' '.join(arguments)}: the table and the program say the nose is too large: {notes}")

# Several forms alike at a pitch, each cut whole in turn: each simulated
# about its own centre line (its neighbours' noses stay off its arc and
# level), in LinuxCNC's dialect and as g1 chords.
SEVERAL = [
    ("three beads on a 3 in diameter, 1.5 in apart toward -Z",
     ["--shape", "convex", "-R", "0.5", "-d", "0.125", "--od", "3", "--zc", "-1", "--step-deg", "10",
      "--count", "3", "--pitch", "1.5"],
     Convex(0.5, 0.0625, 0.0, 180.0), dict(R=0.5, tool=0.125, diameter=3.0, centre_depth=0.5), -1.0, 1.5, False),
    ("two beads in a 40 mm bore, 16 mm apart toward +Z",
     ["--shape", "convex", "-u", "mm", "-R", "5", "-d", "3", "--bore", "40", "--face", "0", "--zc", "-30",
      "--step-deg", "6", "--count", "2", "--pitch", "-16"],
     Convex(5.0, 1.5, 0.0, 180.0), dict(R=5.0, tool=3.0, side="bore", diameter=40.0, centre_depth=5.0, mm=True),
     -30.0, -16.0, True),
]
for label, arguments, form, section, zc, pitch, mm in SEVERAL:
    count = int(arguments[arguments.index("--count") + 1])
    programs = {
        "linuxcnc": run_plan(PLAN, ["-f", "gcode", "--dialect", "linuxcnc", *arguments]),
        "g1": "G7 G18\n" + run_plan(PLAN, ["-f", "gcode", "--dialect", "g1", "--feed-per-min", "2",
                                            "--decimals", "3" if mm else "4", *arguments]),
    }
    for dialect, program in programs.items():
        starts = len(re.findall(r"^\(FORM \d+ OF", program, re.M))
        if starts != count:
            failures.append(f"{label} ({dialect}): {starts} forms started, not {count}")
        for k in range(count):
            check(f"{label} ({dialect}), form {k + 1}", form, dict(section, zc=zc - k * pitch), mm, program,
                  magnified=dialect == "g1" and not mm)

if failures:
    print("\n".join(failures))
    sys.exit(1)
