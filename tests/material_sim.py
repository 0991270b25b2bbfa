"""The material a groove-plan program leaves, found by running it: the
tests' one model of the part's material.

The program is read back through LinuxCNC's interpreter (rs274 -g,
canonical_moves) and its moves are played against the part's section: a
height per Z column, in a frame where the material lies below its top, so
the tool always comes down onto it from above and its body follows above
its cutting edge. A tool is a flat (its half length f, zero for a round
nose) and a disc of radius rho round it: a round nose of radius r is
f = 0, rho = r; a flat insert of width W and corner C is f = W/2 - C,
rho = C. A straight move sweeps the hull of the flat at its two ends
grown by the disc, an arc the flat's two ends' arcs and the flat at the
ends (and at the arc's lowest point) grown by it; in each column the
lowest point of that region is found in closed form, so a column is
cleared exactly to where the tool reached, whatever the spacing of the
columns.

Each move reports what it removed: a rapid that removes more than the
crash depth is a rapid that cuts; a feed's length that removes nothing is
feed through air (a straight plunge's first contact found in closed form
over the columns, other moves in short pieces), the straight plunges'
share of it kept apart, with the plunges that first meet the raw stock.

Two views are built on it: the program checker's, whose part is any form
(program_checker.py: its section's top and finished Form), and the
groove's (Section, simulate), in its nose centre's frame: x the lateral
place from the groove's centre line (+ toward the first edge), y the
depth below the level of the arc's centre O (the surface at y = -C). Of
a groove it measures:

- the material left standing above the groove's arc and any cut below it
  (a gouge), both measured toward the arc's centre;
- rapid moves that would remove material (a crash);
- the feed length that removes nothing (feed through air);
- each plunge's engagement: the width of the fresh material it cut (columns
  still at the surface before it) and whether that lay on one side of the
  nose only, and what it left above the arc between it and the cut beside
  it on its flank;
- feed and rapid lengths, dwells, and the cycle time.

Run alone it prints the figures of one program:
  material_sim.py GROOVE_PLAN [--feed-per-rev F --rpm N --rapid V] -- ARGS..."""
import bisect
import math
import os
import re
from decimal import Decimal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plan_tools import need, run_plan  # noqa: E402

INF = math.inf

NUMBER = r"(-?\d+(?:\.\d+)?)"
TRAVERSE = re.compile(r"STRAIGHT_TRAVERSE\(" + NUMBER + r", " + NUMBER + r", " + NUMBER)
FEED = re.compile(r"STRAIGHT_FEED\(" + NUMBER + r", " + NUMBER + r", " + NUMBER)
ARC = re.compile(r"ARC_FEED\(" + r", ".join([NUMBER] * 5))
FEED_RATE = re.compile(r"SET_FEED_RATE\(" + NUMBER + r"\)")
FEED_MODE = re.compile(r"SET_FEED_MODE\(\d+, (\d+)\)")
SPINDLE_SPEED = re.compile(r"SET_SPINDLE_SPEED\(\d+, " + NUMBER + r"\)")
DWELL = re.compile(r"DWELL\(" + NUMBER + r"\)")
COMMENT = re.compile(r'COMMENT\("(.*)"\)')


def magnified(program, power):
    """The program with its X, Z, I and K words 10^power times as large
    (shifted in their text, so exact): rs274 -g prints 4 decimals, and the
    radius it halves from a diameter keeps its last decimals only read at
    a larger size."""
    def scaled(word):
        return word.group(1) + format(Decimal(word.group(2)).scaleb(power), "f")
    return "\n".join(line if line.startswith("(") else re.sub(r"([XZIK])(-?\d+\.?\d*)", scaled, line)
                     for line in program.split("\n"))


