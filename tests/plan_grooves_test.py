"""groove-plan's several grooves (--count N --pitch P, grooves at Z, Z - P,
...): the CSV's rows groove by groove against Z worked here, the
picture's noses and allowance bands of every groove, and the programs read back through rs274 -g and
simulated (material_sim.py) once per groove, each groove's section at its
own centre line: every groove finished to within 0.0001 in (0.0025 mm), no
gouge, no rapid through material; the fanuc program's motion the same as
the LinuxCNC program's, block for block. The same for part arcs that hold
the centre line (one and two of them, symmetric or not), their section
the arc between its ends and beyond each end the part level at that
end's depth."""
import csv
import io
import math
import re
import sys

import material_sim
from plan_tools import need, run_plan

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")
failures = []

# Z of each row: the groove's centre line (zc - k * pitch) plus the stop's x.
text = run_plan(PLAN, ["-f", "csv", "-R", "0.5", "--step-deg", "45", "--flanks", "both", "--count", "3",
                       "--pitch", "1.5", "--od", "3", "--zc", "-1", "--decimals", "6"])
rows = list(csv.DictReader(io.StringIO(text, newline="")))
if [row["groove"] for row in rows] != [str(k) for k in (1, 2, 3) for _ in range(5)]:
    failures.append(f"csv: groove column {[row['groove'] for row in rows]}")
for row in rows:
    want = -1 - 1.5 * (int(row["groove"]) - 1) + float(row["x"])
    if abs(float(row["z"]) - want) > 2e-6:
        failures.append(f"csv: groove {row['groove']} row {row['row']}: z {row['z']}, expected {want:.6f}")
    if row["row"] == "1" and (row["dz"] or row["dx"]):
        failures.append(f"csv: groove {row['groove']}'s first row has moves {row['dz']}, {row['dx']}")
# A pitch toward +Z: the second groove 1.5 to the right.
text = run_plan(PLAN, ["-f", "csv", "--count", "2", "--pitch", "-2.5", "--od", "4", "--zc", "-5"])
zs = [float(row["z"]) for row in csv.DictReader(io.StringIO(text, newline="")) if row["row"] == "1"]
if zs != [-5 + 0.875, -2.5 + 0.875]:
    failures.append(f"csv: first rows of a pitch toward +Z at {zs}")

# The picture holds every groove: its noses, and with a strategy its
# allowance band.
PICTURE = ["-f", "svg", "-R", "0.5", "--od", "3", "--zc", "-1", "--flanks", "both", "--count", "3",
           "--pitch", "1.5"]
noses = run_plan(PLAN, PICTURE).count("<circle ")
if noses != 3 * 37:
    failures.append(f"svg: {noses} noses, not 3 x 37")
bands = run_plan(PLAN, [*PICTURE, "--strategy", "rough-finish"]).count('fill="#f0c020"')
if bands != 3:
    failures.append(f"svg: {bands} allowance bands, not 3")

PLANS = [
    ("three grooves outside, both flanks",
     ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-1", "--flanks", "both", "--count", "3",
      "--pitch", "1.5"], 1.5),
    ("three grooves in a bore toward the face, mm",
     ["-u", "mm", "-R", "5", "-d", "3", "--bore", "40", "--face", "0", "--zc", "-60", "--flanks", "both",
      "--count", "3", "--pitch", "-18"], -18.0),
    ("two grooves, one flank, pecks",
     ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-1", "--flanks", "one", "--count", "2",
      "--pitch", "1.5", "--peck", "0.1"], 1.5),
]


def motion(program):
    return [line for line in program.splitlines() if re.match(r"G[0-3] [XZ]", line)]


def g7(program):
    """A program for controls without arcs, its X read as a diameter."""
    return "G7 G18\n" + program


class PartArc(material_sim.Section):
    """The section of a part arc that holds the centre line: the arc
    between its ends; beyond each end the part goes on level at that end's
    depth (the surface through the shallower end, the diameter already
    turned beside the deeper one)."""

    def __init__(self, section, start_deg, end_deg):
        self.__dict__.update(section.__dict__)
        self.start_depth = self.R * math.sin(math.radians(start_deg))
        self.end_depth = self.R * math.sin(math.radians(end_deg))
        self.start_x = self.R * math.cos(math.radians(start_deg))
        self.end_x = self.R * math.cos(math.radians(end_deg))
        self.C = -min(self.start_depth, self.end_depth)
        self.raw = -self.C - self.excess
        self.both = True

    def initial(self, x):
        """Where the part's material starts, below O, before the program."""
        if x > self.start_x:
            return self.start_depth
        if x < self.end_x:
            return self.end_depth
        return -self.C

    def target(self, x):
        if not self.end_x <= x <= self.start_x:
            return None
        return math.sqrt(self.R * self.R - x * x)


def part_arc_gouge(section, report):
    """The deepest cut below the finished form, beyond the arc's ends
    measured from the level the part began at there."""
    deepest = 0.0
    for x, cleared in zip(report["columns"], report["cleared"]):
        if x >= section.face_x:
            continue  # in front of the part's face: no part
        if section.target(x) is None:
            deepest = max(deepest, cleared - section.initial(x))
        elif cleared >= 0:
            deepest = max(deepest, math.hypot(x, cleared) - section.R)
    return deepest


