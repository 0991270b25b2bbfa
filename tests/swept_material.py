"""The part's material as a lathe program leaves it, worked out exactly from
the region each move's tool sweeps.

The section is a height per Z column in a frame where the material lies
below its top: h is the radius outside, minus the radius in a bore, so
the tool always comes down onto the material from above and its body
follows above its cutting edge. A tool is a flat (its half length f,
zero for a round nose) and a disc of radius rho round it: a round nose
of radius r is f = 0, rho = r; a flat insert of width W and corner C is
f = W/2 - C, rho = C. A straight move sweeps the hull of the flat at its
two ends grown by the disc, an arc the flat's two ends' arcs and the
flat at the ends (and at the arc's lowest point) grown by it; in each
column the lowest point of that region is found in closed form, so a
column is cleared exactly to where the tool reached, whatever the
spacing of the columns.

Each move reports what it removed: a rapid that removes more than the
crash depth is a rapid that cuts; a feed's length that removes nothing
is feed through air (a straight plunge's first contact found in closed
form, other moves in short pieces), and the straight plunges' share of it
is kept apart."""
import bisect
import math

INF = math.inf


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


def arc_low(centre, radius, start, sweep, rho, z):
    """The lowest h at column z of a disc of radius rho whose centre runs
    on the arc about centre from angle start through sweep."""
    cz, ch = centre
    ends = [(cz + radius * math.cos(a), ch + radius * math.sin(a)) for a in (start, start + sweep)]
    low = min(_disc_low(e[0], e[1], rho, z) for e in ends)
    for offset in (radius + rho, radius - rho):
        if offset <= 0:
            continue
        u = z - cz
        if abs(u) > offset:
            continue
        across = math.sqrt(offset * offset - u * u)
        for h in (ch - across, ch + across):
            if h < low and _in_sweep(math.atan2(h - ch, u), start, sweep):
                low = h
    return low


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

    def sweep(self, low_at, z_low, z_high, apply=True):
        """Clears each column between z_low and z_high to low_at(z); gives
        the deepest removal."""
        most = 0.0
        top, z = self.top, self.z
        for j in self.columns(z_low, z_high):
            low = low_at(z[j])
            if low < top[j]:
                most = max(most, top[j] - low)
                if apply:
                    top[j] = low
        return most


def straight_low(tool, a, b):
    """low_at(z) and the z span of the tool's flat at a moving to b (the
    flat's middle at each; its height rho above the controlled point)."""
    f, rho = tool.f, tool.rho
    if f == 0:
        return (lambda z: segment_low(a, b, rho, z)), min(a[0], b[0]) - rho, max(a[0], b[0]) + rho
    edges = [((a[0] - f, a[1]), (a[0] + f, a[1])), ((b[0] - f, b[1]), (b[0] + f, b[1])),
             ((a[0] - f, a[1]), (b[0] - f, b[1])), ((a[0] + f, a[1]), (b[0] + f, b[1]))]

    def low_at(z):
        return min(segment_low(p, q, rho, z) for p, q in edges)
    return low_at, min(a[0], b[0]) - f - rho, max(a[0], b[0]) + f + rho


def arc_low_of(tool, centre, radius, start, sweep):
    f, rho = tool.f, tool.rho
    pieces = []
    for shift in ((0.0,) if f == 0 else (-f, f)):
        pieces.append(lambda z, s=shift: arc_low((centre[0] + s, centre[1]), radius, start, sweep, rho, z))
    if f > 0:
        points = [(centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a))
                  for a in (start, start + sweep)]
        if _in_sweep(-math.pi / 2, start, sweep):
            points.append((centre[0], centre[1] - radius))
        for p in points:
            pieces.append(lambda z, p=p: segment_low((p[0] - f, p[1]), (p[0] + f, p[1]), rho, z))

    def low_at(z):
        return min(piece(z) for piece in pieces)
    # The arc's own z span: its ends, and its points at angles 0 and pi
    # where it passes them.
    zs = [centre[0] + radius * math.cos(a) for a in (start, start + sweep)]
    for angle in (0.0, math.pi):
        if _in_sweep(angle, start, sweep):
            zs.append(centre[0] + radius * math.cos(angle))
    return low_at, min(zs) - f - rho, max(zs) + f + rho