def canonical_moves(rs274, program, magnify=0, tool_table=None, whole=False):
    """The interpreter's moves of a program, in its own units: each a dict
    with kind 'rapid', 'feed', 'arc' or 'dwell', start and end (Z, X as a
    radius), for an arc its centre and turn (+1 counter-clockwise seen as
    the interpreter reports it), the feed rate and mode (per revolution or
    not) in force, and the last comment before it (the program's section).
    With magnify, the program is read 10^magnify times as large and its
    positions brought back (magnified). tool_table, when given, is the text
    of the tool table it reads. The moves are the cutting's, from the tool
    call to the spindle's stop; with whole, every move of the program (the
    way to a tool-change position it names and back included)."""
    if magnify:
        moves = canonical_moves(rs274, magnified(program, magnify), tool_table=tool_table, whole=whole)
        scale = 10.0 ** -magnify
        for move in moves:
            for key in ("start", "end", "centre"):
                if move.get(key) is not None:
                    move[key] = tuple(value * scale for value in move[key])
        return moves
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "program.ngc")
        with open(path, "w") as out:
            out.write(program)
        tools = []
        if tool_table is not None:
            with open(os.path.join(work, "tools.tbl"), "w") as out:
                out.write(tool_table)
            tools = ["-t", "tools.tbl"]
        # The interpreter keeps its tool table in $HOME/.tool.mmap, truncated
        # on every start: runs side by side would share one, so each gets
        # its own.
        run = subprocess.run([rs274, "-g", *tools, path], capture_output=True, text=True, cwd=work, check=False,
                             env=dict(os.environ, HOME=work))
    if run.returncode != 0:
        raise RuntimeError(f"rs274 status {run.returncode}: {run.stderr.strip()}")
    moves = []
    position = None
    rate, per_rev, section, speed = 0.0, False, "", 0.0
    for line in run.stdout.splitlines():
        # The cutting is over once the spindle stops: the return to the
        # machine's reference point that follows is the machine's own.
        if "STOP_SPINDLE_TURNING" in line and moves and not whole:
            break
        # Before the tool is called the machine takes it to where it is
        # called (G28, or the tool-change position): the program's moves
        # begin after.
        if "SELECT_TOOL(" in line:
            if not whole:
                moves, position = [], None
            continue
        if "interpreter:" not in line and (found := COMMENT.search(line)):
            section = found.group(1)
        elif found := FEED_RATE.search(line):
            rate = float(found.group(1))
        elif found := FEED_MODE.search(line):
            per_rev = found.group(1) == "1"
        elif found := SPINDLE_SPEED.search(line):
            speed = float(found.group(1))
        elif found := DWELL.search(line):
            moves.append(dict(kind="dwell", seconds=float(found.group(1)), section=section))
        elif found := (TRAVERSE.search(line) or FEED.search(line)):
            end = (float(found.group(3)), float(found.group(1)))
            kind = "rapid" if found.re is TRAVERSE else "feed"
            moves.append(dict(kind=kind, start=position, end=end, rate=rate, per_rev=per_rev, section=section,
                              rpm=speed))
            position = end
        elif found := ARC.search(line):
            end = (float(found.group(1)), float(found.group(2)))
            centre = (float(found.group(3)), float(found.group(4)))
            moves.append(dict(kind="arc", start=position, end=end, centre=centre, turn=int(found.group(5)),
                              rate=rate, per_rev=per_rev, section=section, rpm=speed))
            position = end
    return moves


# The exact sweep of a tool's outline.

def _disc_low(cz, ch, rho, z):
    u = z - cz
    if abs(u) > rho:
        return INF
    return ch - math.sqrt(rho * rho - u * u)


def segment_low(a, b, rho, z):
    """The lowest h at column z of the segment a-b grown by a disc of
    radius rho."""
    low = min(_disc_low(a[0], a[1], rho, z), _disc_low(b[0], b[1], rho, z))
    dz, dh = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dz, dh)
    if length > 0 and dz != 0:
        # The side of the segment that faces down, moved out by rho.
        nz, nh = dh / length, -dz / length
        if nh > 0:
            nz, nh = -nz, -nh
        z0, z1 = a[0] + rho * nz, b[0] + rho * nz
        if min(z0, z1) <= z <= max(z0, z1):
            t = (z - z0) / (z1 - z0)
            low = min(low, a[1] + rho * nh + t * dh)
    return low


def _in_sweep(angle, start, sweep):
    turn = (angle - start) % (2 * math.pi) if sweep > 0 else (start - angle) % (2 * math.pi)
    return turn <= abs(sweep) + 1e-12


def arc_low_at(centre, radius, start, sweep, rho):
    """The lowest h at a column z, as a function of z, of a disc of radius
    rho whose centre runs on the arc about centre from angle start
    through sweep."""
    cz, ch = centre
    ends = [(cz + radius * math.cos(a), ch + radius * math.sin(a)) for a in (start, start + sweep)]
    offsets = [offset for offset in (radius + rho, radius - rho) if offset > 0]

    def low_at(z):
        low = min(_disc_low(ends[0][0], ends[0][1], rho, z), _disc_low(ends[1][0], ends[1][1], rho, z))
        u = z - cz
        for offset in offsets:
            if abs(u) > offset:
                continue
            across = math.sqrt(offset * offset - u * u)
            for h in (ch - across, ch + across):
                if h < low and _in_sweep(math.atan2(h - ch, u), start, sweep):
                    low = h
        return low
    return low_at


