"""Small plans whose programs once fed through air, each through the program
checker (program_checker.py) whole: every plunge and every finish pass's
way down is fed from the approach above where the tool first meets the
material that is there (or from the clearance above the raw stock).

  program_air_test.py GROOVE_PLAN"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_checker  # noqa: E402
import random_plans  # noqa: E402
from plan_tools import need  # noqa: E402
from tally import check, end_with_tally  # noqa: E402

BASE = dict(mm=False, form="groove", dialect="linuxcnc", decimals=None, feed=("--feed", 0.003),
            speed=("--rpm", 500))
CASES = [
    # A bore's finish pass starts where its first stop cut, on the edges
    # of that cut and nothing above them: fed from the approach, not from
    # the clearance above the raw stock.
    ("a bore's finish pass starting in its first stop's cut",
     dict(mm=True, R=4.43, side="bore", D=12.72, d=2.83, zc=-11.84, flanks="both", strategy="plunge",
          max_finish=4.43, face=0.0, step=("--step-x", 0.63), feed=("--feed", 0.1))),
    # An insert's stops 2 deg apart step less than its corner: each meets
    # the rim the stop before left under its corner, below its bottom.
    ("an insert's stops closer than its corner",
     dict(R=0.5, side="od", D=3.0, insert=0.25, corner=0.06, zc=-1.0, flanks="one", strategy="plunge",
          step=("--step-deg", 2.0))),
    ("an insert's stops closer than its corner, over both flanks in oversize stock",
     dict(R=0.5, side="od", D=3.0, insert=0.25, corner=0.06, zc=-1.0, flanks="both", strategy="plunge",
          step=("--step-deg", 2.0), stock=3.04)),
]


def main():
    program_checker.PLAN = sys.argv[1]
    program_checker.RS274 = need("rs274", "linuxcnc-uspace")
    for name, case in CASES:
        plan = dict(BASE, **case)
        failures, refused = program_checker.check_plan(plan)
        command = " ".join(random_plans.arguments(plan))
        check(not refused, f"{name}: refused ({command})")
        for failed, text in failures:
            check(False, f"{name}: {failed}: {text} ({command})")
    end_with_tally()


if __name__ == "__main__":
    main()
