"""groove-plan's programs measured by simulating the material they cut
(material_sim.py: the program read back through rs274 -g, the part's
section as a cleared depth per column a hundredth of the nose radius
apart), for a table of plans in both strategies: inches and millimetres,
outside and in a bore, one flank and both, small and large tools, pecks
and a dwell on and off.

For every plan:
- the finished form: nowhere more than 0.0001 in (0.0025 mm) of material
  left above the groove's arc, and nowhere cut below it;
- no rapid removes material;
- feed through air at most the approach per entry (a plunge, a peck's
  return, a finish pass), or the clearance where the entry meets the raw
  stock (fed from the clearance above it), a unit of the last decimal per entry for the
  rounding of the approach point, and 1% of the feed length (and for a
  plunge whose fresh sliver is narrower than a few columns, what the grid
  cannot see of it);
- the finish meets at most --max-finish of material (allowance and
  ridges) where it begins;
- rough-finish: every roughing plunge after the first that cuts fresh
  material on one side only is at least the stepover wide, unless it is
  the outermost on its flank (the wall leaves less) or a wider step would
  have left more than the finish can take: its gap already holds nearly
  --max-finish.
And the cycle time against the programs written before (a plunge from the
clearance to every stop and one finish arc, tests/golden/plunge_program_*),
at 0.002 in/rev, 500 rpm and rapids at 100 in/min."""
import os
import re
import sys

import material_sim
from plan_tools import need

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
failures = []

DEFAULT = ["-f", "gcode", "--dialect", "linuxcnc", "--od", "4", "--flanks", "both", "--end", "stay"]
SHEAVE = ["-f", "gcode", "--dialect", "linuxcnc", "-R", "0.206", "-d", "0.25", "--od", "3",
          "--flanks", "both", "--cusp", "0.0005", "--end", "stay"]
# (name, arguments, approach, stepover or None for the default, max-finish)
PLANS = [
    ("default groove", DEFAULT, 0.005, 0.03),
    ("sheave groove", SHEAVE, 0.005, 0.03),
    ("mm, one flank, pecks and a dwell",
     ["-f", "gcode", "--dialect", "linuxcnc", "-u", "mm", "-R", "25", "-d", "6", "--od", "80",
      "--zc", "-40", "--flanks", "one", "--peck", "4", "--dwell", "0.5", "--end", "stay"], 0.1, 0.75),
    ("bore with a face, centre below the surface, pecks",
     ["-f", "gcode", "--dialect", "linuxcnc", "--bore", "3", "--face", "0.5", "--zc", "-1.5",
      "--centre-depth", "0.1", "--zref", "left", "--flanks", "both", "--peck", "0.2", "--end", "stay"],
     0.005, 0.03),
    ("mm bore, small tool, no allowance",
     ["-f", "gcode", "--dialect", "linuxcnc", "-u", "mm", "-R", "10", "-d", "2", "--bore", "40",
      "--face", "0", "--zc", "-15", "--flanks", "both", "--allowance", "0", "--max-finish", "0.2",
      "--end", "stay"],
     0.1, 0.2),
    ("small tool, given stepover, both flanks",
     ["-f", "gcode", "--dialect", "linuxcnc", "-R", "0.5", "-d", "0.0625", "--od", "2",
      "--flanks", "both", "--stepover", "0.03", "--allowance", "0.004", "--max-finish", "0.012",
      "--approach", "0.01", "--end", "stay"], 0.01, 0.012),
    ("plunge strategy, default groove", DEFAULT + ["--strategy", "plunge"], 0.005, 0.03),
    ("plunge strategy, sheave groove", SHEAVE + ["--strategy", "plunge"], 0.005, 0.03),
]
# (Every cut into the raw stock is fed from the clearance above it, which
# the earlier programs did too.)
COMPARED = {"default groove": ("plunge_program_default.ngc", 0.65),
            "sheave groove": ("plunge_program_sheave.ngc", 0.3),
            "plunge strategy, default groove": ("plunge_program_default.ngc", 1.0),
            "plunge strategy, sheave groove": ("plunge_program_sheave.ngc", 1.0)}


def value_of(arguments, name, default):
    return float(arguments[arguments.index(name) + 1]) if name in arguments else default


def check_engagement(name, section, report, arguments, stepover, max_finish):
    """One-sided roughing plunges narrower than the stepover."""
    plunges = report["plunges"]
    if not plunges or plunges[0]["one_sided"]:
        failures.append(f"{name}: the first plunge does not cut both sides")
    outermost = {1: max((p["x"] for p in plunges), default=0), -1: min((p["x"] for p in plunges), default=0)}
    grid = 2 * section.r / 100
    for plunge in plunges[1:]:
        side = 1 if plunge["x"] > 0 else -1
        if not plunge["one_sided"] or plunge["width"] >= stepover - grid:
            continue
        if plunge["x"] == outermost[side]:
            continue  # the wall leaves less
        held = plunge["gap_left"]
        if held < 0.9 * max_finish - section.r / 100:
            failures.append(f"{name}: the plunge at x {plunge['x']:.4f} cuts {plunge['width']:.4f} on one "
                            f"side, narrower than the stepover {stepover:.4f}, though its gap holds "
                            f"only {held:.4f}")


