"""The banner's left strip: a cartoon wizard on a cream card over a turquoise ground."""

from banner_painter import Painter, bezier, star_points

TURQUOISE = (38, 184, 178)
TURQUOISE_DARK = (22, 136, 134)
CARD = (255, 247, 222)
CARD_EDGE = (214, 190, 140)
CARD_DECOR = (244, 216, 140)
GROUND = (236, 220, 178)
OUTLINE = (30, 34, 74)
BLUE = (56, 98, 206)
BLUE_SHADE = (36, 64, 152)
BLUE_LIGHT = (98, 142, 232)
BLUE_INSIDE = (24, 40, 104)
GOLD = (255, 210, 46)
GOLD_SHADE = (222, 158, 24)
SPARK = (255, 244, 150)
SKIN = (252, 214, 182)
SKIN_SHADE = (232, 174, 146)
NOSE = (240, 152, 134)
CHEEK = (248, 182, 168)
BEARD = (248, 248, 243)  # kept off pure white: pure white is the text background only
BEARD_SHADE = (204, 212, 228)
WAND = (112, 66, 34)
SHOE = (128, 56, 48)
EYE = (34, 30, 48)

CX = 66  # the wizard's middle


def draw_strip(width, height, zoom=1):
    p = Painter(width, height, TURQUOISE, zoom)
    draw_card(p, width, height)
    draw_feet_and_robe(p)
    draw_arms(p)
    draw_head(p)
    draw_hat(p)
    draw_sparkle(p)
    return p.result()


def draw_card(p, width, height):
    x0, y0, x1, y1 = 8, 8, width - 8, height - 8
    p.fill(p.rounded(x0 + 2, y0 + 3, x1 + 2, y1 + 3, 9), TURQUOISE_DARK)
    p.part(p.rounded(x0, y0, x1, y1, 9), CARD, CARD_EDGE)
    # A quiet night sky on the card behind the wizard.
    p.fill(p.crescent(25, 30, 8, turn=-30), CARD_DECOR)
    for x, y, r in ((24, 120, 3.0), (104, 110, 3.5), (20, 178, 2.5), (110, 196, 3.0), (40, 48, 2.0)):
        p.fill(p.polygon(star_points(x, y, r, r * 0.45)), CARD_DECOR)
    p.fill(p.ellipse(CX, 229, 46, 5.5), GROUND)


def draw_feet_and_robe(p):
    for side in (-1, 1):
        toe = (CX + side * 29, 217)
        shoe = [(CX + side * 3, 218), (CX + side * 3, 228)]
        shoe += bezier((CX + side * 10, 229.5), (CX + side * 20, 230), (CX + side * 27, 226), toe)
        shoe += bezier(toe, (CX + side * 27, 221), (CX + side * 22, 221), (CX + side * 14, 219))
        p.part(p.polygon(shoe), SHOE, OUTLINE)

    left = bezier((CX - 9, 110), (CX - 16, 112), (CX - 19, 118), (CX - 22, 140))
    left += bezier((CX - 22, 140), (CX - 26, 168), (CX - 32, 196), (CX - 35, 219))
    hem = bezier((CX - 35, 219), (CX - 20, 224), (CX + 20, 224), (CX + 35, 219))
    right = bezier((CX + 35, 219), (CX + 32, 196), (CX + 26, 168), (CX + 22, 140))
    right += bezier((CX + 22, 140), (CX + 19, 118), (CX + 16, 112), (CX + 9, 110))
    robe = p.polygon(left + hem + right)
    p.part(robe, BLUE, OUTLINE)
    # Light from the upper left: a lit left flank, a shaded right one.
    p.fill(p.polygon([(CX - 40, 120), (CX - 14, 120), (CX - 24, 226), (CX - 40, 226)]), BLUE_LIGHT, robe)
    shade = bezier((CX + 10, 110), (CX + 12, 150), (CX + 14, 190), (CX + 16, 230))
    shade += [(CX + 40, 230), (CX + 40, 110)]
    p.fill(p.polygon(shade), BLUE_SHADE, robe)
    # Folds falling to the hem.
    for x_top, x_bottom in ((-6, -14), (7, 12)):
        fold = bezier((CX + x_top, 180), (CX + x_top, 200), (CX + x_bottom, 212), (CX + x_bottom, 226))
        p.fill(p.line(fold, 1.0), BLUE_SHADE if x_top < 0 else BLUE_INSIDE, robe)
    stars = [(CX - 14, 150, 4.0), (CX + 18, 168, 3.5), (CX - 6, 206, 4.0), (CX + 17, 210, 3.0)]
    stars.append((CX - 24, 196, 3.0))
    moons = [(CX + 14, 132, 4.5, 200), (CX - 17, 176, 4.0, 20), (CX + 6, 192, 3.5, 200)]
    decorate(p, robe, stars, moons)