def arc_low(centre, radius, start, sweep, rho, z):
    """arc_low_at's lowest h at the column z."""
    return arc_low_at(centre, radius, start, sweep, rho)(z)


class Tool:
    """A tool's cutting outline: a flat of half length f at height rho
    above the controlled point, grown by a disc of radius rho; shift is
    the controlled point's place in Z from the flat's middle."""

    def __init__(self, f, rho, shift):
        self.f, self.rho, self.shift = f, rho, shift

    def reach(self):
        return self.f + self.rho

    def profile(self, u):
        """How far below the flat's height the outline reaches at u from
        its middle (None beyond it)."""
        off = abs(u) - self.f
        if off > self.rho:
            return None
        return math.sqrt(self.rho * self.rho - max(off, 0.0) ** 2)


def arc_sweep(start, end, centre, turn):
    """An arc's radius at its start and at its end, the angle of its start
    about the centre and its signed sweep (turn +1 counter-clockwise)."""
    first = math.atan2(start[1] - centre[1], start[0] - centre[0])
    final = math.atan2(end[1] - centre[1], end[0] - centre[0])
    sweep = final - first
    if turn < 0 and sweep >= 0:
        sweep -= 2 * math.pi
    if turn > 0 and sweep <= 0:
        sweep += 2 * math.pi
    return math.dist(start, centre), math.dist(end, centre), first, sweep


class Material:
    """The material's top per column, z0 + j * step."""

    def __init__(self, z_low, z_high, step, top_of, eps):
        self.step = step
        self.z0 = z_low
        count = int(math.ceil((z_high - z_low) / step)) + 1
        self.z = [z_low + j * step for j in range(count)]
        self.top = [top_of(z) for z in self.z]
        self.raw = list(self.top)  # the stock as it stood before the program
        self.eps = eps
        # The stock's top at any z, and where it steps (a face, the level
        # beyond a form's end), found between the columns it parts: a
        # first contact may fall on such an edge.
        self.top_of = top_of
        self.edges = []
        for j in range(count - 1):
            if self.top[j] != self.top[j + 1]:
                low, high = self.z[j], self.z[j + 1]
                for _ in range(60):
                    middle = (low + high) / 2
                    if top_of(middle) == self.top[j]:
                        low = middle
                    else:
                        high = middle
                self.edges.append((low + high) / 2)

    def columns(self, z_low, z_high):
        first = max(0, int(math.ceil((z_low - self.z0) / self.step)))
        last = min(len(self.z) - 1, int(math.floor((z_high - self.z0) / self.step)))
        return range(first, last + 1)

    def sweep(self, low_at, z_low, z_high, floor=-INF, flat=None, apply=True, removed=None):
        """Clears each column between z_low and z_high to low_at(z); gives
        the deepest removal. floor is a height the region reaches nowhere
        below: a column whose top stands at or below it is left unasked;
        flat, when given, the z span (first, last) where the region's low
        is the floor itself (under a flat that covers it all the way).
        removed, when given, gathers the columns cut by more than eps."""
        columns = self.columns(z_low, z_high)
        top, z = self.top, self.z
        if not columns or max(top[columns.start:columns.stop]) <= floor:
            return 0.0
        flat_first, flat_last = flat if flat is not None else (INF, -INF)
        most = 0.0
        for j in columns:
            if top[j] <= floor:
                continue
            low = floor if flat_first <= z[j] <= flat_last else low_at(z[j])
            if low < top[j]:
                most = max(most, top[j] - low)
                if removed is not None and top[j] - low > self.eps:
                    removed.append(j)
                if apply:
                    top[j] = low
        return most

    def at_raw(self, j):
        return self.top[j] >= self.raw[j] - self.eps


def straight_low(tool, a, b):
    """low_at(z), the z span, the lowest height of the region the tool
    sweeps with its flat's middle moving from a to b (its flat at rho
    above the controlled point), and the z span where that lowest height
    is its low (the flat covering it from a to b), for Material.sweep."""
    f, rho = tool.f, tool.rho
    floor = min(a[1], b[1]) - rho
    if f == 0:
        return (lambda z: segment_low(a, b, rho, z)), min(a[0], b[0]) - rho, max(a[0], b[0]) + rho, floor, None
    edges = [((a[0] - f, a[1]), (a[0] + f, a[1])), ((b[0] - f, b[1]), (b[0] + f, b[1])),
             ((a[0] - f, a[1]), (b[0] - f, b[1])), ((a[0] + f, a[1]), (b[0] + f, b[1]))]

    def low_at(z):
        return min(segment_low(p, q, rho, z) for p, q in edges)
    flat = (max(a[0], b[0]) - f, min(a[0], b[0]) + f)
    return low_at, min(a[0], b[0]) - f - rho, max(a[0], b[0]) + f + rho, floor, flat


