"""groove-plan's programs on every grid: at each --decimals a program is
written that cuts nowhere past the form, or it is refused.

Each plan of the table runs at the decimals given for it, in each dialect
that takes them. A program is read back through rs274 -g (at ten times its
size, so that the radii it halves from diameters keep their decimals:
material_sim.magnified) and simulated: no cut past the groove's arc
(beyond the simulation's own sampling), no rapid through material, and a
finished groove left within 0.0001 in (0.0025 mm) of its arc; the fanuc
program's motion is the LinuxCNC program's, block for block. A plan whose
grid cannot hold its finish is refused with status 2 and one line (and the
hint to --help) naming the decimals that do, and the plan at those
decimals must then be written and pass the same checks."""
import concurrent.futures
import re
import subprocess
import sys

import material_sim
from plan_tools import need

PLAN = sys.argv[1]
RS274 = need("rs274", "linuxcnc-uspace")
# What the simulation's columns and samples may show of a nose that runs
# on the form's own circle (a hundredth of the nose radius apart).
SAMPLING = {False: 0.00001, True: 0.00025}
failures = []

DEFAULT = ["--od", "4", "--feed-per-min", "2"]
# Without a finish, what the plunges leave is what the header states: the
# stops' worst cusp, or the roughing's allowance and ridges.
STATED = "stated"
# label, arguments, decimals tried, whether the finish leaves the form
# (a plan of stops alone leaves its ridges; the simulation's groove is not
# a part arc's, whose part goes on level beyond its ends)
PLANS = [
    ("the default groove, one flank", DEFAULT + ["--flanks", "one"], (0, 1, 2, 3, 4, 6), True),
    ("the default groove, both flanks", DEFAULT + ["--flanks", "both"], (1, 2, 4, 5), True),
    ("an odd groove in a bore, centre below the surface, left face",
     ["--bore", "3", "--face", "0", "--zc", "-1.2", "-R", "0.8", "-d", "0.25", "--centre-depth", "0.1",
      "--zref", "left", "--flanks", "both", "--feed-per-min", "2"], (1, 2, 3, 4, 5), True),
    ("a groove whose centre and path fall on a grid of one decimal",
     ["--od", "4", "-d", "0.2", "--zc", "-1.5", "--flanks", "both", "--feed-per-min", "2"], (1, 2, 4), True),
    ("a small nose off the grid, right face",
     ["--od", "2", "-R", "0.5", "-d", "0.0625", "--zc", "-1", "--zref", "right", "--flanks", "both",
      "--feed-per-min", "2"], (3, 4, 5, 6), True),
    ("a millimetre groove on a grid of whole millimetres",
     ["-u", "mm", "-R", "25", "-d", "6", "--bore", "70", "--face", "0", "--zc", "-30", "--flanks", "one",
      "--feed-per-min", "30"], (0, 1, 2, 3), True),
    ("an odd millimetre groove",
     ["-u", "mm", "-R", "12.34", "-d", "3.3", "--od", "60", "--zc", "-20", "--flanks", "both",
      "--feed-per-min", "30"], (0, 1, 2, 3, 4), True),
    ("a sheave groove, a part arc",
     ["-R", "0.5", "--from-deg", "30", "--to-deg", "150", "--step-deg", "10", "--od", "3", "--zc", "-1",
      "--feed-per-min", "2"], (2, 3, 4, 5), False),
    ("two grooves at a pitch off the grid",
     ["--od", "3", "-R", "0.4", "--zc", "-1", "--count", "2", "--pitch", "1.23456", "--flanks", "both",
      "--feed-per-min", "2"], (2, 3, 4), True),
    ("one flank of a small groove whose finish ends beside the centre line, centre below the surface",
     ["--od", "3.0624", "-R", "0.2161", "-d", "0.0859", "--centre-depth", "0.0497", "--flanks", "one",
      "--zc", "-0.3631", "--face", "0", "--zref", "left", "--max-cut", "0.0501", "--feed-per-min", "5"],
     (3, 4), True),
    ("stops alone, no finish",
     ["--od", "4", "--zc", "-1.5", "--flanks", "both", "--finish", "none", "--step-deg", "10",
      "--feed-per-min", "2"], (1, 2, 3), STATED),
    ("the default groove, no finish", DEFAULT + ["--flanks", "both", "--finish", "none"], (0, 1, 2, 3, 4),
     STATED),
    ("a small nose, no finish, one flank, right face",
     ["--od", "2", "-R", "0.5", "-d", "0.0625", "--zc", "-1", "--zref", "right", "--flanks", "one",
      "--finish", "none", "--cusp", "0.002", "--feed-per-min", "2"], (2, 3, 4, 5), STATED),
    ("a millimetre groove, no finish",
     ["-u", "mm", "-R", "12.34", "-d", "3.3", "--od", "60", "--zc", "-20", "--flanks", "both",
      "--finish", "none", "--feed-per-min", "30"], (0, 1, 2, 3), STATED),
]


