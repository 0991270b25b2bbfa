"""A reader of Fanuc lathe programs (G-code system A, as Haas lathes read
them too), of this project's own: it plays a program's blocks through the
control's modal state and gives the motion the control would make, and the
same motion in LinuxCNC's form, for LinuxCNC's interpreter to read back.

What it takes, as the public code lists describe system A (machinemfg.com's
list of FANUC lathe commands; cncschool.pl's FANUC lathe code table with its
modal groups; st0rmbringer.uk's page on G28; Haas's lathe pages on G50,
G96/G97 and G98/G99; the Mitsubishi and FANUC manuals' "decimal point
input"):

- group 01, modal: G00 rapid, G01 feed, G02/G03 arcs clockwise and
  counter-clockwise (seen with +X up and +Z to the right) to X/Z or U/W,
  the centre by I and K (I a radius value), both incremental from the
  start, or by R (the shorter arc for R > 0, the longer for R < 0); a
  block of axis words alone moves in the last motion code;
- X and Z absolute (X a diameter), U and W the same axes incremental;
- a number without a decimal point is a count of the least input
  increment (0.0001 in, 0.001 mm): X102 is X0.0102 in inches;
- group 00, one block only: G04 dwell (X or U in seconds, P in
  milliseconds), G28 return to the reference point through the
  intermediate point its words give (G28 U0. goes home in X from where
  the tool stands, Z untouched), G50 S the spindle's speed limit (G50
  with X or Z sets coordinates and is refused);
- group 02 G96 S constant surface speed / G97 S constant rpm; group 05
  G98 feed per minute / G99 feed per revolution (the default); group 06
  G20 inch / G21 millimetre; G18 the plane; G40 compensation off; G54 to
  G59 the work offset;
- M03/M04/M05 the spindle, M07/M08/M09 coolant, M00/M01 the stops, M30
  and M02 the end; Txxyy the tool and its offset; N sequence numbers, an
  O program number, % framing and comments in parentheses.

It refuses, with the block named, what it does not take: the canned
cycles (G70 to G76, G90, G92, G94: on a lathe G90 is the O.D./I.D.
turning cycle and G94 the end-face cycle, not a distance or feed mode),
thread cutting, nose radius compensation, G91 (system A has no
incremental mode: U and W are the incremental words), any other G or M
code, a word twice in a block, two motion codes in a block.

Run alone it prints a program's LinuxCNC form:  fanuc_reader.py FILE"""
import math
import re
import sys


class Refused(Exception):
    """A block the reader does not take; the message names it."""


CANNED_CYCLES = {70, 71, 72, 73, 74, 75, 76, 90, 92, 94}
MOTION = {0: "rapid", 1: "feed", 2: "cw", 3: "ccw"}
WORD = re.compile(r"([A-Z])\s*([+-]?(?:\d+\.?\d*|\.\d+))")
# The least input increment: what a number without a decimal point counts.
INCREMENT = {"in": 1e-4, "mm": 1e-3}
AXIS_WORDS = set("XZUWIKR")
# How far an arc's end may lie off the circle its start and centre give
# (past both this and 0.1% of the radius the arc is refused), as LinuxCNC
# checks it: a control refuses such an arc with an alarm.
ARC_TOLERANCE = {"in": 0.0005, "mm": 0.0127}


def _number(text, letter, units):
    if "." in text or letter not in AXIS_WORDS:
        return float(text)
    return int(text) * INCREMENT[units]


def _g_code(text):
    if "." in text:
        whole, fraction = text.split(".")
        return int(whole), int(fraction or 0)
    return int(text), 0


