"""The material model's exact sweep (material_sim.py), which every
simulation plays programs against, on moves whose cut is known in closed
form: a round nose's and an insert's straight plunge, a nose round a
quarter arc, rapids that do and do not cut, and the distance from a
form."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import material_sim as sm  # noqa: E402
from tally import check, end_with_tally  # noqa: E402

EXACT = 1e-12


def flat_stock(top=0.0, step=0.01):
    return sm.Material(-2.0, 2.0, step, lambda z: top, eps=1e-9)


def simulation(material, tool):
    return sm.Simulation(material, tool, crash_depth=1e-4, piece=0.01)


# A round nose of radius 0.25 fed straight down from 0.05 above the top to
# its centre at -0.5: each column within its reach cleared to its circle,
# the others kept; the air is the way down to the first contact.
nose = sm.Tool(0.0, 0.25, 0.0)
material = flat_stock()
run = simulation(material, nose)
run.play(dict(kind="rapid", start=(0.0, 1.0), end=(0.0, 0.3)), 0)
run.play(dict(kind="feed", start=(0.0, 0.3), end=(0.0, -0.5)), 1)
worst = max(abs(top - (-0.5 - math.sqrt(max(0.25 ** 2 - z * z, 0.0)) if abs(z) <= 0.25 else top))
            for z, top in zip(material.z, material.top))
check(worst < EXACT, f"a round nose's plunge clears its circle exactly (off by {worst})")
check(all(top == 0.0 for z, top in zip(material.z, material.top) if abs(z) > 0.25 + EXACT),
      "a round nose's plunge keeps the columns beyond its reach")
check(abs(run.plunge_air - 0.05) < EXACT, f"the plunge's air is the 0.05 above the top, not {run.plunge_air}")
check(run.raw_entries == 1 and run.plunge_entries == 1, "the plunge first meets the raw stock")
check(not run.crashes, "the rapid above the stock cuts nothing")

# The same nose beside the first plunge first meets the raw stock at the
# side of the first plunge's band, 0.15 from its centre.
run.play(dict(kind="rapid", start=(0.0, 0.3), end=(0.1, 0.3)), 2)
contact = math.sqrt(0.25 ** 2 - 0.15 ** 2)
run.play(dict(kind="feed", start=(0.1, 0.3), end=(0.1, -0.6)), 3)
check(run.raw_entries == 2, "beside the first plunge it still meets raw stock at its outer side")
check(abs(run.plunge_air - 0.05 - (0.3 - contact)) < 1e-7, "the second plunge's air is to its first contact")

# A plunge beside a cut, closer than the columns' step: the rim of raw stock
# it meets (0.004 wide) holds no column, yet the nose first meets the
# rim's edge, where the first plunge's band ends, and that is raw stock.
material = flat_stock()
run = simulation(material, nose)
run.play(dict(kind="feed", start=(0.0, 0.3), end=(0.0, -0.5)), 0)
run.play(dict(kind="rapid", start=(0.0, 0.3), end=(-0.004, 0.3)), 1)
run.play(dict(kind="feed", start=(-0.004, 0.3), end=(-0.004, -0.5)), 2)
edge = math.sqrt(0.25 ** 2 - 0.246 ** 2)
check(abs(run.plunge_air - 0.05 - (0.3 - edge)) < 1e-7,
      f"a plunge beside a cut is fed down to the rim's edge ({0.35 - edge:.6f}), not {run.plunge_air:.6f}")
check(run.raw_entries == 2, "the rim's edge is raw stock")

# The stock's own edge between two columns: a level 0.1 lower from z 0.105
# on, met by a nose at 0.2 first at that edge.
material = sm.Material(-2.0, 2.0, 0.01, lambda z: 0.0 if z < 0.105 else -0.1, eps=1e-9)
run = simulation(material, nose)
run.play(dict(kind="feed", start=(0.2, 0.3), end=(0.2, -0.5)), 0)
edge = math.sqrt(0.25 ** 2 - 0.095 ** 2)
check(abs(run.plunge_air - (0.3 - edge)) < 1e-7,
      f"a nose over a level's edge is fed down to that edge ({0.3 - edge:.6f}), not {run.plunge_air:.6f}")

# A flat insert 0.4 wide with corners of 0.05: a plunge clears the flat and
# the corners' circles.
insert = sm.Tool(0.15, 0.05, 0.0)
material = flat_stock()
run = simulation(material, insert)
run.play(dict(kind="rapid", start=(0.0, 1.0), end=(0.0, 0.1)), 0)
run.play(dict(kind="feed", start=(0.0, 0.1), end=(0.0, -0.3)), 1)


def insert_bottom(z):
    off = abs(z) - 0.15
    return -0.3 - (0.05 if off <= 0 else math.sqrt(max(0.05 ** 2 - off * off, 0.0)))


worst = max(abs(top - insert_bottom(z)) for z, top in zip(material.z, material.top) if abs(z) <= 0.2)
check(worst < EXACT, f"an insert's plunge clears its flat and corners exactly (off by {worst})")
check(abs(run.plunge_air - 0.05) < EXACT, f"the insert's air is to its flat's first contact, not {run.plunge_air}")

# A round nose of radius 0.1 round the quarter arc of radius 0.5 about
# (0, 0) from angle pi (z -0.5) down to -pi/2 (the bottom): the columns it
# passes over are cleared to the circle of radius 0.6.
material = flat_stock(top=0.0, step=0.005)
run = simulation(material, sm.Tool(0.0, 0.1, 0.0))
run.play(dict(kind="rapid", start=(-0.5, 0.3), end=(-0.5, 0.0)), 0)
run.play(dict(kind="arc", centre=(0.0, 0.0), radius=0.5, angle=math.pi, sweep=math.pi / 2,
              start=(-0.5, 0.0), end=(0.0, -0.5)), 1)
worst = max(abs(top + math.sqrt(0.6 ** 2 - z * z)) for z, top in zip(material.z, material.top)
            if -0.5 <= z <= 0.0)
check(worst < EXACT, f"a nose round an arc clears the arc's offset circle exactly (off by {worst})")
check(all(top == 0.0 for z, top in zip(material.z, material.top) if z > 0.1 + EXACT),
      "the arc keeps the columns beyond the nose at its end")

# Rapids: one through the stock is a crash, one that grazes within the
# crash depth is not.
material = flat_stock()
run = simulation(material, nose)
run.play(dict(kind="rapid", start=(-1.0, 0.25 - 5e-5), end=(1.0, 0.25 - 5e-5)), 0)
check(not run.crashes, "a rapid grazing by less than the crash depth is no crash")
run.play(dict(kind="rapid", start=(-1.0, 0.2), end=(1.0, 0.2)), 1)
check(len(run.crashes) == 1, "a rapid 0.05 into the stock is a crash")

# The distance from a form: across to a wall, down to a floor.
form = sm.Form([(-1.0, 0.0), (0.0, 0.0), (0.0, -1.0), (1.0, -1.0)])
check(abs(form.distance((-0.5, 0.3), 1.0) - 0.3) < EXACT, "the distance down to a floor")
check(abs(form.distance((0.2, -0.5), 1.0) - 0.2) < EXACT, "the distance across to a wall")
end_with_tally()