def fanuc_motion(program):
    return [line for line in program.splitlines() if re.match(r"G[0-3] [XZ]", line)]


def g7(program):
    """The g1 program in LinuxCNC's diameter mode (g1 leaves the mode to
    the control)."""
    return re.sub(r"^(G2[01])$", r"\1\nG7 G18", program, count=1, flags=re.M)


def stated_left(program):
    """What the header of a program without a finish says its plunges leave."""
    number = r"(\d+(?:\.\d*)?)"
    cusp = re.search(r"WORST CUSP " + number, program)
    if cusp:
        return float(cusp.group(1))
    roughing = re.search(r"ALLOWANCE " + number + ", RIDGES UP TO " + number + " ABOVE THE ROUGHING ARC",
                         program)
    return float(roughing.group(1)) + float(roughing.group(2)) if roughing else None


def written_or_refused(label, arguments, finished):
    """The program, or None when refused as it should be (the plan at the
    decimals named is then checked)."""
    run = subprocess.run([PLAN, *arguments], capture_output=True, check=False)
    message = run.stderr.decode()
    # (A written program may come with notes.)
    if run.returncode == 0 and all(line.startswith("groove-plan: note: ") for line in message.splitlines()):
        return run.stdout.decode()
    # (A part arc's own rule asks for its decimals first.)
    found = re.search(r"give --decimals (\d+) or more|needs at least (\d+) in", message)
    if run.returncode != 2 or run.stdout or not found or len(message.splitlines()) != 2:
        failures.append(f"{label}: status {run.returncode}, {message!r}")
        return None
    decimals = arguments[arguments.index("--decimals") + 1]
    needed = found.group(1) or found.group(2)
    if int(needed) <= int(decimals):
        failures.append(f"{label}: refused, naming {needed} decimals")
        return None
    finer = list(arguments)
    finer[finer.index("--decimals") + 1] = needed
    # (A second rule may ask for more still.)
    check(f"{label}, at the {needed} decimals named", finer, finished)
    return None


def check(label, arguments, finished):
    program = written_or_refused(label, arguments, finished)
    if program is None:
        return
    dialect = arguments[arguments.index("--dialect") + 1]
    moves = material_sim.canonical_moves(RS274, g7(program) if dialect == "g1" else program, magnify=1)
    section = material_sim.section_of(arguments)
    report = material_sim.simulate(section, moves, rapid_rate=100)
    if report["gouge"] > SAMPLING[section.mm]:
        failures.append(f"{label}: cuts {report['gouge']:.6f} past the form")
    if report["crashes"]:
        failures.append(f"{label}: rapids through material at {report['crashes'][:3]}")
    if finished is True and report["left"] > section.tolerance:
        failures.append(f"{label}: leaves {report['left']:.6f} on the form")
    if finished == STATED:
        stated = stated_left(program)
        if stated is None:
            failures.append(f"{label}: the header states nothing of what the plunges leave")
        elif report["left"] > stated + SAMPLING[section.mm]:
            failures.append(f"{label}: leaves {report['left']:.6f} on the form, the header states {stated}")
    most = 3 if section.mm else 4
    if dialect == "linuxcnc" and int(arguments[arguments.index("--decimals") + 1]) <= most:
        fanuc = written_or_refused(label, [a if a != "linuxcnc" else "fanuc" for a in arguments], finished)
        if fanuc is not None and fanuc_motion(fanuc) != fanuc_motion(program):
            failures.append(f"{label}: the fanuc motion differs from LinuxCNC's")
    print(f"{label}: gouge {report['gouge']:.6f}, left {report['left']:.6f}, "
          f"rapids that cut {len(report['crashes'])}")


def run_one(label, command, finished):
    """One plan's checks in a process of its own: its failures and report."""
    failures.clear()
    check(label, command, finished)
    return list(failures)


commands = []
for name, arguments, decimals_tried, finished in PLANS:
    mm = "mm" in arguments
    for decimals in decimals_tried:
        for dialect in ("linuxcnc", "g1"):
            if dialect == "g1" and decimals > (3 if mm else 4):
                continue
            for strategy in ("plunge", "rough-finish") if "--from-deg" not in arguments else ("plunge",):
                command = ["-f", "gcode", "--dialect", dialect, "--strategy", strategy, "--decimals",
                           str(decimals), *arguments]
                commands.append((f"{name} ({dialect}, {strategy}, {decimals} decimals)", command, finished))
with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
    found = [pool.submit(run_one, *command) for command in commands]
    failures = [failure for result in found for failure in result.result()]
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(commands)} plans on every grid: none cuts past the form; each coarse grid refused names the "
      "decimals that hold it")
