#!/usr/bin/python3
"""Writes the windows' own face: DejaVu Sans Condensed cut down to the Latin letters.

The programs carry it for systems that have neither their design face nor a face that
Windows itself uses for dialogs (a Wine without Windows' fonts). Hinting stays: it keeps the
drawn text as wide as it measures at small sizes.

    tools/subset_font.py [SOURCE.ttf] OUTPUT.ttf
"""
import sys

from fontTools import subset

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"  # fonts-dejavu-extra
# Basic Latin, Latin-1 and Latin Extended-A (the Central European letters), the dashes,
# quotes, ellipsis and euro sign of the Windows code pages.
UNICODES = "U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201E,U+2026,U+20AC"


def main(argv):
    source, output = (argv[1], argv[2]) if len(argv) == 3 else (SOURCE, argv[1])
    options = subset.Options()
    options.hinting = True
    options.drop_tables += ["FFTM"]
    # The names a face needs (0-6), and its licence (13) with the licence's address (14):
    # the Bitstream Vera licence asks that its notice stay in every copy of the face.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    # The same bytes on every run: no time stamps of today.
    options.recalc_timestamp = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)
    subset.save_font(font, output, options)


if __name__ == "__main__":
    main(sys.argv)