class Reader:
    """The control's state. Moves are dicts: kind 'rapid', 'feed', 'arc' or
    'dwell'; start and end (Z, X diameter); an arc's centre (Z, X
    diameter) and clockwise; the feed, its mode ('rev' or 'min'), the
    spindle mode ('rpm' or 'css') and speed in force, the speed limit."""

    def __init__(self, units="in"):
        self.units = units
        self.motion = None
        self.position = None  # (Z, X diameter): unknown until both are given
        self.z = None
        self.x = None
        self.feed = None
        self.feed_mode = "rev"
        self.spindle_mode = "rpm"
        self.speed = 0.0
        self.limit = None
        self.spindle = "off"
        self.coolant = set()
        self.tool = None
        self.work_offset = None
        self.program_number = None
        self.ended = False
        self.moves = []
        self.section = ""
        self.events = []  # (kind, value) in order: units, tool, spindle, coolant, stop, offset

    def read(self, text):
        for number, line in enumerate(text.splitlines(), 1):
            try:
                self.block(line)
            except Refused as refused:
                raise Refused(f"line {number} {line.strip()!r}: {refused}") from None
        return self

    def block(self, line):
        # The last comment names the program's section the moves after it are in.
        self.section = ([self.section] + re.findall(r"\(([^)]*)\)", line))[-1]
        code = re.sub(r"\([^)]*\)", " ", line).strip().upper()
        if "(" in code or ")" in code:
            raise Refused("an unclosed comment")
        if code in ("", "%") or self.ended:
            return
        if code.startswith("/"):
            raise Refused("block delete is not taken")
        words = []
        position = 0
        for found in WORD.finditer(code):
            if code[position:found.start()].strip():
                raise Refused(f"cannot read {code[position:found.start()].strip()!r}")
            words.append((found.group(1), found.group(2)))
            position = found.end()
        if code[position:].strip():
            raise Refused(f"cannot read {code[position:].strip()!r}")
        g_codes, m_codes, values = [], [], {}
        for letter, text in words:
            if letter == "G":
                g_codes.append(_g_code(text))
            elif letter == "M":
                m_codes.append(int(float(text)))
            elif letter in values:
                raise Refused(f"{letter} twice in one block")
            else:
                values[letter] = text
        if "O" in values:
            if "." in values["O"] or len(values) > 1 or g_codes or m_codes:
                raise Refused("an O number belongs alone in its block")
            self.program_number = int(values.pop("O"))
            return
        values.pop("N", None)
        self.apply(g_codes, m_codes, values)

    def value(self, values, letter):
        return _number(values[letter], letter, self.units) if letter in values else None

    def apply(self, g_codes, m_codes, values):
        motion, one_shot = None, None
        for major, minor in g_codes:
            if minor:
                raise Refused(f"G{major}.{minor} is not taken")
            if major in CANNED_CYCLES:
                raise Refused(f"G{major} is a canned cycle")
            if major in MOTION:
                if motion is not None:
                    raise Refused("two motion codes in one block")
                motion = major
            elif major in (4, 28, 50):
                if one_shot is not None:
                    raise Refused("two one-block codes in one block")
                one_shot = major
            elif major in (20, 21):
                units = "in" if major == 20 else "mm"
                if self.moves and units != self.units:
                    raise Refused("the units change after a move")
                self.units = units
                self.events.append(("units", units))
            elif major in (96, 97):
                self.spindle_mode = "css" if major == 96 else "rpm"
                if "S" in values:
                    self.speed = float(values.pop("S"))
            elif major in (98, 99):
                self.feed_mode = "min" if major == 98 else "rev"
            elif major in (18, 40):
                pass
            elif 54 <= major <= 59:
                self.work_offset = f"G{major}"
                self.events.append(("offset", self.work_offset))
            elif major == 32:
                raise Refused("G32 is thread cutting")
            elif major in (41, 42):
                raise Refused(f"G{major} is nose radius compensation")
            elif major == 91:
                raise Refused("G91 is not a system-A code (U and W are the incremental words)")
            else:
                raise Refused(f"G{major} is not taken")
        if "F" in values:
            self.feed = float(values.pop("F"))
        if "T" in values:
            self.tool = values.pop("T")
            self.events.append(("tool", self.tool))
        if one_shot == 50:
            if set(values) & set("XZUW"):
                raise Refused("G50 with X or Z sets the coordinates")
            if "S" not in values:
                raise Refused("G50 without S")
            self.limit = float(values.pop("S"))
        if "S" in values:
            self.speed = float(values.pop("S"))
        for m in m_codes:
            self.machine_code(m)
        if one_shot == 4:
            self.dwell(values)
            return
        if one_shot == 28:
            self.reference_return(values)
            return
        if motion is not None:
            self.motion = motion
        axis = {letter: self.value(values, letter) for letter in "XZUWIKR" if letter in values}
        left = set(values) - set("XZUWIKR")
        if left:
            raise Refused(f"{', '.join(sorted(left))} not taken here")
        if axis:
            self.move(axis)

    def machine_code(self, m):
        if m in (3, 4):
            self.spindle = "cw" if m == 3 else "ccw"
            self.events.append(("spindle", self.spindle))
        elif m == 5:
            self.spindle = "off"
            self.events.append(("spindle", "off"))
        elif m in (7, 8):
            self.coolant.add("mist" if m == 7 else "flood")
            self.events.append(("coolant", "mist" if m == 7 else "flood"))
        elif m == 9:
            self.coolant.clear()
            self.events.append(("coolant", "off"))
        elif m in (0, 1):
            self.events.append(("stop", f"M0{m}"))
        elif m in (2, 30):
            self.ended = True
            self.events.append(("end", f"M{m}"))
        else:
            raise Refused(f"M{m} is not taken")

    def dwell(self, values):
        if "P" in values:
            if "." in values["P"]:
                raise Refused("G04 P takes milliseconds without a decimal point")
            seconds = int(values.pop("P")) / 1000
        elif "X" in values or "U" in values:
            letter = "X" if "X" in values else "U"
            text = values.pop(letter)
            # Without a point X counts milliseconds (the least increment of time).
            seconds = float(text) if "." in text else int(text) / 1000
        else:
            raise Refused("G04 without its time")
        if values:
            raise Refused(f"G04 with {', '.join(sorted(values))}")
        self.moves.append(self.state(kind="dwell", seconds=seconds))

    def reference_return(self, values):
        axes = {letter: self.value(values, letter) for letter in "XZUW" if letter in values}
        if set(values) - set("XZUW") or not axes:
            raise Refused("G28 takes X/U and Z/W only, at least one")
        if ("X" in axes and "U" in axes) or ("Z" in axes and "W" in axes):
            raise Refused("G28 with an axis twice")
        # U0 or W0 passes through where the tool stands on that axis, known
        # or not (how a program sends the tool home before calling it).
        here = {letter for letter in ("U", "W") if letter in axes and axes[letter] == 0}
        z, x = self.target({letter: value for letter, value in axes.items() if letter not in here})
        if "U" in here:
            x = self.x
        if "W" in here:
            z = self.z
        homed = "".join(sorted({"X" if letter in "XU" else "Z" for letter in axes}))
        if ("X" in homed and x is None and "U" not in here) or ("Z" in homed and z is None and "W" not in here):
            raise Refused("G28 through a point that is not known")
        # Through the intermediate point to the reference point, which is
        # the machine's own: the homed axes' place is not known after it.
        self.moves.append(self.state(kind="home", axes=homed, start=(self.z, self.x), via=(z, x)))
        self.z = None if "Z" in homed else z
        self.x = None if "X" in homed else x

    def target(self, axes):
        z = self.z
        x = self.x
        if "Z" in axes:
            z = axes["Z"]
        if "W" in axes:
            if self.z is None:
                raise Refused("W before Z is known")
            z = self.z + axes["W"]
        if "X" in axes:
            x = axes["X"]
        if "U" in axes:
            if self.x is None:
                raise Refused("U before X is known")
            x = self.x + axes["U"]
        return z, x

    def move(self, axis):
        if self.motion is None:
            raise Refused("a move with no motion code in force")
        if "X" in axis and "U" in axis or "Z" in axis and "W" in axis:
            raise Refused("an axis twice in one block")
        z, x = self.target(axis)
        kind = MOTION[self.motion]
        if kind in ("rapid", "feed"):
            if set(axis) & set("IKR"):
                raise Refused("I, K or R on a straight move")
            if kind == "feed" and not self.feed:
                raise Refused("a feed with no F in force")
            self.straight(kind, z, x)
            return
        if self.z is None or self.x is None or z is None or x is None:
            raise Refused("an arc from or to an unknown place")
        if not self.feed:
            raise Refused("an arc with no F in force")
        start = (self.z, self.x / 2)
        end = (z, x / 2)
        clockwise = kind == "cw"
        if "R" in axis:
            if set(axis) & set("IK"):
                raise Refused("R with I or K")
            centre = _centre_of_radius(start, end, axis["R"], clockwise)
        else:
            centre = (start[0] + axis.get("K", 0.0), start[1] + axis.get("I", 0.0))
            radius_start = math.dist(start, centre)
            radius_end = math.dist(end, centre)
            off = abs(radius_start - radius_end)
            if radius_start == 0 or (off > ARC_TOLERANCE[self.units] and off > 0.001 * radius_start):
                raise Refused(f"the arc's end lies {off:.6f} off its circle")
        self.moves.append(self.state(kind="arc", start=(self.z, self.x), end=(z, x),
                                     centre=(centre[0], 2 * centre[1]), clockwise=clockwise))
        self.z, self.x = z, x

    def straight(self, kind, z, x):
        start = (self.z, self.x)
        self.z, self.x = z, x
        if None in start or None in (z, x):
            if kind == "feed":
                raise Refused("a feed from or to an unknown place")
            self.moves.append(self.state(kind=kind, start=None, end=(z, x)))
            return
        self.moves.append(self.state(kind=kind, start=start, end=(z, x)))

    def state(self, **move):
        move.update(feed=self.feed, feed_mode=self.feed_mode, spindle_mode=self.spindle_mode,
                    speed=self.speed, limit=self.limit, spindle=self.spindle, section=self.section)
        return move