def arc_low_of(tool, centre, radius, start, sweep):
    """straight_low for the flat's middle running on an arc."""
    f, rho = tool.f, tool.rho
    pieces = [arc_low_at((centre[0] + shift, centre[1]), radius, start, sweep, rho)
              for shift in ((0.0,) if f == 0 else (-f, f))]
    ends = [(centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)) for a in (start, start + sweep)]
    lowest = list(ends)
    if _in_sweep(-math.pi / 2, start, sweep):
        lowest.append((centre[0], centre[1] - radius))
    if f > 0:
        for p in lowest:
            pieces.append(lambda z, p=p: segment_low((p[0] - f, p[1]), (p[0] + f, p[1]), rho, z))

    def low_at(z):
        return min(piece(z) for piece in pieces)
    # The arc's own z span: its ends, and its points at angles 0 and pi
    # where it passes them.
    zs = [p[0] for p in ends]
    for angle in (0.0, math.pi):
        if _in_sweep(angle, start, sweep):
            zs.append(centre[0] + radius * math.cos(angle))
    flat = (max(zs) - f, min(zs) + f) if f > 0 else None
    return low_at, min(zs) - f - rho, max(zs) + f + rho, min(p[1] for p in lowest) - rho, flat


class Simulation:
    """Plays moves in the h frame: each a dict with kind 'rapid', 'feed',
    'arc' (its centre, radius at its start and end, the angle of its start
    and signed sweep) or 'dwell' (its seconds), start and end (z, h) of
    the flat's middle. Each play gives what the move did: its air, and of
    a straight plunge whether it first met the raw stock, whether raw
    stock stood within its reach (a column beyond it too: a sliver of
    stock narrower than the columns there is seen by no column), and the
    raw columns it cut."""

    def __init__(self, material, tool, crash_depth, piece):
        self.material, self.tool = material, tool
        self.crash_depth = crash_depth
        self.piece = piece
        self.crashes = []
        self.air = 0.0
        self.feed_length = 0.0
        self.rapid_length = 0.0
        self.dwell_seconds = 0.0
        self.entries = 0
        # Of those, the straight plunges': what a plunge feeds from above
        # where it first meets material.
        self.plunge_air = 0.0
        self.plunge_length = 0.0
        self.plunge_entries = 0
        # Of those, the plunges that first meet the raw stock (no cut yet
        # where they meet it).
        self.raw_entries = 0
        # Each straight plunge: what play gave for it, with its move's
        # index, length and start, and whether it entered from a rapid.
        self.plunges = []
        self.last_kind = "rapid"
        # The feeds so far by stretches of z, for the material's top
        # between the columns: each its low_at, its z span and the places
        # where its lowest point jumps or turns (a band's sides).
        self.swept = {}
        self.bucket = 2 * tool.reach() + material.step

    def play(self, move, index):
        kind = move["kind"]
        if kind == "dwell":
            self.dwell_seconds += move["seconds"]
            return dict(air=0.0)
        if kind == "rapid":
            self.rapid_length += math.dist(move["start"], move["end"])
            if self.material.sweep(*straight_low(self.tool, move["start"], move["end"])) > self.crash_depth:
                self.crashes.append((index, move["end"]))
            self.last_kind = "rapid"
            return dict(air=0.0)
        entering = self.last_kind == "rapid"
        if entering:
            self.entries += 1
        self.last_kind = "feed"
        eps = self.material.eps
        if kind == "feed":
            a, b = move["start"], move["end"]
            length = math.dist(a, b)
            self.feed_length += length
            if a[0] == b[0] and b[1] < a[1]:
                done = self._plunge(a, b)
                self._keep(a, b)
                self.air += done["air"]
                self.plunge_air += done["air"]
                self.plunge_length += length
                self.plunge_entries += entering
                self.raw_entries += entering and done["raw"]
                done.update(entering=entering, index=index, length=length, start=a)
                self.plunges.append(done)
                return done
            count = max(1, int(math.ceil(length / self.piece)))
            points = [(a[0] + (b[0] - a[0]) * k / count, a[1] + (b[1] - a[1]) * k / count)
                      for k in range(count + 1)]
            air = 0.0
            for p, q in zip(points, points[1:]):
                if self.material.sweep(*straight_low(self.tool, p, q)) <= eps:
                    air += length / count
            self._keep(a, b)
            self.air += air
            return dict(air=air)
        centre, radius, start, sweep = move["centre"], move["radius"], move["angle"], move["sweep"]
        # Ends that the printed grid puts at slightly different radii are
        # joined as the interpreter joins them: the radius runs from one to
        # the other along the sweep (each piece at its middle's).
        end_radius = move.get("end_radius", radius)
        length = abs(sweep) * (radius + end_radius) / 2
        self.feed_length += length
        count = max(1, int(math.ceil(length / self.piece)))
        air = 0.0
        for k in range(count):
            along = radius + (end_radius - radius) * (k + 0.5) / count
            piece = arc_low_of(self.tool, centre, along, start + sweep * k / count, sweep / count)
            if self.material.sweep(*piece) <= eps:
                air += length / count
            self._keep_piece(piece[0], piece[1], piece[2], [piece[1], piece[2]])
        # The pieces' middle radii miss the end by a hair: the tool stands
        # there all the same.
        self.material.sweep(*straight_low(self.tool, move["end"], move["end"]))
        self._keep(move["end"], move["end"])
        self.air += air
        return dict(air=air)

    def _keep(self, a, b):
        """Keeps a straight feed's sweep, with the sides of its flat and
        of its disc at each end."""
        low_at, z_low, z_high, _, _ = straight_low(self.tool, a, b)
        f, rho = self.tool.f, self.tool.rho
        edges = {z + side for z in (a[0], b[0]) for side in (-f - rho, -f, f, f + rho)}
        self._keep_piece(low_at, z_low, z_high, sorted(edges))

    def _keep_piece(self, low_at, z_low, z_high, edges):
        piece = (low_at, z_low, z_high, edges)
        for k in range(int(math.floor(z_low / self.bucket)), int(math.floor(z_high / self.bucket)) + 1):
            self.swept.setdefault(k, []).append(piece)

    def _pieces(self, z_low, z_high):
        seen = {}
        for k in range(int(math.floor(z_low / self.bucket)), int(math.floor(z_high / self.bucket)) + 1):
            for piece in self.swept.get(k, ()):
                if piece[2] >= z_low and piece[1] <= z_high:
                    seen[id(piece)] = piece
        return list(seen.values())

    def _plunge(self, a, b):
        """A straight plunge: its air is the way down to where the outline
        first meets material; and whether that is the raw stock. The
        columns give the material's top at their places; where it jumps
        between them (a band's side beside a rim narrower than a column's
        step, a face, a level's edge) it is worked out there from the
        sweeps so far, just on each side of the jump."""
        tool, material = self.tool, self.material
        reach = tool.reach()
        z_low, z_high = a[0] - reach, a[0] + reach
        contact, raw = -INF, False
        columns = material.columns(z_low, z_high)
        for j in columns:
            below = tool.profile(material.z[j] - a[0])
            if below is not None and material.top[j] + below > contact:
                contact = material.top[j] + below
                raw = material.at_raw(j)
        pieces = self._pieces(z_low, z_high)
        edges = {z for piece in pieces for z in piece[3] if z_low <= z <= z_high}
        edges.update(z for z in material.edges if z_low <= z <= z_high)
        nudge = 1e-9 * max(1.0, reach)
        for edge in edges:
            for z in (edge - nudge, edge + nudge):
                below = tool.profile(z - a[0])
                if below is None:
                    continue
                stock = material.top_of(z)
                top = stock
                for low_at, low, high, _ in pieces:
                    if low <= z <= high:
                        top = min(top, low_at(z))
                if top + below > contact:
                    contact = top + below
                    raw = top >= stock - material.eps
        wider = range(max(columns.start - 1, 0), min(columns.stop + 1, len(material.z)))
        beside_raw = any(material.at_raw(j) for j in wider)
        fresh = [j for j in columns if material.at_raw(j)]
        removed = []
        material.sweep(*straight_low(tool, a, b), removed=removed)
        if contact <= b[1] + material.eps:
            return dict(air=a[1] - b[1], raw=False, beside_raw=beside_raw, fresh=[])
        cut = set(removed)
        return dict(air=min(max(a[1] - contact, 0.0), a[1] - b[1]), raw=raw, beside_raw=beside_raw,
                    fresh=[j for j in fresh if j in cut])


