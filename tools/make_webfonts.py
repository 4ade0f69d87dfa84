#!/usr/bin/python3
"""Builds the page's web fonts in resources/webfonts/ from Debian's Liberation fonts.

The fonts are cut down to the characters the program can show (the string literals of the
units and the layer, the help file, ASCII, Cyrillic and a few marks) and renamed, since the
licence reserves the original name for unmodified fonts. Run it again after a text with a new
character lands; the output is the same for the same input.

Needs Debian's fonttools (with python3-brotli) and woff2.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from fontTools import subset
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


def main():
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