def stated_stepover(program):
    for line in program.splitlines():
        if line.startswith("(STEPOVER "):
            return float(line.split()[1].rstrip(","))
    return None


peers = {}
for golden, _ in COMPARED.values():
    if golden in peers:
        continue
    section = material_sim.section_of(DEFAULT if golden.endswith("default.ngc") else SHEAVE)
    with open(os.path.join(GOLDEN, golden)) as source:
        peers[golden] = material_sim.simulate(section, material_sim.canonical_moves(RS274, source.read()),
                                              rapid_rate=100, feed_per_rev=0.002, rpm=500)["minutes"]

def leaving_the_first_pass(name, program):
    """The feed (radial) by which the first finish pass leaves, which cuts
    the sliver and then air. A pass that ends at the centre line before the far flank is finished
    (its first, or its only one) leaves at the feed by at least the depth
    the finish takes: the far flank stands that high beside the nose's far
    side, which a rapid straight out would shave (a sliver too thin for the
    section's columns to see)."""
    depth = re.search(r"AT MOST ([0-9.]+) DEEP", program)
    if depth is None:
        return 0.0
    fed = 0.0
    lines = program.splitlines()
    for at, line in enumerate(lines):
        if not line.startswith("(FINISH PASS, THE FIRST FLANK"):
            continue
        arc = next(i for i in range(at, len(lines)) if re.match(r"G[23] ", lines[i]))
        end_x = float(re.search(r"X(-?[0-9.]+)", lines[arc]).group(1))
        leaving = lines[arc + 1]
        out = re.match(r"G1 X(-?[0-9.]+)", leaving)
        if out is None or abs(float(out.group(1)) - end_x) < 2 * float(depth.group(1)):
            failures.append(f"{name}: the first finish pass leaves the centre line by {leaving!r}, "
                            f"not at the feed past the finish's depth {depth.group(1)}")
        else:
            fed += abs(float(out.group(1)) - end_x) / 2
    return fed


for name, arguments, approach, max_finish in PLANS:
    program = material_sim.run_plan(PLAN, arguments)
    leaving = leaving_the_first_pass(name, program)
    section = material_sim.section_of(arguments)
    report = material_sim.simulate(section, material_sim.canonical_moves(RS274, program, magnify=1), rapid_rate=100,
                                   feed_per_rev=0.002 if name in COMPARED else None,
                                   rpm=500 if name in COMPARED else None)
    tolerance = section.tolerance
    if report["left"] > tolerance:
        failures.append(f"{name}: {report['left']:.5f} of material left above the arc")
    if report["gouge"] > tolerance:
        failures.append(f"{name}: cut {report['gouge']:.5f} below the arc")
    if report["crashes"]:
        failures.append(f"{name}: rapids that cut: {report['crashes'][:3]}")
    unit = 10.0 ** -(3 if section.mm else 4)
    # A cut into the raw stock feeds from the clearance above it.
    clearance = float(value_of(arguments, "--clearance", "1" if section.mm else "0.05"))
    allowed = ((approach + unit) * (report["entries"] - report["stock_entries"])
               + (max(clearance, approach) + unit) * report["stock_entries"] + 0.01 * report["feed_length"])
    # A sliver narrower than a few columns is seen late by the grid: its
    # first contact is found up to sqrt(r * step) deeper than it is.
    step = section.r / 100
    slivers = sum(1 for plunge in report["plunges"] if 0 < plunge["width"] < 4 * step)
    allowed += slivers * (section.r * step) ** 0.5 + leaving
    if report["air_length"] > allowed:
        failures.append(f"{name}: {report['air_length']:.4f} fed through air, more than {allowed:.4f}")
    finish_meets = material_sim.left_above(section, report["columns"], report["roughed"])
    # Measured to the grid's resolution.
    if finish_meets > max_finish + section.r / 100:
        failures.append(f"{name}: the finish meets {finish_meets:.4f}, more than --max-finish {max_finish}")
    if "--strategy" not in arguments:
        stepover = stated_stepover(program)
        if stepover is None:
            failures.append(f"{name}: no stepover in the header")
        else:
            check_engagement(name, section, report, arguments, stepover, max_finish)
    if name in COMPARED:
        golden, most = COMPARED[name]
        ratio = report["minutes"] / peers[golden]
        print(f"{name}: {report['minutes']:.2f} min against {peers[golden]:.2f} min before ({ratio:.2f})")
        if ratio > most:
            failures.append(f"{name}: {ratio:.2f} of the earlier program's time, more than {most}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(PLANS)} programs simulated: the groove's form, no rapid through material, air within the "
      "approach, the finish within its limit, roughing plunges as wide as they may be")