def check_program(label, arguments, program, count, pitch, section_of):
    """Simulates the program once per groove, that groove's section (as
    section_of makes it from the arguments) at its own centre line; and
    the fanuc program of a LinuxCNC one has the same motion."""
    dialect = arguments[arguments.index("--dialect") + 1]
    # Read at ten times its size: rs274 -g would print the radii the
    # finish keeps within the tolerance a half unit off.
    moves = material_sim.canonical_moves(RS274, g7(program) if dialect == "g1" else program, magnify=1)
    for groove in range(count):
        section = section_of(arguments)
        section.zc -= groove * pitch
        report = material_sim.simulate(section, moves, rapid_rate=100)
        where = f"{label}, groove {groove + 1}"
        if report["left"] > section.tolerance:
            failures.append(f"{where}: {report['left']:.5f} left above the arc")
        gouge = part_arc_gouge(section, report) if isinstance(section, PartArc) else report["gouge"]
        if gouge > section.tolerance:
            failures.append(f"{where}: cut {gouge:.5f} below the arc")
        if report["crashes"]:
            failures.append(f"{where}: rapids that cut {report['crashes'][:3]}")
    if dialect == "linuxcnc":
        fanuc = run_plan(PLAN, [*arguments[:2], "--dialect", "fanuc", *arguments[4:]])
        if motion(fanuc) != motion(program):
            failures.append(f"{label}: the fanuc motion differs from LinuxCNC's")


for name, arguments, pitch in PLANS:
    count = int(arguments[arguments.index("--count") + 1])
    for strategy in ("rough-finish", "plunge"):
        if strategy == "plunge" and "--peck" in arguments:
            continue
        for dialect in ("linuxcnc", "g1"):
            common = ["-f", "gcode", "--dialect", dialect, "--strategy", strategy, "--end", "stay", *arguments]
            if dialect == "g1":
                common += ["--feed-per-min", "2"]
            program = run_plan(PLAN, common)
            starts = len(re.findall(r"^\(GROOVE \d+ OF", program, re.M))
            if starts != count:
                failures.append(f"{name} {strategy} {dialect}: {starts} grooves started")
            check_program(f"{name} ({strategy}, {dialect})", common, program, count, pitch,
                          material_sim.section_of)



# Part arcs that hold the centre line, cut a plunge per stop and finished
# downhill from each end: the same checks, and the fanuc motion.
PART_ARCS = [
    ("120 degree sheave groove outside", ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-1",
                                          "--from-deg", "30", "--to-deg", "150", "--step-deg", "10"]),
    ("140 degree groove in a bore, mm, by cusp",
     ["-u", "mm", "-R", "8", "-d", "4", "--bore", "50", "--face", "0", "--zc", "-20",
      "--from-deg", "20", "--to-deg", "160", "--cusp", "0.05"]),
    ("60 degree groove, two of them, pecks",
     ["-R", "1", "-d", "0.25", "--od", "4", "--zc", "-2", "--from-deg", "60", "--to-deg", "120",
      "--count", "2", "--pitch", "3", "--peck", "0.05"]),
    ("corner radius, centre line to far edge",
     ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-1", "--from-deg", "90", "--to-deg", "180"]),
    ("cove from 45 degrees to the far edge, by cusp",
     ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-1", "--from-deg", "45", "--to-deg", "180",
      "--cusp", "0.001"]),
    ("arc from 20 to 120 degrees in a bore, mm",
     ["-u", "mm", "-R", "8", "-d", "4", "--bore", "50", "--face", "0", "--zc", "-20",
      "--from-deg", "20", "--to-deg", "120"]),
    # The part's face through the arc: nothing in front of it is cut.
    ("120 degree sheave groove, the face through its first flank",
     ["-R", "0.5", "-d", "0.25", "--od", "3", "--zc", "-0.2", "--face", "0",
      "--from-deg", "30", "--to-deg", "150", "--step-deg", "10"]),
    ("140 degree groove in a bore, mm, the face through its far flank",
     ["-u", "mm", "-R", "8", "-d", "4", "--bore", "50", "--face", "0", "--zc", "3",
      "--from-deg", "20", "--to-deg", "160", "--cusp", "0.05"]),
]
for name, arguments in PART_ARCS:
    count = int(arguments[arguments.index("--count") + 1]) if "--count" in arguments else 1
    pitch = float(arguments[arguments.index("--pitch") + 1]) if "--pitch" in arguments else 0.0
    start = float(arguments[arguments.index("--from-deg") + 1])
    end = float(arguments[arguments.index("--to-deg") + 1])
    for dialect in ("linuxcnc", "g1"):
        common = ["-f", "gcode", "--dialect", dialect, "--end", "stay", *arguments]
        if dialect == "g1":
            common += ["--feed-per-min", "2"]
        check_program(f"{name} ({dialect})", common, run_plan(PLAN, common), count, pitch,
                      lambda given, start=start, end=end: PartArc(material_sim.section_of(given), start, end))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(PLANS)} plans of several grooves: each groove finished, no gouge, no rapid through material")