class Form:
    """The finished section as a polyline of (z, h) in z order (a wall is
    two points at one z), for the distance of a column's top from it."""

    def __init__(self, points):
        self.points = points
        self.zs = [p[0] for p in points]

    def distance(self, point, reach):
        """The least distance from point to the polyline, looked for among
        segments within reach of it in z."""
        first = max(0, bisect.bisect_left(self.zs, point[0] - reach) - 1)
        last = min(len(self.points) - 1, bisect.bisect_right(self.zs, point[0] + reach))
        best = INF
        for p, q in zip(self.points[first:last], self.points[first + 1:last + 1]):
            dz, dh = q[0] - p[0], q[1] - p[1]
            span = dz * dz + dh * dh
            t = 0.0 if span == 0 else max(0.0, min(1.0, ((point[0] - p[0]) * dz + (point[1] - p[1]) * dh) / span))
            best = min(best, math.hypot(point[0] - p[0] - t * dz, point[1] - p[1] - t * dh))
        return best

    def height_at(self, z):
        """The form's height at z: the deepest where a wall stands."""
        best = None
        zs, points = self.zs, self.points
        first = max(0, bisect.bisect_left(zs, z) - 1)
        last = min(len(points) - 1, bisect.bisect_right(zs, z))
        for p, q in zip(points[first:last], points[first + 1:last + 1]):
            if p[0] <= z <= q[0] and q[0] > p[0]:
                h = p[1] + (q[1] - p[1]) * (z - p[0]) / (q[0] - p[0])
                best = h if best is None else min(best, h)
        return best


