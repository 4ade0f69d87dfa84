#!/usr/bin/python3
"""Builds the page's web fonts in resources/webfonts/ from Debian's Liberation fonts.

The fonts are cut down to the characters the program can show (the string literals of the
units and the layer, the help file, ASCII, Cyrillic and a few marks) and renamed, since the
licence reserves the original name for unmodified fonts. Run it again after a text with a new
character lands; the output is the same for the same input. With --check it only says whether
the committed fonts still cover the program's characters.

Needs Debian's fonttools (with python3-brotli) and woff2.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from fontTools import subset
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parent.parent
SOURCE = Path("/usr/share/fonts/truetype/liberation2")
OUT = ROOT / "resources" / "webfonts"
COPYRIGHT = "/usr/share/doc/fonts-liberation2/copyright"

# (source file, new family, style, CSS weight, output stem)
FONTS = [
    ("LiberationSans-Regular.ttf", "Quorvel Sans", "Regular", 400, "QuorvelSans-Regular"),
    ("LiberationSans-Bold.ttf", "Quorvel Sans", "Bold", 700, "QuorvelSans-Bold"),
    ("LiberationMono-Bold.ttf", "Quorvel Mono", "Bold", 700, "QuorvelMono-Bold"),
]

# Always there, whatever the texts hold today: typed input is ASCII or Cyrillic, and U+FFFD
# stands for a byte sequence that is not UTF-8.
ALWAYS = (
    set(range(0x20, 0x7F))
    | set(range(0x400, 0x460))
    | {ord(c) for c in "«»—–…№©"}
    | {0xA0, 0xFFFD}
)

STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
HEX_ESCAPE = re.compile(r"\\x[0-9a-fA-F]+|\\[0-7]{1,3}|\\.")


def literal_characters(path):
    """Characters of the C++ string literals in `path` (escapes left out: they are bytes)."""
    text = path.read_text(encoding="utf-8")
    chars = set()
    for m in STRING_LITERAL.finditer(text):
        chars |= set(HEX_ESCAPE.sub("", m.group(1)))
    return chars


def used_characters():
    chars = set()
    for pattern in ("src/app/*.cpp", "src/platform/*.cpp"):
        for path in sorted(ROOT.glob(pattern)):
            chars |= literal_characters(path)
    chars |= set((ROOT / "resources" / "Quorvel.hlp").read_text(encoding="utf-8"))
    codes = {ord(c) for c in chars if ord(c) >= 0x20} | ALWAYS
    return sorted(codes)


def rename(font, family, style):
    postscript = family.replace(" ", "") + "-" + style
    full = family if style == "Regular" else family + " " + style
    names = {1: family, 3: postscript, 4: full, 6: postscript, 16: family}
    table = font["name"]
    for record in table.names:
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID,
                          record.platEncID, record.langID)
    for record in table.names:
        if record.nameID in (1, 3, 4, 6, 16) and "Liberation" in record.toUnicode():
            sys.exit(f"make_webfonts: name {record.nameID} still says Liberation")


def add_replacement_character(font):
    """The fonts have no U+FFFD: draw one from the font's own question mark, cut out of a
    diamond as the usual replacement character shows it."""
    cmap = font.getBestCmap()
    if 0xFFFD in cmap:
        return
    glyf, hmtx = font["glyf"], font["hmtx"]
    upem = font["head"].unitsPerEm
    cap = font["OS/2"].sCapHeight
    question = glyf[cmap[ord("?")]]
    question.recalcBounds(glyf)
    r = round(cap * 0.62)
    margin = round(upem * 0.04)
    advance = 2 * (margin + r)
    if font["post"].isFixedPitch:
        # Every glyph of the monospaced face has the one advance.
        advance = hmtx[cmap[ord("?")]][0]
        r = min(r, advance // 2 - margin)
    cx, cy = advance // 2, round(cap * 0.45)
    pen = TTGlyphPen(glyf)
    pen.moveTo((cx, cy + r))  # clockwise: ink
    pen.lineTo((cx + r, cy))
    pen.lineTo((cx, cy - r))
    pen.lineTo((cx - r, cy))
    pen.closePath()
    scale = 0.6
    qx = (question.xMin + question.xMax) / 2
    qy = (question.yMin + question.yMax) / 2
    offset = (cx - scale * qx, cy - scale * qy)
    # Reversed, the question mark's contours are holes in the diamond.
    question.draw(TransformPen(ReverseContourPen(pen), (scale, 0, 0, scale) + offset), glyf)
    name = "uniFFFD"
    glyph = pen.glyph()
    font.setGlyphOrder(font.getGlyphOrder() + [name])
    glyf[name] = glyph
    glyph.recalcBounds(glyf)
    hmtx[name] = (advance, glyph.xMin)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[0xFFFD] = name


def build(source, family, style, stem, codes, work):
    font = TTFont(SOURCE / source, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM"]  # the converter's own stamp
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    add_replacement_character(font)
    rename(font, family, style)
    ttf = Path(work) / (stem + ".ttf")
    font.save(ttf)
    subprocess.run(["woff2_compress", str(ttf)], check=True, capture_output=True)
    (OUT / (stem + ".woff2")).write_bytes(ttf.with_suffix(".woff2").read_bytes())


def licence():
    """The copyright lines and the licence text of the fonts' Debian copyright file."""
    lines = Path(COPYRIGHT).read_text(encoding="utf-8").splitlines()
    start = lines.index("Files: *")
    out, section = [], None
    for line in lines[start + 1 :]:
        if line and not line.startswith(" "):
            if section == "License":
                break
            section = line.split(":", 1)[0]
            if section == "License":
                out.append("")
            continue
        text = line[1:]
        out.append("" if text == "." else text)
    return re.sub(r"\n{3,}", "\n\n", "\n".join(out).strip("\n")) + "\n"


