"""groove-plan's SVG checked by an XML validator (xmllint --noout) and
rendered by a real browser (headless Chromium) to a PNG, which must show
the part, the noses and the ridges: counted here from the PNG's own pixels
(zlib and the PNG filters, no other package)."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from plan_tools import need, run_plan

PLAN = sys.argv[1]
XMLLINT = need("xmllint", "libxml2-utils")
CHROMIUM = need("chromium", "chromium")

ONE_STOP = ["-f", "svg", "-R", "1", "-d", "2"]  # no ridge
CASES = [
    ["-f", "svg"],
    ["-f", "svg", "--step-x", "0.0625", "--flanks", "both", "--od", "4", "--zc", "-1.5"],
    ["-f", "svg", "-u", "mm", "--cusp", "0.02", "--bore", "60", "--centre-depth", "5"],
    ["-f", "svg", "-R", "0.5", "--from-deg", "30", "--to-deg", "150", "--od", "3"],
    ["-f", "svg", "-R", "0.5", "--flanks", "both", "--count", "3", "--pitch", "-1.5", "--od", "3"],
    ["-f", "svg", "--ball", "0.5", "-d", "0.0625", "--zc", "-1"],
    ["-f", "svg", "--shape", "convex", "--step-x", "0.1", "--od", "2"],
    ["-f", "svg", "--shape", "convex", "-R", "0.5", "-d", "0.125", "--count", "3", "--pitch", "1.5"],
    ["-f", "svg", "--insert", "0.25", "--corner", "0.03", "--step-deg", "10", "--od", "4"],
    ONE_STOP,
]
failures = []


def pixels(png):
    """Rows of (r, g, b) from an 8-bit RGB or RGBA PNG."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    position, data = 8, b""
    while position < len(png):
        length, kind = struct.unpack(">I4s", png[position:position + 8])
        body = png[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            data += body
        position += 12 + length
    assert depth == 8 and colour in (2, 6), (depth, colour)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(data)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                best = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + best[2]) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def render(svg_path, png_path, work):
    command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               f"--user-data-dir={os.path.join(work, 'profile')}", f"--screenshot={png_path}",
               "--window-size=900,800"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append("file://" + svg_path)
    return subprocess.run(command, capture_output=True, text=True, timeout=120, check=False)


for index, arguments in enumerate(CASES):
    name = " ".join(arguments)
    svg = run_plan(PLAN, arguments)
    if "<script" in svg or 'viewBox="' not in svg or 'version="1.1"' not in svg:
        failures.append(f"{name}: not a plain SVG 1.1 document with a viewBox")
    with tempfile.TemporaryDirectory() as work:
        svg_path = os.path.join(work, "groove.svg")
        png_path = os.path.join(work, "groove.png")
        with open(svg_path, "w") as out:
            out.write(svg)
        valid = subprocess.run([XMLLINT, "--noout", svg_path], capture_output=True, text=True, check=False)
        if valid.returncode != 0:
            failures.append(f"{name}: xmllint: {valid.stderr.strip()}")
        rendered = render(svg_path, png_path, work)
        if rendered.returncode != 0 or not os.path.exists(png_path):
            failures.append(f"{name}: chromium status {rendered.returncode}: {rendered.stderr[-400:]}")
            continue
        with open(png_path, "rb") as picture:
            rows = pixels(picture.read())
        if index == 1 and os.environ.get("GROOVE_KEEP_PICTURE"):
            with open(os.environ["GROOVE_KEEP_PICTURE"], "wb") as kept, open(png_path, "rb") as picture:
                kept.write(picture.read())
    flat = [pixel for row in rows for pixel in row]
    background = max(set(flat[:: max(1, len(flat) // 5000)]), key=flat.count)
    drawn = sum(1 for pixel in flat if pixel != background)
    part = sum(1 for r, g, b in flat if abs(r - 0xc8) < 8 and abs(g - 0xcc) < 8 and abs(b - 0xd2) < 8)
    noses = sum(1 for r, g, b in flat if b > 150 and r < 120)
    ridges = sum(1 for r, g, b in flat if r > 180 and g < 110 and b < 110)
    print(f"{name}: {drawn} drawn pixels, part {part}, noses {noses}, ridges {ridges}")
    if drawn < len(flat) // 10 or part == 0 or noses == 0:
        failures.append(f"{name}: the picture is blank or lacks the part or the noses")
    if arguments is not ONE_STOP and ridges == 0:
        failures.append(f"{name}: no ridge is shown")
if failures:
    print("\n".join(failures))
    sys.exit(1)