def decorate(p, clip, stars, moons):
    """Yellow stars and moons printed on the cloth, cut to the garment's shape."""
    for x, y, r in stars:
        star = p.polygon(star_points(x, y, r, r * 0.45, turn=(x * 7) % 30))
        p.fill(p.grown(star, 0.5), GOLD_SHADE, clip)
        p.fill(star, GOLD, clip)
    for x, y, r, turn in moons:
        moon = p.crescent(x, y, r, turn)
        p.fill(p.grown(moon, 0.5), GOLD_SHADE, clip)
        p.fill(moon, GOLD, clip)


def draw_arms(p):
    # Wide sleeves raised in a V, narrow at the elbow and flared at a gold-trimmed cuff;
    # each hand comes out of its sleeve.
    for side in (-1, 1):
        def at(x, y):
            return (CX + side * x, y)

        top, armpit = at(10, 111), at(20, 134)
        cuff_top, cuff_bottom = at(26.5, 74.5), at(41.5, 81.5)
        sleeve = bezier(top, at(14, 100), at(20, 88), cuff_top)
        sleeve += bezier(cuff_top, at(30, 70), at(40, 74), cuff_bottom)
        sleeve += bezier(cuff_bottom, at(34, 92), at(28, 104), armpit)
        sleeve += [at(16, 124)]
        hand_x, hand_y = CX + side * 37, 69
        # The hand first, so the cuff overlaps the wrist.
        if side < 0:
            palm = p.ellipse(hand_x, hand_y, 4.6, 5.6)
            thumb = p.ellipse(hand_x + 4.4, hand_y + 2, 1.9, 2.8)
            p.part(p.either(palm, thumb), SKIN, OUTLINE)
            for dx in (-1.6, 1.2):
                finger = p.line([(hand_x + dx, hand_y - 4.5), (hand_x + dx, hand_y - 1)], 0.7)
                p.fill(finger, SKIN_SHADE, palm)
        else:
            draw_wand(p)
            hand = p.ellipse(hand_x, hand_y, 5.0, 5.0)
            p.part(hand, SKIN, OUTLINE)
            for dy in (-2, 1):
                finger = p.line([(hand_x - 4, hand_y + dy), (hand_x + 1, hand_y + dy - 0.5)], 0.7)
                p.fill(finger, SKIN_SHADE, hand)
        mask = p.polygon(sleeve)
        p.part(mask, BLUE, OUTLINE)
        lit = BLUE_LIGHT if side < 0 else BLUE_SHADE
        p.fill(p.polygon([at(10, 111), at(20, 88), at(27, 76), at(24, 90), at(16, 118)]), lit, mask)
        trim = p.line([at(26, 79), at(41, 86)], 2.2)
        p.fill(trim, GOLD, mask)
        decorate(p, mask, [(CX + side * 24, 100, 2.6)], [])


def draw_wand(p):
    start, tip = (CX + 33, 79), (CX + 45, 34)
    stick = p.line([start, tip], 3.0)
    p.part(stick, WAND, OUTLINE)
    p.fill(p.line([(CX + 42.8, 42), tip], 3.0), SPARK, stick)


def draw_sparkle(p):
    cx, cy = CX + 45, 27
    # Dots streaming from the wand's tip, then a four-pointed flash with small stars.
    for x, y, r in ((CX + 34, 20, 1.2), (CX + 30, 30, 0.9), (CX + 52, 42, 1.1), (CX + 24, 16, 0.8)):
        p.part(p.ellipse(x, y, r, r), SPARK, GOLD_SHADE, 0.5)
    flash = p.polygon(star_points(cx, cy, 10, 2.4, points=4))
    p.part(flash, GOLD, GOLD_SHADE, 0.6)
    p.fill(p.polygon(star_points(cx, cy, 5.5, 1.5, points=4, turn=45)), SPARK)
    p.fill(p.ellipse(cx, cy, 2.0, 2.0), (255, 253, 235))
    for x, y, r in ((CX + 36, 12, 3.5), (CX + 51, 48, 3.0), (CX + 22, 26, 3.0)):
        small = p.polygon(star_points(x, y, r, r * 0.3, points=4))
        p.part(small, GOLD, GOLD_SHADE, 0.5)