def css():
    rules = []
    for _, family, style, weight, stem in FONTS:
        rules.append(
            "@font-face {\n"
            f'  font-family: "{family}";\n'
            "  font-style: normal;\n"
            f"  font-weight: {weight};\n"
            "  font-display: block;\n"
            f'  src: url("{stem}.woff2") format("woff2");\n'
            "}\n"
        )
    return "/* Written by tools/make_webfonts.py. */\n" + "\n".join(rules)


def check():
    """Status 1 with the reasons when a committed font lacks a character the program uses or
    carries a name other than its own."""
    codes = used_characters()
    problems = []
    for _, family, style, _, stem in FONTS:
        path = OUT / (stem + ".woff2")
        if not path.exists():
            problems.append(f"{path.name} is missing")
            continue
        font = TTFont(path)
        cmap = font.getBestCmap()
        missing = [c for c in codes if c not in cmap]
        if missing:
            problems.append(f"{path.name} lacks " + " ".join(f"U+{c:04X}" for c in missing))
        names = {r.nameID: r.toUnicode() for r in font["name"].names if r.platformID == 3}
        if names.get(1) != family or names.get(2) != style:
            problems.append(f"{path.name} is named {names.get(1)} {names.get(2)}")
    for p in problems:
        print(f"make_webfonts: {p}", file=sys.stderr)
    if problems:
        sys.exit("make_webfonts: run tools/make_webfonts.py and commit resources/webfonts")


def main():
    if sys.argv[1:] == ["--check"]:
        check()
        return
    codes = used_characters()
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for source, family, style, _, stem in FONTS:
            build(source, family, style, stem, codes, work)
    (OUT / "fonts.css").write_text(css(), encoding="utf-8")
    (OUT / "OFL.txt").write_text(licence(), encoding="utf-8")
    total = sum(os.path.getsize(OUT / (stem + ".woff2")) for *_, stem in FONTS)
    print(f"make_webfonts: {len(codes)} characters, {total} bytes of fonts in {OUT}")


if __name__ == "__main__":
    main()
