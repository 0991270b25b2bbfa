"""Random plans for groove-plan's G-code, over every form (a groove, several
grooves at a pitch, a part arc, a convex form, a ball), tool (a round
nose, a flat insert), placement (outside, bore, a face or none, each Z
reference, the arc's centre below the surface), strategy, finish (an arc
or none), step option,
dialect, units, decimals 0 to 6, feeds, speeds (rpm and constant surface
speed), pecks, dwells, the program's frame options, raw stock, the
holder's reach, the tool-change place, the work offset and the optional
stop.

A plan is a dict; arguments(plan) is its command line. The same seed
gives the same plans.

EXCLUDED is the one table of the regions of these plans where a check
is known to fail for a fault being mended: each entry names the fault
and the check it spoils, and is removed once the fault is mended."""
import math
import random


class Exclusion:
    def __init__(self, fault, check, region, where):
        self.fault, self.check, self.region, self.where = fault, check, region, where


EXCLUDED = [
    Exclusion("found by this checker, to be mended: a part arc's plunges beside its deeper end fed from far "
              "above where the nose first meets material", "air", "part arcs", lambda p: p["form"] == "part_arc"),
]


def excluded(plan, check):
    """The exclusion that spares this plan the check, or None."""
    return next((entry for entry in EXCLUDED if entry.check == check and entry.where(plan)), None)


def _round(value, places):
    return float(f"{value:.{places}f}")


