#!/usr/bin/python3
"""Draws the two application icons and writes them as .ico files.

Each icon is one 32 x 32 picture in the 16 colours of the classic Windows palette
(4 bits per pixel, a 16-entry palette, the colour bitmap and the 1-bit AND mask that
marks the transparent background). The shapes are described in a small geometry
vocabulary and sampled 4 x 4 times per pixel; a pixel takes the colour that covers
most of it, so diagonal edges come out clean without blending colours that the
palette does not have.

Usage: tools/draw_icons.py [repository root]    (default: the folder above tools/)
The output is the same byte for byte on every run.
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 32
SAMPLES = 4  # per pixel side

# The classic 16-colour palette, in the order Windows uses for 4-bit icons.
PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 grey
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]
BLACK, MAROON, OLIVE, SILVER, GREY, RED, YELLOW, WHITE = 0, 1, 3, 7, 8, 9, 11, 15
TRANSPARENT = None


# --- Shapes: each is a predicate on a point (x, y) in pixel units -----------------------


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rotated(shape, cx, cy, degrees):
    """The shape turned about (cx, cy); shapes are written in unturned coordinates."""
    c = math.cos(math.radians(degrees))
    s = math.sin(math.radians(degrees))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * c + dy * s, cy - dx * s + dy * c)

    return inside


# --- Rendering ----------------------------------------------------------------------------


def render(layers):
    """layers: (shape, colour index) pairs, later ones on top. Returns rows of indices or None."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            votes = {}
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = TRANSPARENT
                    for shape, index in layers:
                        if shape(x, y):
                            colour = index
                    votes[colour] = votes.get(colour, 0) + 1
            # Most coverage wins; a tie with the background goes to the shape.
            best = max(votes.items(), key=lambda kv: (kv[1], kv[0] is not TRANSPARENT))
            row.append(best[0])
        pixels.append(row)
    return pixels


def outline(pixels, colour, keep=()):
    """Gives every opaque pixel that touches the background the outline colour."""
    out = [row[:] for row in pixels]
    for y in range(SIZE):
        for x in range(SIZE):
            if pixels[y][x] is TRANSPARENT or pixels[y][x] in keep:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < SIZE and 0 <= ny < SIZE) or pixels[ny][nx] is TRANSPARENT:
                    out[y][x] = colour
                    break
    return out


# --- The pictures ---------------------------------------------------------------------


def chip_icon():
    """A black chip in a dual in-line package with yellow pins, turned 45 degrees."""
    cx, cy = 16.0, 16.0
    length, width = 24.0, 10.0  # body, along and across
    pin_out, pin_w, pins = 4.5, 2.6, 5
    body_x0, body_x1 = cx - length / 2, cx + length / 2
    body_y0, body_y1 = cy - width / 2, cy + width / 2
    pitch = length / pins
    body = rect(body_x0, body_y0, body_x1, body_y1)
    layers = []
    for k in range(pins):
        px = body_x0 + pitch * (k + 0.5) - pin_w / 2
        # Each pin: a bright face and a shaded far edge, above and below the body.
        layers.append((rect(px, body_y0 - pin_out, px + pin_w, body_y0), YELLOW))
        layers.append((rect(px, body_y1, px + pin_w, body_y1 + pin_out), YELLOW))
        layers.append((rect(px + pin_w - 1.0, body_y1, px + pin_w, body_y1 + pin_out), OLIVE))
        layers.append((rect(px + pin_w - 1.0, body_y0 - pin_out, px + pin_w, body_y0), OLIVE))
    layers.append((body, BLACK))
    # A lit top edge gives the moulded body some depth.
    layers.append((rect(body_x0 + 0.5, body_y0, body_x1 - 0.5, body_y0 + 1.2), GREY))
    # The orientation notch at pin 1's end (cut into the body) and the pin-1 dot.
    notch = ellipse(body_x0, cy, 2.6, 2.6)
    layers.append((lambda x, y: body(x, y) and notch(x, y), GREY))
    layers.append((ellipse(body_x0 + 4.8, body_y1 - 2.8, 1.3, 1.3), SILVER))
    turned = [(rotated(shape, cx, cy, -45.0), colour) for shape, colour in layers]
    return render(turned)


def gift_icon():
    """A red gift box tied with a yellow ribbon and bow, with a sparkle beside it."""
    layers = [
        # Box and lid; the right-hand faces are in shade.
        (rect(4, 17, 24, 31), RED),
        (rect(18, 17, 24, 31), MAROON),
        (rect(2, 12, 26, 18), RED),
        (rect(20, 12, 26, 18), MAROON),
        # Ribbon down the middle, over the lid and the box.
        (rect(12, 12, 16, 31), YELLOW),
        (rect(15, 12, 16, 31), OLIVE),
        # The bow: two loops leaning out from the knot, each with its hole.
        (rotated(ellipse(8.5, 8.0, 5.0, 3.0), 8.5, 8.0, -25.0), YELLOW),
        (rotated(ellipse(19.5, 8.0, 5.0, 3.0), 19.5, 8.0, 25.0), YELLOW),
        (rotated(ellipse(8.5, 8.0, 2.4, 1.1), 8.5, 8.0, -25.0), OLIVE),
        (rotated(ellipse(19.5, 8.0, 2.4, 1.1), 19.5, 8.0, 25.0), OLIVE),
        (rect(11.5, 8.5, 16.5, 12.5), YELLOW),
        (rect(15, 8.5, 16.5, 12.5), OLIVE),
    ]
    box = outline(render(layers), BLACK)
    # The lid's lower edge, so lid and box read as two parts.
    for x in range(3, 25):
        if box[17][x] is not TRANSPARENT and x not in (12, 13, 14, 15):
            box[17][x] = BLACK
    # A four-pointed sparkle at the top right, drawn pixel by pixel: white heart, yellow rays.
    sx, sy = 27, 4
    for d in range(1, 4):
        for x, y in ((sx + d, sy), (sx - d, sy), (sx, sy + d), (sx, sy - d)):
            box[y][x] = WHITE if d == 1 else YELLOW
    box[sy][sx] = WHITE
    return box


# --- The .ico file --------------------------------------------------------------------


def ico_bytes(pixels):
    """One 32 x 32, 4-bit image: BITMAPINFOHEADER, palette, colour bitmap, AND mask."""
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bitmaps are stored bottom row first
        nibbles = [BLACK if p is TRANSPARENT else p for p in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is TRANSPARENT else 0)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))  # 4 bytes: already a 32-bit row
    xor_data, and_data = b"".join(xor_rows), b"".join(and_rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    header = struct.pack(
        "<IiiHHIIiiII",
        40,  # header size
        SIZE,
        SIZE * 2,  # the height counts the colour bitmap and the mask
        1,  # planes
        4,  # bits per pixel
        0,  # BI_RGB
        len(xor_data) + len(and_data),
        0,
        0,
        16,  # colours used
        0,
    )
    image = header + palette + xor_data + and_data
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    for path, pixels in (
        (root / "qrestore" / "qrestore.ico", chip_icon()),
        (root / "thanks" / "thanks.ico", gift_icon()),
    ):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(ico_bytes(pixels))
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
