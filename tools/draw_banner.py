#!/usr/bin/python3
"""Draws the banner of the thank-you window; by default the 96-dpi one of the default offer
site, thanks/banners/banner_96.gif.

The picture is drawn in RGB with PIL: on the left a wizard on a card, on the right the
offer text. It is then reduced to a 256-colour palette whose entry 0 is black and whose
entry 1 is white, and only the pure white text background takes entry 1, the colour that
the GIF marks transparent. The GIF stream is written here rather than by PIL so that its
layout is fixed: header, screen descriptor, global colour table, one graphic control
extension, one image, LZW data, trailer; nothing else.

It is drawn for a screen density: at 96 dots per inch it is 398 by 254 pixels; for 120,
144 or 192 the same design is drawn larger (1.25, 1.5, 2 times), not scaled from the small
one. The offer text names the offer site's host.

Usage: tools/draw_banner.py [--site HOST] [--dpi N] [output.gif] [preview.png]
The output is the same byte for byte on every run with the same fonts and PIL.
"""

import argparse
import re
import struct
from fractions import Fraction
from pathlib import Path

from PIL import Image

from banner_text import DEFAULT_SITE, draw_text
from banner_wizard import draw_strip

WIDTH, HEIGHT = 398, 254
STRIP_WIDTH = 131
TEXT_LEFT, TEXT_RIGHT = 143, 388  # the text column, inside the white area
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
TRANSPARENT_INDEX = 1


HOST = re.compile(r"^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$")


def draw_banner(site=DEFAULT_SITE, zoom=1):
    size = (round(WIDTH * zoom), round(HEIGHT * zoom))
    picture = Image.new("RGB", size, WHITE)
    picture.paste(draw_strip(STRIP_WIDTH, HEIGHT, zoom), (0, 0))
    draw_text(picture, round(TEXT_LEFT * zoom), round(TEXT_RIGHT * zoom), size[1], site, zoom)
    return picture


# --- Palette --------------------------------------------------------------------------


def build_palette(picture):
    """Black, white, then up to 254 colours chosen by median cut from everything else."""
    pixels = picture.getdata()
    others = [p for p in pixels if p != WHITE]
    sample = Image.new("RGB", (len(others), 1))
    sample.putdata(others)
    reduced = sample.quantize(colors=254, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    flat = reduced.getpalette()[: 3 * 254]
    chosen = [tuple(flat[i : i + 3]) for i in range(0, len(flat), 3)]
    palette = [BLACK, WHITE]
    for colour in chosen:
        if colour not in palette:
            palette.append(colour)
    # Unused entries repeat black; they are never chosen because black comes first.
    while len(palette) < 256:
        palette.append(BLACK)
    return palette[:256]


def to_indices(picture, palette):
    """Maps pure white to the transparent entry and every other colour to its nearest entry."""
    candidates = [(i, c) for i, c in enumerate(palette) if i != TRANSPARENT_INDEX]
    nearest = {WHITE: TRANSPARENT_INDEX}
    indices = []
    for colour in picture.getdata():
        index = nearest.get(colour)
        if index is None:
            r, g, b = colour
            index = min(
                candidates,
                key=lambda ic: ((ic[1][0] - r) ** 2 + (ic[1][1] - g) ** 2 + (ic[1][2] - b) ** 2, ic[0]),
            )[0]
            nearest[colour] = index
        indices.append(index)
    return indices


# --- GIF stream -----------------------------------------------------------------------


class BitWriter:
    """Packs variable-width codes least significant bit first, as GIF's LZW data is."""

    def __init__(self):
        self.bytes = bytearray()
        self.value = 0
        self.count = 0

    def write(self, code, width):
        self.value |= code << self.count
        self.count += width
        while self.count >= 8:
            self.bytes.append(self.value & 0xFF)
            self.value >>= 8
            self.count -= 8

    def finish(self):
        if self.count > 0:
            self.bytes.append(self.value & 0xFF)
        return bytes(self.bytes)


def lzw_encode(indices, min_code_size=8):
    """GIF LZW: codes grow from min_code_size + 1 to 12 bits; a clear code starts over
    whenever the table is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = BitWriter()
    table, next_code, width = {}, end + 1, min_code_size + 1

    def emit(code):
        nonlocal width
        out.write(code, width)
        # The decoder adds its entry one code later than we do, so it widens its codes
        # when the entry we are about to add reaches the current width's limit.
        if next_code == (1 << width) and width < 12:
            width += 1

    out.write(clear, width)
    prefix = indices[0]
    for index in indices[1:]:
        key = (prefix, index)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        table[key] = next_code
        next_code += 1
        if next_code == 4096:
            out.write(clear, width)
            table, next_code, width = {}, end + 1, min_code_size + 1
        prefix = index
    emit(prefix)
    out.write(end, width)
    return out.finish()


def sub_blocks(data):
    blocks = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start : start + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def gif_bytes(indices, palette, size):
    width, height = size
    stream = bytearray(b"GIF89a")
    # Global colour table present, 8 bits of colour resolution, unsorted, 256 entries.
    stream += struct.pack("<HHBBB", width, height, 0xF7, TRANSPARENT_INDEX, 0)
    stream += b"".join(bytes(c) for c in palette)
    # Graphic control: disposal 0, no user input, transparent colour given; no delay.
    stream += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x01, 0, TRANSPARENT_INDEX, 0)
    # One image over the whole screen, not interlaced, no local colour table.
    stream += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    stream.append(8)
    stream += sub_blocks(lzw_encode(indices, 8))
    stream.append(0x3B)
    return bytes(stream)


def check_round_trip(path, indices, palette, size):
    """Reads the written file back with PIL: a fault in the encoder shows up here at once."""
    with Image.open(path) as back:
        if back.size != size or list(back.getdata()) != indices:
            raise SystemExit(f"{path}: the written GIF does not decode to the drawn picture")
        flat = back.getpalette()[: 3 * 256]
        if [tuple(flat[i : i + 3]) for i in range(0, 768, 3)] != palette:
            raise SystemExit(f"{path}: the written GIF's colour table differs")


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description="Draws the thank-you window's banner.")
    parser.add_argument("--site", default=DEFAULT_SITE, help="the offer site's host name")
    parser.add_argument("--dpi", type=int, default=96, choices=(96, 120, 144, 192))
    parser.add_argument("output", nargs="?", type=Path,
                        default=root / "thanks" / "banners" / "banner_96.gif")
    parser.add_argument("preview", nargs="?", type=Path)
    args = parser.parse_args()
    if not HOST.match(args.site):
        raise SystemExit(f"--site must be a host name, not {args.site!r}")
    # A whole zoom stays an integer: the 96-dpi drawing is exactly the one it always was.
    zoom = Fraction(args.dpi, 96)
    zoom = int(zoom) if zoom.denominator == 1 else float(zoom)
    picture = draw_banner(args.site, zoom)
    palette = build_palette(picture)
    indices = to_indices(picture, palette)
    args.output.write_bytes(gif_bytes(indices, palette, picture.size))
    check_round_trip(args.output, indices, palette, picture.size)
    print(f"wrote {args.output}")
    if args.preview:
        picture.save(args.preview)


if __name__ == "__main__":
    main()