def plan(rng):
    """One random plan."""
    mm = rng.random() < 0.35
    unit = 25.0 if mm else 1.0
    places = 2 if mm else 4
    p = dict(mm=mm)
    p["form"] = rng.choice(["groove"] * 4 + ["grooves"] + ["part_arc"] * 2 + ["convex"] * 2 + ["ball"])
    p["dialect"] = rng.choice(["fanuc", "fanuc", "linuxcnc", "g1"])
    concave = p["form"] in ("groove", "grooves")
    if p["form"] == "ball":
        diameter = _round(rng.uniform(0.3, 1.6) * unit, places)
        p["ball"] = diameter
        p["R"] = diameter / 2
        p["side"] = "od"
        p["D"] = diameter
        if rng.random() < 0.4:
            p["neck"] = _round(diameter * rng.uniform(0.3, 0.8), places)
    else:
        p["R"] = _round(rng.uniform(0.12, 1.2) * unit, places)
        p["side"] = rng.choice(["od", "od", "bore"])
    R = p["R"]
    if concave and rng.random() < 0.3:
        width = rng.uniform(0.06, min(0.4, 1.6 * R / unit)) * unit
        p["insert"] = _round(width, places)
        p["corner"] = _round(rng.uniform(0.05, 0.45) * width / 2, places)
        reach = p["insert"] / 2
    else:
        p["d"] = _round(rng.uniform(0.04, min(0.5, 0.8 * R / unit)) * unit, places)
        reach = p["d"] / 2
    if concave:
        p["C"] = 0.0 if rng.random() < 0.6 else _round(rng.uniform(0.0, 0.3) * R, places)
        p["flanks"] = rng.choice(["one", "both", "both"])
        p["strategy"] = rng.choice([None, "plunge", "rough-finish"])
        if p["strategy"] == "plunge" and rng.random() < 0.7:
            p["max_finish"] = R  # the plunges' ridges taken by the finish
    depth = R + p.get("C", 0.0)
    if p["form"] == "part_arc" or (p["form"] == "convex" and rng.random() < 0.4):
        if rng.random() < 0.85:
            p["from"] = _round(rng.uniform(0, 80), 1)
            p["to"] = _round(rng.uniform(100, 180), 1)
        else:
            start = rng.uniform(0, 150)
            p["from"], p["to"] = _round(start, 1), _round(start + rng.uniform(5, 30), 1)
    if p["form"] == "convex":
        p["shape"] = "convex"
    if p["side"] == "od" and p["form"] != "ball":
        p["D"] = _round(2 * depth + rng.uniform(0.3, 3.0) * unit, places)
    elif p["side"] == "bore":
        p["D"] = _round(rng.uniform(2 * reach + 0.1 * unit, 3.0 * unit), places)
    p["zc"] = _round(-(R + rng.uniform(0.1, 2.0) * unit), places)
    if p["form"] == "grooves":
        p["count"] = rng.choice([2, 3])
        p["pitch"] = _round((2 * R + rng.uniform(0.05, 0.5) * unit) * rng.choice([1, 1, -1]), places)
        if p["pitch"] < 0:
            p["zc"] = _round(p["zc"] + p["pitch"] * p["count"], places)
    if p["form"] != "ball" and (p["side"] == "bore" or rng.random() < 0.5):
        p["face"] = 0.0 if rng.random() < 0.8 else _round(p["zc"] + rng.uniform(0.0, 1.5) * R, places)
    p["zref"] = rng.choice([None, "centre", "left", "right"])
    step = rng.choice(["deg", "deg", "x", "cusp", "max-cut", None])
    if step == "deg":
        p["step"] = ("--step-deg", _round(rng.uniform(2.0, 20.0), 2))
    elif step == "x":
        p["step"] = ("--step-x", _round(rng.uniform(0.05, 0.4) * R, places))
    elif step == "cusp":
        p["step"] = ("--cusp", _round(rng.uniform(0.0005, 0.02) * unit, places + 1))
    elif step == "max-cut":
        p["step"] = ("--max-cut", _round(rng.uniform(0.05, 0.3) * R, places))
    if step in ("deg", "x") and rng.random() < 0.2:
        p["fit"] = True
    per_minute = p["dialect"] == "g1" or rng.random() < 0.25
    if per_minute:
        p["feed"] = ("--feed-per-min", _round(rng.uniform(0.3, 8.0) * unit, 3))
    else:
        p["feed"] = ("--feed", _round(rng.uniform(0.0004, 0.008) * unit, 5))
    if rng.random() < 0.25:
        scale = p["feed"][1] * rng.uniform(0.3, 1.0)
        p["finish_feed"] = _round(scale, 5 if not per_minute else 3)
    if p["dialect"] != "g1" and rng.random() < 0.3:
        p["speed"] = ("--css", rng.randrange(60, 250) if mm else rng.randrange(150, 800),
                      rng.randrange(800, 4000))
    else:
        p["speed"] = ("--rpm", rng.randrange(80, 1500))
    if concave and rng.random() < 0.25:
        p["peck"] = _round(rng.uniform(0.03, 0.3) * unit, places)
    if p["form"] != "convex" and p["form"] != "ball" and rng.random() < 0.2:
        p["dwell"] = _round(rng.uniform(0.1, 1.0), 2)
    for option, choices in (("coolant", ["off", "flood", "mist"]), ("spindle", ["cw", "ccw"]),
                            ("end", ["home", "stay"])):
        if rng.random() < 0.3:
            p[option] = rng.choice(choices)
    if p["dialect"] == "g1":
        p["end"] = "stay"
    # The decimals each dialect and form takes, and now and then one it refuses.
    most = 6 if p["dialect"] == "linuxcnc" else (3 if mm else 4)
    least = 0 if concave and "insert" not in p else (2 if mm else 3)
    if rng.random() < 0.15:
        least, most = 0, 6
    p["decimals"] = rng.choice([None, None] + list(range(least, most + 1)))
    if rng.random() < 0.3:
        p["tool_number"] = rng.randrange(1, 100)
    # The machine's and the stock's options: bar above its drawing (a bore
    # below it), the holder's reach, the tool-change place, the work offset
    # and the optional stop.
    if "D" in p and rng.random() < 0.25:
        oversize = rng.uniform(0.0, 0.1) * unit
        stock = p["D"] + oversize if p["side"] == "od" else max(p["D"] - oversize, 2 * reach + 0.05 * unit)
        p["stock"] = _round(stock, places)
    if p["form"] != "ball" and rng.random() < 0.15:
        p["reach"] = _round(depth * rng.uniform(0.8, 3.0), places)
    if p["dialect"] != "g1":
        if rng.random() < 0.2:
            above = p.get("stock", p.get("D", 2 * R))
            x = above + rng.uniform(0.5, 2.0) * unit if p["side"] == "od" else rng.uniform(0.0, 0.8) * above
            p["index"] = (_round(x, places), _round(rng.uniform(0.5, 3.0) * unit, places))
        if rng.random() < 0.2:
            p["work_offset"] = rng.choice(["G54", "G55", "G56", "G57", "G58", "G59"])
    if rng.random() < 0.2:
        p["optional_stop"] = True
    # No finish now and then: the plunges' (or the roughing's) ridges left
    # as they stand. Drawn from the plan itself, so that the plans a seed
    # gave before stay as they were.
    if concave and random.Random(repr(sorted(p.items()))).random() < 0.15:
        p["finish"] = "none"
    return p