# The groove's view.

class Section:
    """The part's section and the groove it should hold, in the nose
    centre's frame."""

    def __init__(self, R, tool, side="od", diameter=4.0, centre_depth=0.0, zc=0.0, zref="centre",
                 both=True, mm=False, face=None, stock=None):
        self.R, self.r = R, tool / 2
        self.rho = R - self.r
        self.outside = side == "od"
        self.half = diameter / 2
        self.C = centre_depth
        self.zc = zc
        self.shift = {"centre": 0.0, "left": -self.r, "right": self.r}[zref]
        self.both = both
        self.mm = mm
        self.tolerance = 0.0025 if mm else 0.0001  # what the finished form may be off
        # The part ends at its face: in front of it (lateral x at or beyond
        # face_x) there is no material; the raw stock stands above the
        # surface by half the difference of its diameter.
        self.face = face
        self.excess = 0.0 if stock is None else abs(stock - diameter) / 2
        self.raw = -centre_depth - self.excess

    @property
    def face_x(self):
        """The face's lateral place from this groove's centre line."""
        return math.inf if self.face is None else self.face - self.zc

    def nose(self, z, x_radius):
        tip = self.half - x_radius if self.outside else x_radius - self.half
        return z - self.zc - self.shift, tip - self.C - self.r

    def target(self, x):
        """The finished groove's depth at a column (the nose centre's frame
        is shifted back to the part: this is the depth of the material's
        top below O), or None where the groove is not to be cut (and the
        depth the other flank's centre plunge leaves, for one flank)."""
        if not self.both and x < 0:
            if x > -self.r:
                return self.rho + math.sqrt(self.r * self.r - x * x)
            return None
        if abs(x) > self.R + self.tolerance:
            return None
        if abs(x) >= self.R:
            return math.sqrt(max(self.R * self.R - (self.R - self.tolerance) ** 2, 0.0))
        return math.sqrt(self.R * self.R - x * x)

    def initial(self, x):
        """Where the part's material starts, below O, before the program
        (behind the face: in front of it there is none)."""
        return self.raw

    def tool(self):
        """The cutting outline, its disc centred on the nose() point."""
        return Tool(0.0, self.r, 0.0)


