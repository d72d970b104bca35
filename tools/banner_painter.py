"""A small painter for cartoon shapes: masks drawn four times oversize, filled with flat
colours, outlined by growing the mask, and shrunk at the end for smooth edges. Shapes are
given in design pixels; a zoom draws the same design larger (1.25 for a 120-dpi screen)."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SCALE = 4  # oversampling per pixel side


def bezier(p0, p1, p2, p3, steps=24):
    """Points along a cubic curve, p0 included, p3 left out (the next piece starts there)."""
    points = []
    for k in range(steps):
        t = k / steps
        u = 1 - t
        points.append(
            (
                u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0],
                u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1],
            )
        )
    return points


def star_points(cx, cy, outer, inner, points=5, turn=0.0):
    corners = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn - 90.0 + k * 180.0 / points)
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return corners


class Painter:
    def __init__(self, width, height, background, zoom=1):
        # k: mask pixels per design pixel. At zoom 1 it is the integer SCALE, so the 96-dpi
        # drawing stays what it always was.
        self.k = SCALE * zoom
        self.out = (round(width * zoom), round(height * zoom))
        self.size = (self.out[0] * SCALE, self.out[1] * SCALE)
        self.image = Image.new("RGB", self.size, background)

    # --- masks, in picture pixels ---

    def blank(self):
        return Image.new("L", self.size, 0)

    def polygon(self, points):
        mask = self.blank()
        ImageDraw.Draw(mask).polygon([(x * self.k, y * self.k) for x, y in points], fill=255)
        return mask

    def ellipse(self, cx, cy, rx, ry):
        mask = self.blank()
        box = [(cx - rx) * self.k, (cy - ry) * self.k, (cx + rx) * self.k, (cy + ry) * self.k]
        ImageDraw.Draw(mask).ellipse(box, fill=255)
        return mask

    def rounded(self, x0, y0, x1, y1, radius):
        mask = self.blank()
        box = [x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1]
        ImageDraw.Draw(mask).rounded_rectangle(box, radius * self.k, fill=255)
        return mask

    def line(self, points, width):
        mask = self.blank()
        ImageDraw.Draw(mask).line(
            [(x * self.k, y * self.k) for x, y in points], fill=255, width=round(width * self.k), joint="curve"
        )
        return mask

    def crescent(self, cx, cy, r, turn=0.0):
        """A moon: a disc with a smaller, shifted disc taken away."""
        a = math.radians(turn)
        bite = self.ellipse(cx + 0.45 * r * math.cos(a), cy + 0.45 * r * math.sin(a), 0.8 * r, 0.8 * r)
        return ImageChops.subtract(self.ellipse(cx, cy, r, r), bite)

    @staticmethod
    def both(a, b):
        return ImageChops.multiply(a, b)

    @staticmethod
    def either(a, b):
        return ImageChops.lighter(a, b)

    def grown(self, mask, width):
        """The mask grown by width pixels on every side (computed on its bounding box only)."""
        box = mask.getbbox()
        if box is None:
            return mask
        pad = math.ceil(width * self.k) + 1
        x0, y0 = max(box[0] - pad, 0), max(box[1] - pad, 0)
        x1, y1 = min(box[2] + pad, mask.width), min(box[3] + pad, mask.height)
        part = mask.crop((x0, y0, x1, y1)).filter(ImageFilter.MaxFilter(2 * round(width * self.k) + 1))
        out = Image.new("L", mask.size, 0)
        out.paste(part, (x0, y0))
        return out

    # --- painting ---

    def fill(self, mask, colour, clip=None):
        if clip is not None:
            mask = self.both(mask, clip)
        self.image.paste(colour, (0, 0), mask)

    def part(self, mask, colour, outline, width=1.0):
        """A shape in a flat colour with an outline of its own around it."""
        self.fill(self.grown(mask, width), outline)
        self.fill(mask, colour)

    def result(self):
        return self.image.resize(self.out, Image.BOX)
