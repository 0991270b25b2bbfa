"""The material simulation against figures known without it: a small
program worked by hand (a plunge, a rapid into the part, a feed through
air, a dwell), and the programs groove-plan wrote before it roughed and
finished, whose feed and rapid lengths, cycle times and share of feed
through air were measured when they were current: the default groove with
both flanks in a 4 in bar feeds 29.44 in and rapids 30.19 in (29.7 min at
0.002 in/rev, 500 rpm, rapids at 100 in/min), the small sheave groove
feeds 5.13 in and rapids 5.20 in (5.2 min), 56.4% of its feed through air
(the plunges' first contacts worked out between the columns too: a nose
sampled on columns a hundredth of its radius apart found 57.7%, 56.6% at
a four-hundredth)."""
import os
import sys

import material_sim
from plan_tools import need

RS274 = need("rs274", "linuxcnc-uspace")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
failures = []

HAND = """G18 G20 G7 G90 G94 F1
G0 Z0 X4.1
G1 X3.75
G0 X4.1
G0 Z0.5
G0 X3.9
G0 X4.1
G1 Z0.7
G4 P1.5
M2
"""


def expect(name, value, want, tolerance):
    if abs(value - want) > tolerance:
        failures.append(f"{name}: {value:.5f}, want {want} within {tolerance}")


# By hand, in a 4 in bar (surface at radius 2): the plunge from radius
# 2.05 to 1.875 is 0.175 of feed, its first 0.05 above the surface; the
# rapid to radius 1.95 at Z0.5 runs 0.05 into the untouched bar; the feed
# along Z at the clearance cuts nothing for 0.2.
report = material_sim.simulate(material_sim.Section(1.0, 0.25, "od", 4.0),
                               material_sim.canonical_moves(RS274, HAND), rapid_rate=100)
expect("hand feed length", report["feed_length"], 0.375, 1e-9)
expect("hand rapid length", report["rapid_length"], 0.175 + 0.5 + 0.1 + 0.1, 1e-9)
expect("hand air", report["air_length"], 0.25, 1e-9)
expect("hand minutes", report["minutes"], 0.375 + 0.875 / 100 + 1.5 / 60, 1e-9)
if [index for index, _ in report["crashes"]] != [4]:
    failures.append(f"hand crashes: {report['crashes']}, want the rapid into the bar alone")
if len(report["plunges"]) != 1 or report["plunges"][0]["one_sided"]:
    failures.append(f"hand plunges: {report['plunges']}, want one cutting both sides")

PEERS = [
    ("plunge_program_default.ngc", material_sim.Section(1.0, 0.25, "od", 4.0), 29.44, 30.19, 29.7, None),
    ("plunge_program_sheave.ngc", material_sim.Section(0.206, 0.25, "od", 3.0), 5.13, 5.20, 5.2, 0.564),
]
for name, section, feed, rapid, minutes, air_share in PEERS:
    with open(os.path.join(GOLDEN, name)) as source:
        report = material_sim.simulate(section, material_sim.canonical_moves(RS274, source.read()),
                                       rapid_rate=100, feed_per_rev=0.002, rpm=500)
    expect(f"{name} feed length", report["feed_length"], feed, 0.005)
    expect(f"{name} rapid length", report["rapid_length"], rapid, 0.005)
    expect(f"{name} minutes", report["minutes"], minutes, 0.05)
    if air_share is not None:
        expect(f"{name} air share", report["air_length"] / report["feed_length"], air_share, 0.005)
    # Its finish arc leaves the groove's form, and nothing cuts below it.
    expect(f"{name} material left", report["left"], 0.0, section.tolerance)
    expect(f"{name} gouge", report["gouge"], 0.0, section.tolerance)
    if report["crashes"]:
        failures.append(f"{name}: rapids that cut: {report['crashes']}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("material simulation: the hand-worked program and both earlier programs give their known figures")