def simulate(section, moves, rapid_rate, feed_per_rev=None, rpm=None, step=None, gaps=True):
    """Plays the moves (from the first move's end: where the tool stood
    before it is not known) and gives the report as a dict. step is the
    columns' spacing and the length of the pieces whose air is measured (a
    hundredth of section.r unless given); gaps: what each roughing plunge
    leaves on the groove's arc beside the cut before it is measured."""
    step = step or section.r / 100
    reach = section.R + 2 * section.r
    # Below this a column's change is rounding, not material.
    eps = 2.5e-6 if section.mm else 1e-7
    face = section.face_x
    material = Material(-reach, reach, step, lambda x: -section.initial(x) if x < face else -INF, eps)
    simulation = Simulation(material, section.tool(), crash_depth=eps, piece=step)
    report = dict(feed_minutes=0.0, plunges=[], air_moves=[], stock_entries=0)
    plunge = None  # the roughing plunge being cut: its x and the columns it removed
    beside = {1: math.pi / 2, -1: math.pi / 2}  # the last plunge's direction from O on each flank

    def depths():
        return [-top for top in material.top]

    def close_plunge():
        nonlocal plunge
        if plunge is not None:
            columns = plunge.pop("columns")
            plunge["width"], plunge["one_sided"] = 0.0, True
            if columns:
                low, high = material.z[min(columns)], material.z[max(columns)]
                reach = section.r - 1.5 * step
                plunge["width"] = high - low + step
                plunge["one_sided"] = not (low <= plunge["x"] - reach and high >= plunge["x"] + reach)
            # What the plunge leaves above the arc between it and the cut
            # beside it on its flank, before any later cut.
            side = 1 if plunge["x"] >= 0 else -1
            here = math.atan2(plunge["depth"], plunge["x"])
            low, high = sorted((beside[side], here))
            plunge["gap_left"] = left_above(section, material.z, depths(), low, high) if gaps else 0.0
            beside[side] = here
            if plunge["x"] == 0:
                beside[-1] = here
            report["plunges"].append(plunge)
        plunge = None

    def height(point):
        x, depth = section.nose(*point)
        return x, -depth

    for index, move in enumerate(moves):
        if move["kind"] == "dwell":
            simulation.play(move, index)
            continue
        if index == 0 or move["start"] is None:
            simulation.last_kind = "rapid" if move["kind"] == "rapid" else "feed"
            continue
        if "roughed" not in report and "FINISH" in move["section"].upper():
            # What the finish meets: the material left when it begins.
            report["roughed"] = depths()
        start, end = height(move["start"]), height(move["end"])
        if move["kind"] == "rapid":
            # A rapid that would cut is a crash; the material it passed is
            # gone after it all the same.
            simulation.play(dict(kind="rapid", start=start, end=end), index)
            if abs(end[0] - start[0]) > 1e-9:
                close_plunge()
            continue
        if move["kind"] == "arc":
            centre = height(move["centre"])
            # In a bore the depth runs with the radius: the turn is seen
            # mirrored.
            radius, end_radius, angle, sweep = arc_sweep(start, end, centre,
                                                          move["turn"] * (1 if section.outside else -1))
            done = simulation.play(dict(kind="arc", centre=centre, radius=radius, end_radius=end_radius, angle=angle,
                                        sweep=sweep, start=start, end=end), index)
            length = abs(sweep) * (radius + end_radius) / 2
        else:
            done = simulation.play(dict(kind="feed", start=start, end=end), index)
            length = math.dist(start, end)
        rate = move["rate"] * ((rpm or move["rpm"]) if move["per_rev"] else 1.0)
        if feed_per_rev is not None:
            rate = feed_per_rev * rpm
        report["feed_minutes"] += length / rate if rate > 0 else math.inf
        if "fresh" in done:
            # Straight down: what meets the raw stock, or comes down beside
            # it, is fed from the clearance above it.
            if done["entering"] and (done["raw"] or done["beside_raw"]):
                report["stock_entries"] += 1
            if "FINISH" not in move["section"].upper():
                if plunge is None or abs(plunge["x"] - start[0]) > 1e-9:
                    close_plunge()
                    plunge = dict(x=start[0], columns=set(), section=move["section"])
                plunge["columns"].update(done["fresh"])
                plunge["depth"] = max(plunge.get("depth", -end[1]), -end[1])
        if done["air"] > 0:
            report["air_moves"].append((index, done["air"]))
    close_plunge()
    report.update(feed_length=simulation.feed_length, rapid_length=simulation.rapid_length,
                  air_length=simulation.air, entries=simulation.entries, dwell_seconds=simulation.dwell_seconds,
                  crashes=simulation.crashes)
    report["rapid_minutes"] = report["rapid_length"] / rapid_rate
    report["minutes"] = report["feed_minutes"] + report["rapid_minutes"] + report["dwell_seconds"] / 60
    cleared = depths()
    left, gouge = 0.0, 0.0
    for x, depth in zip(material.z, cleared):
        if x >= section.face_x:
            continue  # in front of the face: no part to leave or gouge
        want = section.target(x)
        if want is None:
            if depth > -section.C + material.eps and (section.both or x > 0):
                gouge = max(gouge, depth + section.C)
            continue
        if not section.both and x < 0:
            gouge = max(gouge, depth - want)
            continue
        # Toward O: the radial distance from the column's cleared point
        # to the arc (a wall above O's level is measured across).
        reach = math.hypot(x, max(depth, 0.0))
        left = max(left, section.R - reach)
        if depth >= 0:
            gouge = max(gouge, reach - section.R)
    report["left"] = left
    report["gouge"] = gouge
    report["columns"] = material.z
    report["cleared"] = cleared
    return report