def _centre_of_radius(start, end, radius, clockwise):
    """The centre (Z, X radius) of an arc given by R: the shorter arc for
    R > 0, the longer for R < 0."""
    chord = math.dist(start, end)
    if chord == 0 or abs(radius) < chord / 2 - 1e-9:
        raise Refused(f"R{radius} cannot span a chord of {chord:.6f}")
    half = chord / 2
    height = math.sqrt(max(radius * radius - half * half, 0.0))
    middle = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
    # In the (Z, X) plane seen with +X up, a clockwise arc of less than a
    # half turn has its centre to the right of the chord.
    direction = ((end[0] - start[0]) / chord, (end[1] - start[1]) / chord)
    right = (direction[1], -direction[0])
    side = 1.0 if clockwise == (radius > 0) else -1.0
    return middle[0] + side * height * right[0], middle[1] + side * height * right[1]


def read(text, units="in"):
    """The reader after the whole program."""
    return Reader(units).read(text)


def _n(value):
    text = f"{value:.9f}".rstrip("0")
    return text + "0" if text.endswith(".") else text


def to_linuxcnc(text):
    """The program's motion and modes in LinuxCNC's form (diameter mode,
    absolute moves, arc centres as I and K offsets, I a radius)."""
    reader = Reader()
    out = []
    emitted = {"units": None, "feed_mode": None, "spindle": None}

    def modes(move):
        if emitted["units"] != reader.units:
            out.append("G20" if reader.units == "in" else "G21")
            emitted["units"] = reader.units
        mode = "G95" if move["feed_mode"] == "rev" else "G94"
        if emitted["feed_mode"] != mode:
            out.append(mode)
            emitted["feed_mode"] = mode
        if move["spindle"] != "off":
            if move["spindle_mode"] == "css":
                limit = f" D{_n(move['limit'])}" if move["limit"] else ""
                spindle = f"G96{limit} S{_n(move['speed'])} M{3 if move['spindle'] == 'cw' else 4}"
            else:
                spindle = f"G97 S{_n(move['speed'])} M{3 if move['spindle'] == 'cw' else 4}"
        else:
            spindle = "M5"
        if emitted["spindle"] != spindle:
            out.append(spindle)
            emitted["spindle"] = spindle

    out.append("G7 G18 G90 G40")
    done = 0
    for number, line in enumerate(text.splitlines(), 1):
        try:
            reader.block(line)
        except Refused as refused:
            raise Refused(f"line {number} {line.strip()!r}: {refused}") from None
        for move in reader.moves[done:]:
            modes(move)
            if move["kind"] == "dwell":
                out.append(f"G4 P{_n(move['seconds'])}")
            elif move["kind"] == "home":
                z, x = move["via"]
                via = {"X": x, "Z": z}
                if any(via[axis] is None for axis in move["axes"]):
                    # Through where the tool stands, not known here.
                    out.append("G91 G28" + "".join(f" {axis}0" for axis in move["axes"]))
                    out.append("G90")
                else:
                    out.append("G28" + "".join(f" {axis}{_n(via[axis])}" for axis in move["axes"]))
            elif move["kind"] in ("rapid", "feed"):
                z, x = move["end"]
                words = (f" X{_n(x)}" if x is not None else "") + (f" Z{_n(z)}" if z is not None else "")
                feed = f" F{_n(move['feed'])}" if move["kind"] == "feed" else ""
                out.append(f"G{0 if move['kind'] == 'rapid' else 1}{words}{feed}")
            else:
                (z0, x0), (z, x), (cz, cx) = move["start"], move["end"], move["centre"]
                out.append(f"G{2 if move['clockwise'] else 3} X{_n(x)} Z{_n(z)} "
                           f"I{_n((cx - x0) / 2)} K{_n(cz - z0)} F{_n(move['feed'])}")
        done = len(reader.moves)
        for kind, value in reader.events:
            if kind == "tool":
                # Txxyy: tool xx with its offset (LinuxCNC's table holds one per tool).
                out.append(f"T{int(value[:2]) if len(value) == 4 else int(value)} M6 G43")
            if kind == "spindle" and value == "off" and emitted["spindle"] != "M5":
                out.append("M5")
                emitted["spindle"] = "M5"
        reader.events.clear()
    if not reader.ended:
        raise Refused("no M30 or M02 at the end")
    out.append("M2")
    return "\n".join(out) + "\n", reader


if __name__ == "__main__":
    with open(sys.argv[1]) as source:
        try:
            print(to_linuxcnc(source.read())[0], end="")
        except Refused as refused:
            sys.exit(f"fanuc_reader: {refused}")
