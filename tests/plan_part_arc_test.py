"""groove-plan's part arcs (--from-deg A --to-deg B) read from its CSV and
checked against numbers worked here: the stops of a 120 degree sheave
groove in angle and in x steps, fitted, by --max-cut and by --cusp (the
fewest equal steps from the two-nose closed form, and where the tool's
bands decide against a dense scan of the plunge model written here), the
ridges of the gaps away from the ends by that closed form, and a 90 degree
corner radius placed on a diameter."""
import csv
import io
import math
import sys

from plan_tools import run_plan

PLAN = sys.argv[1]
failures = []


def rows_of(arguments):
    text = run_plan(PLAN, ["-f", "csv", "--decimals", "6", *arguments])
    rows = list(csv.DictReader(io.StringIO(text, newline="")))
    return rows


def two_nose(radius, tool, half_deg):
    """The two-nose cusp: R - rho cos a - sqrt(r^2 - rho^2 sin^2 a)."""
    r, rho, a = tool / 2, radius - tool / 2, math.radians(half_deg)
    return radius - rho * math.cos(a) - math.sqrt(r * r - (rho * math.sin(a)) ** 2)


def fewest_steps(radius, tool, target, sweep_deg):
    """cos a = (d^2 + rho^2 - r^2) / (2 d rho), d = R - target: the step 2a."""
    r, rho, d = tool / 2, radius - tool / 2, radius - target
    largest = 2 * math.degrees(math.acos((d * d + rho * rho - r * r) / (2 * d * rho)))
    return math.ceil(sweep_deg / largest)


def stop(radius, tool, angle_deg):
    rho = radius - tool / 2
    theta = math.radians(angle_deg)
    return rho * math.cos(theta), rho * math.sin(theta) + tool / 2


def expect_stops(name, rows, radius, tool, angles):
    got = [float(row["angle_deg"]) for row in rows]
    if len(got) != len(angles) or any(abs(a - b) > 1e-4 for a, b in zip(got, angles)):
        failures.append(f"{name}: angles {got}, expected {angles}")
        return
    for row, angle in zip(rows, angles):
        x, doc = stop(radius, tool, angle)
        if abs(float(row["x"]) - x) > 2e-6 or abs(float(row["doc"]) - doc) > 2e-6:
            failures.append(f"{name}: row at {angle} deg: x {row['x']} doc {row['doc']}, expected {x:.6f} {doc:.6f}")


SHEAVE = ["-R", "0.5", "-d", "0.25", "--from-deg", "30", "--to-deg", "150"]

# Steps of 25 degrees from 30: the last one short, ending at 150.
rows = rows_of([*SHEAVE, "--step-deg", "25"])
expect_stops("--step-deg 25", rows, 0.5, 0.25, [30, 55, 80, 105, 130, 150])
# The gaps between equal steps away from the ends: the closed form; the
# short last gap leaves less.
for index in (1, 2):
    want = two_nose(0.5, 0.25, 12.5)
    if abs(float(rows[index]["cusp"]) - want) > 2e-6:
        failures.append(f"--step-deg 25: cusp of gap {index + 1} {rows[index]['cusp']}, expected {want:.6f}")
if not float(rows[4]["cusp"]) <= two_nose(0.5, 0.25, 10.0) + 2e-6:
    failures.append(f"--step-deg 25: the short last gap leaves {rows[4]['cusp']}")

# Fitted: 120 / ceil(120 / 25) = 24 degrees.
expect_stops("--fit", rows_of([*SHEAVE, "--step-deg", "25", "--fit"]), 0.5, 0.25,
             [30 + 24 * k for k in range(6)])

# x steps of 0.1 from x(30) = 0.375 cos 30 = 0.324760 down to -0.324760.
rows = rows_of([*SHEAVE, "--step-x", "0.1"])
xs = [float(row["x"]) for row in rows]
rho = 0.375
want_x = [rho * math.cos(math.radians(30)) - 0.1 * k for k in range(7)] + [-rho * math.cos(math.radians(30))]
if len(xs) != len(want_x) or any(abs(a - b) > 2e-6 for a, b in zip(xs, want_x)):
    failures.append(f"--step-x 0.1: x {xs}, expected {want_x}")

# --max-cut 0.05 along the centre path: ceil(0.375 * 120 deg / 0.05) = 16 steps.
steps = math.ceil(rho * math.radians(120) / 0.05)
expect_stops("--max-cut 0.05", rows_of([*SHEAVE, "--max-cut", "0.05"]), 0.5, 0.25,
             [30 + 120 * k / steps for k in range(steps + 1)])

