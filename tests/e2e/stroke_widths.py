#!/usr/bin/python3
"""Checks that a chart's lines keep one width on the screen at a fractional scale.

    stroke_widths.py ONE.rgb W1 X1 Y1 SCALED.rgb W2 X2 Y2 SCALE CW CH BG

ONE.rgb: a raw RGB screenshot, W1 pixels wide, at scale 1, the chart (CW x CH pixels, dark lines
on the background colour "r,g,b" BG) starting at (X1, Y1). SCALED.rgb: the same chart at SCALE,
W2 pixels wide, its top-left corner at device position (X2, Y2), which may be fractional.

A stroke's width on the screen is its ink across it: over the device pixels across the stroke,
the sum of how dark each is against the background (black counts 1). A one-pixel line at scale
1 must have the width SCALE wherever it stands: the grid's and the axes' vertical and horizontal
lines where they are solid, and the demand line in every device column of it away from other
lines. Prints the widths found per stroke; exits 1 if one is off by more than 0.15.
"""
import math
import sys

TOLERANCE = 0.15


class Shot:
    def __init__(self, path, width, bg):
        with open(path, "rb") as f:
            self.data = f.read()
        self.width = width
        self.channel = max(range(3), key=lambda k: bg[k])  # the lightest in the background
        self.bg = bg[self.channel]

    def ink(self, x, y):
        v = self.data[(y * self.width + x) * 3 + self.channel]
        return max(0.0, min(1.0, (self.bg - v) / self.bg))


def main():
    a = sys.argv[1:]
    bg = [int(v) for v in a[11].split(",")]
    one, ox1, oy1 = Shot(a[0], int(a[1]), bg), int(a[2]), int(a[3])
    scaled, ox2, oy2 = Shot(a[4], int(a[5]), bg), float(a[6]), float(a[7])
    s, cw, ch = float(a[8]), int(a[9]), int(a[10])

    def dark(x, y):
        return 0 <= x < cw and 0 <= y < ch and one.ink(ox1 + x, oy1 + y) > 0.9

    def clear(x, y):
        return 0 <= x < cw and 0 <= y < ch and one.ink(ox1 + x, oy1 + y) == 0

    def across(v, o, before, after):  # device pixels within chart pixels v-before to v+after
        return range(math.ceil(o + (v - before) * s - 1e-6),
                     math.floor(o + (v + after + 1) * s + 1e-6))

    def inside(v, o):  # device pixels wholly within chart pixel v
        return [d for d in range(math.floor(o + v * s), math.ceil(o + (v + 1) * s))
                if d >= o + v * s - 1e-6 and d + 1 <= o + (v + 1) * s + 1e-6]

    # Lines at scale 1: columns (rows) dark over at least a third of the chart's height (width).
    columns = [x for x in range(cw) if sum(dark(x, y) for y in range(ch)) > ch / 3]
    rows = [y for y in range(ch) if sum(dark(x, y) for x in range(cw)) > cw / 3]
    bad = []
    report = []

    def judge(kind, where, widths, expected):
        if not widths:
            return
        off = [w for w in widths if abs(w - expected) > TOLERANCE]
        report.append(f"{kind} {where}: {len(widths)} widths, "
                      f"{min(widths):.2f} to {max(widths):.2f}")
        if off:
            bad.append(f"{kind} {where}: width {off[0]:.2f}, expected {expected:.2f}")

    # Vertical lines one pixel wide, in the rows where they are solid with clear sides.
    for x in columns:
        if x - 1 in columns or x + 1 in columns:
            continue
        widths = []
        for y in range(1, ch - 1):
            if all(dark(x, y + d) for d in (-1, 0, 1)) and \
                    all(clear(x + d, y + e) for d in (-2, -1, 1, 2) for e in (-1, 0, 1)):
                widths += [sum(scaled.ink(X, Y) for X in across(x, ox2, 2, 2))
                           for Y in inside(y, oy2)]
        judge("vertical line at", x, widths, s)

    for y in rows:
        if y - 1 in rows or y + 1 in rows:
            continue
        widths = []
        for x in range(1, cw - 1):
            if all(dark(x + d, y) for d in (-1, 0, 1)) and \
                    all(clear(x + e, y + d) for d in (-2, -1, 1, 2) for e in (-1, 0, 1)):
                widths += [sum(scaled.ink(X, Y) for Y in across(y, oy2, 2, 2))
                           for X in inside(x, ox2)]
        judge("horizontal line at", y, widths, s)

    # The demand line: inside the plot (between the outermost lines), away from the grid, each
    # column holds one run of dark pixels; a device column within the chart column has the
    # run's length times the scale as its ink.
    demand = []
    if len(columns) >= 2 and len(rows) >= 2:
        for x in range(columns[0] + 3, columns[-1] - 2):
            if any(abs(x - c) <= 3 for c in columns):
                continue
            run = [y for y in range(rows[0] + 3, rows[-1] - 2) if not clear(x, y)]
            if not run or run[-1] - run[0] + 1 != len(run) or not all(dark(x, y) for y in run):
                continue
            if any(abs(y - r) <= 3 for r in rows for y in (run[0], run[-1])):
                continue
            for X in inside(x, ox2):
                demand.append((sum(scaled.ink(X, Y)
                                   for Y in across(run[0], oy2, 2, len(run) + 1)), len(run) * s))
    for w, expected in demand:
        if abs(w - expected) > TOLERANCE:
            bad.append(f"demand line: a device column's width {w:.2f}, expected {expected:.2f}")
            break
    if demand:
        report.append(f"demand line: {len(demand)} device columns, widths "
                      f"{min(w for w, _ in demand):.2f} to {max(w for w, _ in demand):.2f}")

    print("\n".join(report))
    verticals = sum(r.startswith("vertical") for r in report)
    horizontals = sum(r.startswith("horizontal") for r in report)
    if verticals < 5 or horizontals < 3 or len(demand) < 20:
        print(f"too little measured: {verticals} vertical lines, {horizontals} horizontal, "
              f"{len(demand)} device columns of the demand line", file=sys.stderr)
        return 1
    if bad:
        print("\n".join(bad), file=sys.stderr)
        return 1
    return 0


sys.exit(main())
