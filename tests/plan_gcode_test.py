"""groove-plan's G-code run through LinuxCNC's own interpreter (rs274 -g),
its canonical moves read back and held against the groove's geometry,
computed here on its own: every plunge ends at its stop's Z and X, the
finish arc's centre and end lie where the geometry puts them, and no feed
move takes the nose centre outside the groove.

The dialects' differences are bridged before the run: a Fanuc lathe reads
X as a diameter by a machine parameter, which LinuxCNC sets with G7, so
the fanuc and g1 programs get a G7 line after their modes line; nothing
else is changed. The g1 program must hold no arc at all."""
import math
import os
import re
import subprocess
import sys
import tempfile

from plan_tools import need, run_plan

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")

# groove radius, tool diameter, steps (kind, value, both flanks), placement
# (side, diameter, centre depth, zc, zref), units.
CASES = [
    dict(R=1.0, d=0.25, kind="x", step=0.0625, both=False, side="od", D=4.0, C=0.0, zc=-1.5, zref="centre", mm=False),
    dict(R=1.0, d=0.25, kind="deg", step=5.0, both=True, side="od", D=3.0, C=0.1, zc=0.0, zref="left", mm=False),
    dict(R=0.5, d=0.25, kind="deg", step=10.0, both=True, side="bore", D=2.0, C=0.05, zc=1.0, zref="right", mm=False),
    dict(R=25.0, d=6.0, kind="x", step=2.0, both=True, side="od", D=80.0, C=0.0, zc=-40.0, zref="centre", mm=True),
    dict(R=25.0, d=6.0, kind="deg", step=7.0, both=False, side="bore", D=60.0, C=2.0, zc=-10.0, zref="left", mm=True),
]
DIALECTS = ["linuxcnc", "fanuc", "g1"]
NUMBER = r"(-?\d+(?:\.\d+)?)"
failures = []


def fail(case, dialect, text):
    failures.append(f"{dialect} {case}: {text}")


def stops(case):
    """The nose centre's (x, depth below O) at each stop, computed directly."""
    rho = case["R"] - case["d"] / 2
    points = []
    if case["kind"] == "x":
        k = 0
        while rho - k * case["step"] >= -1e-9 * rho:
            x = max(rho - k * case["step"], 0.0)
            points.append((x, math.sqrt(max(rho * rho - x * x, 0.0))))
            k += 1
    else:
        k = 0
        while k * case["step"] <= 90 * (1 + 1e-9):
            angle = math.radians(min(k * case["step"], 90.0))
            points.append((rho * math.cos(angle), rho * math.sin(angle)))
            k += 1
    if case["both"]:
        centre = abs(points[-1][0]) < 1e-12
        mirror = [(-x, y) for x, y in reversed(points[:-1] if centre else points)]
        points += mirror
    return points


def arguments(case, dialect):
    args = ["-f", "gcode", "--dialect", dialect, "-R", str(case["R"]), "-d", str(case["d"]),
            "--step-x" if case["kind"] == "x" else "--step-deg", str(case["step"]),
            "--flanks", "both" if case["both"] else "one",
            "--od" if case["side"] == "od" else "--bore", str(case["D"]),
            "--centre-depth", str(case["C"]), "--zc", str(case["zc"]), "--zref", case["zref"]]
    if case["mm"]:
        args += ["-u", "mm"]
    return args


def bridge(program, dialect):
    if dialect == "linuxcnc":
        return program
    return re.sub(r"^(G18 G2[01] G90 G94)$", r"\1\nG7", program, count=1, flags=re.M)


class Frame:
    """From the interpreter's (Z, X radius) to the nose centre's (x, depth
    below O), and back."""

    def __init__(self, case):
        self.r = case["d"] / 2
        self.rho = case["R"] - self.r
        self.outside = case["side"] == "od"
        self.half = case["D"] / 2
        self.C = case["C"]
        self.shift = {"centre": 0.0, "left": -self.r, "right": self.r}[case["zref"]]
        self.zc = case["zc"]

    def nose(self, z, x_radius):
        tip = self.half - x_radius if self.outside else x_radius - self.half
        return z - self.zc - self.shift, tip - self.C - self.r

    def lathe(self, x, depth):
        tip = depth + self.r + self.C
        return x + self.zc + self.shift, self.half - tip if self.outside else self.half + tip

    def inside(self, x, depth, slack):
        if depth <= 0:
            return abs(x) <= self.rho + slack
        return math.hypot(x, depth) <= self.rho + slack


