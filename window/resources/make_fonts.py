#!/usr/bin/env python3
"""Makes the two faces built into the program from their published web fonts.

The program reads plain TrueType: a compressed web font would be decompressed
again each time the program starts. Both faces keep only the printable ASCII
characters, which is every character the window writes in them; anything else
a field may briefly hold (a pasted accented letter) is drawn by the system's
fallback font. Needs fontTools (Debian: python3-fonttools). The inputs are the
npm packages @fontsource/anton@5.3.0 and @fontsource/roboto-condensed@5.3.0:

    npm pack @fontsource/anton@5.3.0 @fontsource/roboto-condensed@5.3.0
    for f in fontsource-*.tgz; do tar xzf "$f" --one-top-level; done
    python3 window/resources/make_fonts.py \
        fontsource-anton-5.3.0/package/files/anton-latin-400-normal.woff \
        fontsource-roboto-condensed-5.3.0/package/files/roboto-condensed-latin-400-normal.woff \
        window/resources

Anton, the caption face, is changed in two ways, both for the captions' small
size (13 px at 9.75 point):
- The dots of i and j are raised by 0.06 em. At 13 px Anton's gap between dot
  and stem is 0.6 px, which grey-scale rendering fills in, so that "Decimal"
  reads as "Declmal"; raised, the gap is a clear pixel row.
- Its ascent and descent become 1.06 and 0.21 em (Anton's own are 1.18 and
  0.33). The labels put the top of the font's ascent at their top edge, so the
  shorter ascent lifts the baseline: the descender of the y in "Binary" ends
  above the binary field instead of under it, and the raised dots stay inside
  the label.
"""
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

PRINTABLE_ASCII = list(range(0x20, 0x7F))


def subset_to_ascii(font):
    options = subset.Options()
    options.layout_features = ["*"]  # keeps the kerning
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=PRINTABLE_ASCII)
    subsetter.subset(font)


def raise_dots(font, em):
    """Moves every contour of i and j that lies wholly above half an em up by em."""
    units = round(em * font["head"].unitsPerEm)
    glyf = font["glyf"]
    cmap = font.getBestCmap()
    half = font["head"].unitsPerEm / 2
    for char in "ij":
        glyph = glyf[cmap[ord(char)]]
        coordinates, ends, _ = glyph.getCoordinates(glyf)
        start = 0
        for end in ends:
            if min(coordinates[k][1] for k in range(start, end + 1)) > half:
                for k in range(start, end + 1):
                    x, y = coordinates[k]
                    coordinates[k] = (x, y + units)
            start = end + 1
        glyph.recalcBounds(glyf)


def set_vertical_metrics(font, ascent_em, descent_em):
    upm = font["head"].unitsPerEm
    ascent = round(ascent_em * upm)
    descent = round(descent_em * upm)
    hhea = font["hhea"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent


def main(anton_source, roboto_source, out_dir):
    out = Path(out_dir)

    anton = TTFont(anton_source)
    anton.flavor = None
    subset_to_ascii(anton)
    raise_dots(anton, 0.06)
    set_vertical_metrics(anton, 1.06, 0.21)
    anton.save(out / "Anton-Caption.ttf")

    roboto = TTFont(roboto_source)
    roboto.flavor = None
    subset_to_ascii(roboto)
    roboto.save(out / "RobotoCondensed-Ascii.ttf")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: make_fonts.py ANTON_WOFF ROBOTO_CONDENSED_WOFF OUT_DIR")
    main(*sys.argv[1:])
