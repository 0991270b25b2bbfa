"""The random plans' command lines read back (random_plans.plan_of, which
the program checker's --args uses for a plan given by hand): every random
plan's command line gives the plan again, groove-plan's defaults fill
what a hand-written one leaves out, and a command line the checker cannot
model is refused by name."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_plans  # noqa: E402
from tally import check, end_with_tally  # noqa: E402


def given(p):
    return {key: value for key, value in p.items() if value is not None}


for seed in (28, 99, 123):
    source = random_plans.plans(seed)
    differ = []
    for _ in range(2000):
        p = next(source)
        if given(random_plans.plan_of(random_plans.arguments(p))) != given(p):
            differ.append(random_plans.arguments(p))
    check(not differ, f"seed {seed}: every plan read back from its command line "
                      f"({len(differ)} not, the first {' '.join(differ[0]) if differ else ''})")

hand = random_plans.plan_of(["-f", "gcode", "--od", "4"])
check(hand["form"] == "groove" and hand["flanks"] == "both" and hand["R"] == 1.0 and hand["d"] == 0.25
      and hand["feed"] == ("--feed", 0.002) and hand["speed"] == ("--rpm", 300) and hand["zc"] == 0.0
      and hand["dialect"] == "fanuc", f"a bare groove takes groove-plan's defaults: {hand}")
mm = random_plans.plan_of(["-f", "gcode", "-u", "mm", "--bore", "50", "--insert", "3"])
check(mm["R"] == 25.0 and mm["corner"] == 0.2 and mm["feed"] == ("--feed", 0.05) and mm["side"] == "bore",
      f"millimetres take their own defaults: {mm}")
for words, named in ((["-f", "svg", "--od", "4"], "gcode"), (["-f", "gcode", "--od", "4", "--clearance", "0.1"],
                                                            "--clearance"), (["-f", "gcode"], "--od")):
    try:
        random_plans.plan_of(words)
        check(False, f"{' '.join(words)} is refused")
    except ValueError as error:
        check(named in str(error), f"{' '.join(words)} is refused naming {named}: {error}")
end_with_tally()