def check(case, dialect):
    source = run_plan(PLAN, arguments(case, dialect))
    if dialect == "g1" and re.search(r"^G[23] ", source, re.M):
        fail(case, dialect, "an arc in the g1 dialect")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "groove.ngc")
        with open(path, "w") as out:
            out.write(bridge(source, dialect))
        run = subprocess.run([RS274, "-g", path], capture_output=True, text=True, cwd=work, check=False)
    if run.returncode != 0:
        fail(case, dialect, f"rs274 status {run.returncode}: {run.stderr.strip()}")
        return
    frame = Frame(case)
    slack = 0.002 if case["mm"] else 0.0001  # the program's rounding, halved X
    position = None
    feeds = []  # (kind, start, end, extra)
    for line in run.stdout.splitlines():
        straight = re.search(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED)\(" + NUMBER + r", " + NUMBER + r", " + NUMBER, line)
        arc = re.search(r"ARC_FEED\(" + r", ".join([NUMBER] * 5), line)
        if straight:
            end = (float(straight.group(4)), float(straight.group(2)))  # (Z, X radius)
            if straight.group(1) == "STRAIGHT_FEED":
                feeds.append(("line", position, end, None))
            position = end
        elif arc:
            end = (float(arc.group(1)), float(arc.group(2)))
            centre = (float(arc.group(3)), float(arc.group(4)))
            feeds.append(("arc", position, end, (centre, int(arc.group(5)))))
            position = end
    expected = stops(case)
    if len(feeds) < len(expected):
        fail(case, dialect, f"{len(feeds)} feeds for {len(expected)} stops")
        return
    for index, (x, depth) in enumerate(expected):
        z, x_radius = frame.lathe(x, depth)
        kind, _, end, _ = feeds[index]
        if kind != "line" or abs(end[0] - z) > slack or abs(end[1] - x_radius) > slack:
            fail(case, dialect, f"plunge {index + 1} ends at {end}, its stop is at {(z, x_radius)}")
    finish = feeds[len(expected):]
    last = (-frame.rho if case["both"] else 0.0, 0.0 if case["both"] else frame.rho)
    arcs = [feed for feed in finish if feed[0] == "arc"]
    if dialect == "g1":
        if arcs or not finish:
            fail(case, dialect, "the finish should be G1 chords")
    else:
        if len(arcs) != 1:
            fail(case, dialect, f"{len(arcs)} finish arcs")
        else:
            (centre, _), end = arcs[0][3], arcs[0][2]
            # The tip's circle has the path radius, about the tip's place at O.
            want_centre = frame.lathe(0.0, 0.0)
            want_end = frame.lathe(*last)
            if abs(centre[0] - want_centre[0]) > slack or abs(centre[1] - want_centre[1]) > slack:
                fail(case, dialect, f"arc centre {centre}, the geometry puts it at {want_centre}")
            if abs(end[0] - want_end[0]) > slack or abs(end[1] - want_end[1]) > slack:
                fail(case, dialect, f"arc end {end}, the geometry puts it at {want_end}")
    if finish:
        end = finish[-1][2]
        want_end = frame.lathe(*last)
        if abs(end[0] - want_end[0]) > slack or abs(end[1] - want_end[1]) > slack:
            fail(case, dialect, f"the finish ends at {end}, not at {want_end}")
    # No feed takes the nose centre outside the groove.
    for kind, start, end, extra in feeds:
        if kind == "line":
            points = [(start[0] + (end[0] - start[0]) * t / 32, start[1] + (end[1] - start[1]) * t / 32)
                      for t in range(33)]
        else:
            (centre, rotation) = extra
            first = math.atan2(start[1] - centre[1], start[0] - centre[0])
            final = math.atan2(end[1] - centre[1], end[0] - centre[0])
            sweep = final - first
            if rotation < 0 and sweep >= 0:
                sweep -= 2 * math.pi
            if rotation > 0 and sweep <= 0:
                sweep += 2 * math.pi
            radius = math.hypot(start[0] - centre[0], start[1] - centre[1])
            points = [(centre[0] + radius * math.cos(first + sweep * t / 64),
                       centre[1] + radius * math.sin(first + sweep * t / 64)) for t in range(65)]
        for z, x_radius in points:
            x, depth = frame.nose(z, x_radius)
            # The finish arc runs round the bottom, never over the top.
            wrong_way = kind == "arc" and depth < -2 * slack
            if wrong_way or not frame.inside(x, depth, 2 * slack):
                fail(case, dialect, f"a {kind} feed takes the nose to x {x:.5f}, depth {depth:.5f}")
                break


for case in CASES:
    for dialect in DIALECTS:
        check(case, dialect)
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"rs274 ran {len(CASES) * len(DIALECTS)} programs; plunges, finish and feeds all within the groove")