class Simulation:
    """Plays moves in the h frame: each a dict with kind 'rapid', 'feed',
    'arc' (its centre and signed sweep from its start) or 'dwell', start
    and end (z, h) of the flat's middle."""

    def __init__(self, material, tool, crash_depth, piece):
        self.material, self.tool = material, tool
        self.crash_depth = crash_depth
        self.piece = piece
        self.crashes = []
        self.air = 0.0
        self.feed_length = 0.0
        self.entries = 0
        # Of those, the straight plunges': what a plunge feeds from above
        # where it first meets material.
        self.plunge_air = 0.0
        self.plunge_length = 0.0
        self.plunge_entries = 0
        # Of those, the plunges that first meet the raw stock (no cut yet
        # where they meet it).
        self.raw_entries = 0
        self.last_kind = "rapid"
        # The feeds so far by stretches of z, for the material's top
        # between the columns: each its low_at, its z span and the places
        # where its lowest point jumps or turns (a band's sides).
        self.swept = {}
        self.bucket = 2 * tool.reach() + material.step

    def play(self, move, index):
        kind = move["kind"]
        if kind == "rapid":
            low_at, z_low, z_high = straight_low(self.tool, move["start"], move["end"])
            if self.material.sweep(low_at, z_low, z_high) > self.crash_depth:
                self.crashes.append((index, move["end"]))
            self.last_kind = "rapid"
            return
        entering = self.last_kind == "rapid"
        if entering:
            self.entries += 1
        self.last_kind = "feed"
        if kind == "feed":
            a, b = move["start"], move["end"]
            length = math.dist(a, b)
            self.feed_length += length
            if a[0] == b[0] and b[1] < a[1]:
                air, raw = self._plunge(a, b)
                self._keep(a, b)
                self.air += air
                self.plunge_air += air
                self.plunge_length += length
                self.plunge_entries += entering
                self.raw_entries += entering and raw
                return
            count = max(1, int(math.ceil(length / self.piece)))
            points = [(a[0] + (b[0] - a[0]) * k / count, a[1] + (b[1] - a[1]) * k / count)
                      for k in range(count + 1)]
            for p, q in zip(points, points[1:]):
                low_at, z_low, z_high = straight_low(self.tool, p, q)
                if self.material.sweep(low_at, z_low, z_high) <= self.material.eps:
                    self.air += length / count
            self._keep(a, b)
            return
        centre, radius, start, sweep = move["centre"], move["radius"], move["angle"], move["sweep"]
        length = abs(sweep) * radius
        self.feed_length += length
        count = max(1, int(math.ceil(length / self.piece)))
        for k in range(count):
            low_at, z_low, z_high = arc_low_of(self.tool, centre, radius, start + sweep * k / count,
                                               sweep / count)
            if self.material.sweep(low_at, z_low, z_high) <= self.material.eps:
                self.air += length / count
            self._keep_piece(low_at, z_low, z_high, [z_low, z_high])

    def _keep(self, a, b):
        """Keeps a straight feed's sweep, with the sides of its flat and
        of its disc at each end."""
        low_at, z_low, z_high = straight_low(self.tool, a, b)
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
        for j in material.columns(z_low, z_high):
            below = tool.profile(material.z[j] - a[0])
            if below is not None and material.top[j] + below > contact:
                contact = material.top[j] + below
                raw = material.top[j] >= material.raw[j] - material.eps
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
        low_at, z_low, z_high = straight_low(tool, a, b)
        material.sweep(low_at, z_low, z_high)
        if contact <= b[1] + material.eps:
            return a[1] - b[1], False
        return min(max(a[1] - contact, 0.0), a[1] - b[1]), raw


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
