"""The program checker (program_checker.py) against faults planted in
groove-plan's own programs: the program as written passes every check;
with its finish 0.0002 in too deep the gouge check fails, with a plunge
fed from 0.05 in higher the air check, with a rapid sideways through the
part at a plunge's bottom the crash check. Each in the LinuxCNC dialect
(read by rs274) and the Fanuc one (read by the tests' own reader), in
inches and in millimetres (there 0.005 mm too deep, 1.27 mm higher)."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_checker  # noqa: E402
import random_plans  # noqa: E402
from plan_tools import need, run_plan  # noqa: E402
from tally import check, end_with_tally  # noqa: E402

program_checker.PLAN = sys.argv[1]
program_checker.RS274 = need("rs274", "linuxcnc-uspace")


def shifted_x(line, by):
    """The block with its X word moved by `by` on the diameter."""
    return re.sub(r"X(-?\d+\.\d+)", lambda word: f"X{float(word.group(1)) + by:.4f}", line)


def finish_deeper(lines, by):
    """Every finish pass's feeds `by` deeper (a diameter `2 * by` smaller:
    their arcs' centres go with their starts)."""
    out, finishing = [], False
    for line in lines:
        if line.startswith("("):
            finishing = line.startswith("(FINISH PASS")
        elif finishing and re.match(r"G[123] ", line):
            line = shifted_x(line, -2 * by)
        out.append(line)
    return out


def at_first_plunge(lines, before=None, after=None):
    """The program with a block put before or after its first plunge,
    made from the last rapid's X and Z."""
    out, done, last = [], False, {}
    for line in lines:
        found = re.match(r"G0 ([XZ])(-?\d+\.\d+)$", line)
        if found:
            last[found.group(1)] = float(found.group(2))
        plunge = not done and line.startswith("G1 X")
        out += ([before(last)] if plunge and before else []) + [line] + ([after(last)] if plunge and after else [])
        done = done or plunge
    return out


def plunge_higher(lines, by):
    """The first plunge fed from `by` higher than it was."""
    return at_first_plunge(lines, before=lambda last: f"G0 X{last['X'] + 2 * by:.4f}")


def rapid_through(lines, by):
    """A rapid `by` along Z at the bottom of the first plunge, through the
    material beside it."""
    return at_first_plunge(lines, after=lambda last: f"G0 Z{last['Z'] + by:.4f}")


# A small groove in inches and millimetres, each planted fault's size in
# it; the plunge fed from higher in an insert's one plunge: the sum of the
# plunges' air leaves it no slack there (among many plunges a single one
# fed 0.05 in higher passes the sum, each using less than its share).
PLANS = [
    (["-f", "gcode", "--od", "2", "-R", "0.25", "-d", "0.125", "--zc", "-0.5"], dict(finish=0.0002, rapid=0.1)),
    (["-f", "gcode", "-u", "mm", "--od", "50", "-R", "6", "-d", "3", "--zc", "-12"], dict(finish=0.005, rapid=2.5)),
    (["-f", "gcode", "--od", "2", "-R", "0.3", "--insert", "0.6", "--corner", "0.05", "--zc", "-1",
      "--strategy", "plunge"], dict(plunge=0.05, rapid=0.1)),
    (["-f", "gcode", "-u", "mm", "--od", "50", "-R", "7.5", "--insert", "15", "--corner", "1.2", "--zc", "-25",
      "--strategy", "plunge"], dict(plunge=1.27, rapid=2.5)),
]
FAULTS = [("finish", finish_deeper, "gouge"), ("plunge", plunge_higher, "air"), ("rapid", rapid_through, "crash")]

for arguments, sizes in PLANS:
    for dialect in ("linuxcnc", "fanuc"):
        p = random_plans.plan_of([*arguments, "--dialect", dialect])
        program = run_plan(program_checker.PLAN, random_plans.arguments(p))
        label = f"{dialect}, {' '.join(arguments[2:])}"
        failures = program_checker.check_program(p, program)
        check(not failures, f"{label}: the program as written passes ({failures})")
        for name, plant, caught in (fault for fault in FAULTS if fault[0] in sizes):
            planted = "\n".join(plant(program.split("\n"), sizes[name]))
            check(planted != program, f"{label}: the {name} fault is planted")
            found = [check_name for check_name, _ in program_checker.check_program(p, planted)]
            check(caught in found, f"{label}: the {name} fault fails the {caught} check (failed: {found})")
end_with_tally()