def left_above(section, columns, cleared, low=0.0, high=math.pi):
    """The thickest material standing on the groove's arc, measured along
    the rays from O (a finish pass takes it across its path) at angles low
    to high (0 toward the first edge, pi toward the far one); a wall above
    O's level is measured across, at each depth, when the range reaches
    it. Where a ray leaves the material first is found by walking it
    inward through the columns."""
    step = columns[1] - columns[0]
    first = columns[0]

    def gone(x, y):
        j = int(round((x - first) / step))
        return j < 0 or j >= len(cleared) or y <= cleared[j] + 1e-12

    def thickness(point):
        walked = 0.0
        while walked < section.R:
            x, y = point(section.R - walked)
            if gone(x, y):
                return walked
            walked += step / 2
        return walked

    most = 0.0
    rays = int(math.ceil(math.pi * section.R / (step / 2)))
    for ray in range(rays + 1):
        angle = math.pi * ray / rays
        if not low <= angle <= high or (not section.both and angle > math.pi / 2):
            continue
        most = max(most, thickness(lambda s, c=math.cos(angle), n=math.sin(angle): (s * c, s * n)))
    depth = -section.C
    while depth < 0:
        for side, wall in ((1, 0.0), (-1, math.pi)):
            if low <= wall <= high and (section.both or side > 0):
                most = max(most, thickness(lambda s, d=depth, k=side: (k * s, d)))
        depth += step / 2
    return most


def section_of(arguments):
    """The Section a groove-plan command line describes (its defaults)."""
    def value(names, default):
        # A repeated option's last value counts, as groove-plan takes it.
        found = default
        for index, argument in enumerate(arguments[:-1]):
            if argument in names:
                found = arguments[index + 1]
        return found
    mm = value(["-u", "--units"], "in") == "mm"
    side = "bore" if "--bore" in arguments else "od"
    return Section(R=float(value(["-R", "--radius"], "25" if mm else "1")),
                   tool=float(value(["-d", "--tool"], "6" if mm else "0.25")),
                   side=side, diameter=float(value(["--bore" if side == "bore" else "--od"], "0")),
                   centre_depth=float(value(["--centre-depth"], "0")), zc=float(value(["--zc"], "0")),
                   zref=value(["--zref"], "centre"), both=value(["--flanks"], "one") == "both", mm=mm,
                   face=float(value(["--face"], "nan")) if "--face" in arguments else None,
                   stock=float(value(["--stock"], "nan")) if "--stock" in arguments else None)


def measure(plan, arguments, rapid_rate, feed_per_rev=None, rpm=None, bridge=None, magnify=0):
    """Runs groove-plan with the arguments and simulates its program."""
    rs274 = need("rs274", "linuxcnc-uspace")
    program = run_plan(plan, arguments)
    if bridge is not None:
        program = bridge(program)
    return simulate(section_of(arguments), canonical_moves(rs274, program, magnify), rapid_rate, feed_per_rev,
                    rpm)


def main(argv):
    plan = argv[1]
    options, rest = argv[2:], []
    if "--" in options:
        cut = options.index("--")
        options, rest = options[:cut], options[cut + 1:]
    settings = dict(zip(options[::2], options[1::2]))
    rapid = float(settings.get("--rapid", "100"))
    feed = settings.get("--feed-per-rev")
    rpm = settings.get("--rpm")
    bridge = None
    if settings.get("--bridge") == "g7":
        def bridge(program):
            return re.sub(r"^(G18 G2[01] G90 G94)$", r"\1\nG7", program, count=1, flags=re.M)
    report = measure(plan, rest, rapid, float(feed) if feed else None, float(rpm) if rpm else None, bridge)
    one_sided = [p for p in report["plunges"] if p["one_sided"]]
    print(f"feed {report['feed_length']:.2f}, rapid {report['rapid_length']:.2f}, "
          f"air {report['air_length']:.3f} ({report['entries']} entries), dwell {report['dwell_seconds']:.1f} s, "
          f"cycle {report['minutes']:.2f} min")
    print(f"left above the arc {report['left']:.5f}, gouge {report['gouge']:.5f}, "
          f"rapids that cut {len(report['crashes'])}")
    print(f"roughing plunges {len(report['plunges'])}, one-sided {len(one_sided)}, narrowest one-sided "
          f"{min((p['width'] for p in one_sided), default=0):.4f}")


if __name__ == "__main__":
    main(sys.argv)