# --cusp: the fewest equal steps; the gaps here are all the noses' (the
# bands reach no crossing), so one step fewer leaves more than the target.
for radius, tool, target in ((1.0, 0.25, 0.001), (0.5, 0.25, 0.0005)):
    arguments = ["-R", str(radius), "-d", str(tool), "--from-deg", "30", "--to-deg", "150", "--cusp", str(target)]
    steps = fewest_steps(radius, tool, target, 120)
    rows = rows_of(arguments)
    expect_stops(" ".join(arguments), rows, radius, tool, [30 + 120 * k / steps for k in range(steps + 1)])
    worst = max(float(row["cusp"]) for row in rows[:-1])
    if not (worst <= target + 1e-9 and two_nose(radius, tool, 60 / (steps - 1)) > target):
        failures.append(f"{arguments}: worst cusp {worst}, {steps} steps not the fewest")



def reach_left(radius, tool, stops, phi):
    """The ridge along the ray at phi from O: the groove radius less the
    farthest any plunge cut along it. A plunge cut its nose's disc and the
    band of the tool's width above the disc's centre (the nose came straight
    down)."""
    r, c, s = tool / 2, math.cos(phi), math.sin(phi)
    best = 0.0
    for x, y in stops:
        along, across = x * c + y * s, x * s - y * c
        if across * across <= r * r:
            best = max(best, min(along + math.sqrt(r * r - across * across), radius))
        low, high = 0.0, radius
        if abs(c) < 1e-15:
            if abs(x) > r:
                continue
        else:
            ends = ((x - r) / c, (x + r) / c)
            low, high = max(low, min(ends)), min(high, max(ends))
        if s > 1e-15:
            high = min(high, y / s)
        if low <= high:
            best = max(best, high)
    return radius - best


def scanned_cusps(radius, tool, angles, samples=2000):
    """Each gap's highest ridge by a dense scan of its directions."""
    rho = radius - tool / 2
    stops = [(rho * math.cos(math.radians(a)), rho * math.sin(math.radians(a))) for a in angles]
    cusps = []
    for low, high in zip(angles, angles[1:]):
        low, high = math.radians(low), math.radians(high)
        cusps.append(max(reach_left(radius, tool, stops, low + (high - low) * k / samples)
                         for k in range(1, samples)))
    return cusps


# --cusp where the tool's bands decide some gaps (steep ends, noses apart
# at one step fewer): every cusp against the dense scan, and one step
# fewer leaves more than the target by the scan too.
for radius, tool, start, end, target in ((1.0, 0.25, 10, 170, 0.2), (0.5, 0.25, 0, 90, 0.1),
                                         (1.0, 0.5, 20, 120, 0.12)):
    arguments = ["-R", str(radius), "-d", str(tool), "--from-deg", str(start), "--to-deg", str(end),
                 "--cusp", str(target)]
    rows = rows_of(arguments)
    steps = len(rows) - 1
    scanned = scanned_cusps(radius, tool, [start + (end - start) * k / steps for k in range(steps + 1)])
    stated = [float(row["cusp"]) for row in rows[:-1]]
    if any(abs(a - b) > 2e-4 for a, b in zip(stated, scanned)) or max(scanned) > target + 2e-4:
        failures.append(f"{arguments}: cusps {stated}, the scan finds {scanned}")
    fewer = scanned_cusps(radius, tool, [start + (end - start) * k / (steps - 1) for k in range(steps)])
    if not max(fewer) > target:
        failures.append(f"{arguments}: {steps - 1} steps leave {max(fewer)}, so {steps} is not the fewest")

# A 90 degree corner radius from the centre line to the far edge, on a 2 in
# diameter: the surface through the far edge (the arc's centre on it), so
# the first row's tip reaches D - 2R.
rows = rows_of(["-R", "0.25", "-d", "0.125", "--from-deg", "90", "--to-deg", "180", "--step-deg", "15",
                "--od", "2", "--zc", "-1"])
expect_stops("corner radius", rows, 0.25, 0.125, [90, 105, 120, 135, 150, 165, 180])
first, last = rows[0], rows[-1]
if abs(float(first["x_dia"]) - 1.5) > 2e-6 or abs(float(last["x_dia"]) - (2 - 0.125)) > 2e-6:
    failures.append(f"corner radius: X {first['x_dia']} to {last['x_dia']}, expected 1.5 to 1.875")
if abs(float(first["z"]) + 1) > 2e-6 or abs(float(last["z"]) - (-1 - 0.1875)) > 2e-6:
    failures.append(f"corner radius: Z {first['z']} to {last['z']}, expected -1 to -1.1875")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("part arcs agree with the worked numbers")