def draw_head(p):
    face = p.ellipse(CX, 96, 11, 12)
    p.part(face, SKIN, OUTLINE)
    p.fill(p.ellipse(CX + 10, 99, 5, 11), SKIN_SHADE, face)
    for side in (-1, 1):
        p.fill(p.ellipse(CX + side * 7, 99.5, 2.6, 2.0), CHEEK, face)
    # Hair puffing out under the brim on both sides.
    for side in (-1, 1):
        puffs = p.blank()
        for dx, dy, r in ((12.5, 88, 3.5), (14, 94, 4.0), (13.5, 101, 4.0)):
            puffs = p.either(puffs, p.ellipse(CX + side * dx, dy, r, r))
        p.part(puffs, BEARD, OUTLINE)
    # The long beard, waving down to a point over the robe.
    left = bezier((CX - 13, 101), (CX - 18, 118), (CX - 17, 140), (CX - 11, 160))
    left += bezier((CX - 11, 160), (CX - 7, 170), (CX - 4, 178), (CX + 1, 188))
    right = bezier((CX + 1, 188), (CX + 5, 176), (CX + 8, 168), (CX + 12, 158))
    right += bezier((CX + 12, 158), (CX + 18, 138), (CX + 19, 118), (CX + 13, 101))
    top = bezier((CX + 13, 101), (CX + 6, 108), (CX - 6, 108), (CX - 13, 101))
    beard = p.polygon(left + right + top)
    p.part(beard, BEARD, OUTLINE)
    shade = bezier((CX + 5, 108), (CX + 10, 140), (CX + 7, 165), (CX + 1, 188))
    p.fill(p.polygon(shade + [(CX + 20, 190), (CX + 20, 100)]), BEARD_SHADE, beard)
    for x_top, bend, x_end, y_end in ((-6, -10, -4, 150), (2, 4, 0, 172), (-1, -4, -3, 136)):
        strand = bezier((CX + x_top, 116), (CX + bend, 128), (CX + bend, 140), (CX + x_end, y_end))
        p.fill(p.line(strand, 0.9), BEARD_SHADE, beard)
    # Moustache, nose, eyes and bushy brows.
    for side in (-1, 1):
        tache = bezier((CX, 102), (CX + side * 4, 100), (CX + side * 9, 102), (CX + side * 11, 109))
        tache += bezier((CX + side * 11, 109), (CX + side * 7, 107), (CX + side * 3, 107), (CX, 106))
        p.part(p.polygon(tache), BEARD, OUTLINE, 0.8)
    nose = p.ellipse(CX, 99.5, 3.4, 3.0)
    p.part(nose, NOSE, OUTLINE, 0.8)
    p.fill(p.ellipse(CX - 1.2, 98.5, 1.0, 0.8), (255, 214, 200))
    for side in (-1, 1):
        p.fill(p.ellipse(CX + side * 4.5, 94.5, 1.6, 2.1), EYE)
        p.fill(p.ellipse(CX + side * 4.5 - 0.5, 93.6, 0.6, 0.6), (255, 255, 250))
        # Brows without an outline, so the eyes below them stay clear.
        brow = p.either(p.ellipse(CX + side * 4, 90, 3.0, 1.3), p.ellipse(CX + side * 6.8, 90.8, 1.8, 1.2))
        p.fill(p.grown(brow, 0.4), BEARD_SHADE)
        p.fill(brow, BEARD)


def draw_hat(p):
    left = bezier((CX - 17, 82), (CX - 10, 58), (CX - 4, 36), (CX + 16, 20))
    tip = bezier((CX + 16, 20), (CX + 20, 18), (CX + 23, 22), (CX + 20, 24))
    right = bezier((CX + 20, 24), (CX + 8, 34), (CX + 10, 58), (CX + 17, 82))
    cone = p.polygon(left + tip + right)
    p.part(cone, BLUE, OUTLINE)
    shade = bezier((CX + 4, 82), (CX + 2, 60), (CX + 4, 40), (CX + 18, 22))
    p.fill(p.polygon(shade + [(CX + 30, 20), (CX + 30, 90)]), BLUE_SHADE, cone)
    p.fill(p.polygon([(CX - 20, 88), (CX - 12, 88), (CX - 2, 44), (CX - 6, 44)]), BLUE_LIGHT, cone)
    band = p.polygon([(CX - 20, 71), (CX + 20, 71), (CX + 20, 78), (CX - 20, 78)])
    p.fill(band, GOLD, cone)
    band_shade = p.polygon([(CX + 5, 71), (CX + 20, 71), (CX + 20, 78), (CX + 5, 78)])
    p.fill(band_shade, GOLD_SHADE, p.both(cone, band))
    stars = [(CX - 3, 60, 4.0), (CX + 5, 44, 3.0)]
    decorate(p, cone, stars, [(CX - 6, 50, 3.0, 160), (CX + 8, 62, 3.0, 200)])
    brim = p.ellipse(CX, 82, 25, 5.5)
    p.part(brim, BLUE, OUTLINE)
    p.fill(p.ellipse(CX + 2, 84, 24, 3.5), BLUE_SHADE, brim)