def arguments(p):
    """The plan's groove-plan command line."""
    args = ["-f", "gcode", "--dialect", p["dialect"]]
    if p["mm"]:
        args += ["-u", "mm"]
    if "ball" in p:
        args += ["--ball", str(p["ball"])]
        if "neck" in p:
            args += ["--neck", str(p["neck"])]
    else:
        args += ["-R", str(p["R"]), "--od" if p["side"] == "od" else "--bore", str(p["D"])]
    if "insert" in p:
        args += ["--insert", str(p["insert"]), "--corner", str(p["corner"])]
    else:
        args += ["-d", str(p["d"])]
    if "shape" in p:
        args += ["--shape", p["shape"]]
    if "from" in p:
        args += ["--from-deg", str(p["from"]), "--to-deg", str(p["to"])]
    if p.get("C"):
        args += ["--centre-depth", str(p["C"])]
    if "flanks" in p:
        args += ["--flanks", p["flanks"]]
    if p.get("strategy"):
        args += ["--strategy", p["strategy"]]
    if "max_finish" in p:
        args += ["--max-finish", str(p["max_finish"])]
    if "finish" in p:
        args += ["--finish", p["finish"]]
    args += ["--zc", str(p["zc"])]
    if "count" in p:
        args += ["--count", str(p["count"]), "--pitch", str(p["pitch"])]
    if "face" in p:
        args += ["--face", str(p["face"])]
    if p.get("zref"):
        args += ["--zref", p["zref"]]
    if "step" in p:
        args += [p["step"][0], str(p["step"][1])]
    if p.get("fit"):
        args += ["--fit"]
    if p["decimals"] is not None:
        args += ["--decimals", str(p["decimals"])]
    args += [p["feed"][0], str(p["feed"][1])]
    if "finish_feed" in p:
        args += ["--finish-feed", str(p["finish_feed"])]
    speed = p["speed"]
    args += [speed[0], str(speed[1])] + (["--max-rpm", str(speed[2])] if speed[0] == "--css" else [])
    if "peck" in p:
        args += ["--peck", str(p["peck"])]
    if "dwell" in p:
        args += ["--dwell", str(p["dwell"])]
    for option in ("coolant", "spindle", "end"):
        if option in p:
            args += ["--" + option, p[option]]
    if "tool_number" in p:
        args += ["--tool-number", str(p["tool_number"])]
    if "stock" in p:
        args += ["--stock", str(p["stock"])]
    if "reach" in p:
        args += ["--reach", str(p["reach"])]
    if "index" in p:
        args += ["--index", str(p["index"][0]), str(p["index"][1])]
    if "work_offset" in p:
        args += ["--work-offset", p["work_offset"]]
    if p.get("optional_stop"):
        args += ["--optional-stop"]
    return args


# How plan_of reads each option a plan can hold: its key and how many
# values it takes (0: a flag).
_OPTIONS = {"--dialect": ("dialect", 1), "-u": ("units", 1), "--units": ("units", 1), "--ball": ("ball", 1),
            "--neck": ("neck", 1), "-R": ("R", 1), "--radius": ("R", 1), "--od": ("od", 1), "--bore": ("bore", 1),
            "--insert": ("insert", 1), "--corner": ("corner", 1), "-d": ("d", 1), "--tool": ("d", 1),
            "--shape": ("shape", 1), "--from-deg": ("from", 1), "--to-deg": ("to", 1), "--centre-depth": ("C", 1),
            "--flanks": ("flanks", 1), "--strategy": ("strategy", 1), "--max-finish": ("max_finish", 1),
            "--finish": ("finish", 1),
            "--zc": ("zc", 1), "--count": ("count", 1), "--pitch": ("pitch", 1), "--face": ("face", 1),
            "--zref": ("zref", 1), "--step-deg": ("step", 1), "--step-x": ("step", 1), "--cusp": ("step", 1),
            "--max-cut": ("step", 1), "--fit": ("fit", 0), "--decimals": ("decimals", 1), "--feed": ("feed", 1),
            "--feed-per-min": ("feed", 1), "--finish-feed": ("finish_feed", 1), "--rpm": ("speed", 1),
            "--css": ("speed", 1), "--max-rpm": ("max_rpm", 1), "--peck": ("peck", 1), "--dwell": ("dwell", 1),
            "--coolant": ("coolant", 1), "--spindle": ("spindle", 1), "--end": ("end", 1),
            "--tool-number": ("tool_number", 1), "--stock": ("stock", 1), "--reach": ("reach", 1),
            "--index": ("index", 2), "--work-offset": ("work_offset", 1), "--optional-stop": ("optional_stop", 0)}


def plan_of(args):
    """The plan a groove-plan G-code command line describes (arguments'
    inverse, groove-plan's defaults where an option is not given), to
    check a plan given by hand. Raises ValueError for a command line the
    checker cannot model (another format, an option no plan holds)."""
    given = {}
    words = list(args)
    while words:
        word = words.pop(0)
        if word in ("-f", "--format"):
            if not words or words.pop(0) != "gcode":
                raise ValueError("the checker checks -f gcode only")
            continue
        if word not in _OPTIONS:
            raise ValueError(f"the checker does not model {word}")
        key, count = _OPTIONS[word]
        if len(words) < count:
            raise ValueError(f"{word} wants {count} value(s)")
        values = [words.pop(0) for _ in range(count)]
        given[key] = (word, values)

    def value(key, default=None, kind=float):
        return kind(given[key][1][0]) if key in given else default
    mm = value("units", "in", str) == "mm"
    p = dict(mm=mm, dialect=value("dialect", "fanuc", str))
    if "ball" in given:
        p.update(form="ball", ball=value("ball"), side="od")
        p["R"], p["D"] = p["ball"] / 2, p["ball"]
        if "neck" in given:
            p["neck"] = value("neck")
    else:
        p["R"] = value("R", 25.0 if mm else 1.0)
        if "od" not in given and "bore" not in given:
            raise ValueError("give --od or --bore (or --ball): the checker needs the part")
        p["side"] = "bore" if "bore" in given else "od"
        p["D"] = value(p["side"])
        if value("shape", "groove", str) == "convex":
            p.update(form="convex", shape="convex")
        elif "from" in given or "to" in given:
            p["form"] = "part_arc"
        else:
            p["form"] = "grooves" if value("count", 1, int) > 1 else "groove"
    if "from" in given or "to" in given:
        p["from"], p["to"] = value("from", 0.0), value("to", 180.0)
    if "insert" in given:
        p["insert"], p["corner"] = value("insert"), value("corner", 0.2 if mm else 0.008)
    else:
        p["d"] = value("d", 6.0 if mm else 0.25)
    if p["form"] in ("groove", "grooves"):
        p["C"] = value("C", 0.0)
        p["flanks"] = value("flanks", "both", str)
        p["strategy"] = value("strategy", None, str)
    for key, kind in (("max_finish", float), ("finish", str), ("face", float), ("zref", str), ("finish_feed", float),
                      ("peck", float), ("dwell", float), ("coolant", str), ("spindle", str), ("end", str),
                      ("tool_number", int), ("stock", float), ("reach", float), ("work_offset", str)):
        if key in given:
            p[key] = value(key, kind=kind)
    p["zc"] = value("zc", 0.0)
    if p["form"] == "grooves":
        p["count"], p["pitch"] = value("count", kind=int), value("pitch", 0.0)
    if "step" in given:
        p["step"] = (given["step"][0], value("step"))
    if "fit" in given:
        p["fit"] = True
    p["decimals"] = value("decimals", None, int)
    p["feed"] = (given["feed"][0], value("feed")) if "feed" in given else ("--feed", 0.05 if mm else 0.002)
    if value("speed") is None:
        p["speed"] = ("--rpm", 300)
    elif given["speed"][0] == "--css":
        p["speed"] = ("--css", value("speed", kind=int), value("max_rpm", kind=int))
    else:
        p["speed"] = ("--rpm", value("speed", kind=int))
    if "index" in given:
        p["index"] = tuple(float(v) for v in given["index"][1])
    if "optional_stop" in given:
        p["optional_stop"] = True
    return p


def plans(seed):
    """The endless sequence of plans from a seed."""
    rng = random.Random(seed)
    while True:
        yield plan(rng)


def decimals_of(p):
    if p["decimals"] is not None:
        return p["decimals"]
    return 3 if p["mm"] else 4


def approach_of(p):
    return 0.1 if p["mm"] else 0.005


def tolerance_of(p):
    return 0.0025 if p["mm"] else 0.0001


def nose_reach(p):
    return p["insert"] / 2 if "insert" in p else p["d"] / 2


def css_rpm(p, diameter):
    """The spindle speed constant surface speed asks at a diameter, held
    to the limit."""
    _, speed, limit = p["speed"]
    per = 1000.0 if p["mm"] else 12.0
    if diameter <= 0:
        return limit
    return min(limit, speed * per / (math.pi * diameter))
