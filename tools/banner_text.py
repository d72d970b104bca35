"""The offer text of the banner: paragraphs of plain and bold runs, wrapped into a column."""

from PIL import Image, ImageChops, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/liberation2"
FONT_SIZE = 12
LINE_HEIGHT = 16
PARAGRAPH_GAP = 9
INK = (0, 0, 0)

DEFAULT_SITE = "www.example.com"


def paragraphs(site):
    """Each paragraph is a list of (text, bold) runs; the portal's address is the site's."""
    return [
    [("Thank you", True), (" for downloading Starfall Software!", False)],
    [
        (
            "As a special bonus, we would like to update your browser's start page to "
            f"the Starfall Portal at {site}, for quick access to games, music, "
            "movies, software, sports, news, free stuff and more!",
            False,
        )
    ],
    [
        (
            "If you are under 18 years of age, please have your parents read this bonus "
            "screen.",
            False,
        )
    ],
    [
        (
            "Click I ACCEPT below to update your start page, or click Decline to keep it "
            "as it is.",
            False,
        )
    ],
    [("Thank you", True), (" for downloading!", False)],
    ]


def load_fonts(size):
    return {
        False: ImageFont.truetype(f"{FONT_DIR}/LiberationSans-Regular.ttf", size),
        True: ImageFont.truetype(f"{FONT_DIR}/LiberationSans-Bold.ttf", size),
    }


def wrap(paragraph, fonts, width):
    """Greedy line breaking; returns lines as lists of (text, bold) runs."""
    words = []
    for text, bold in paragraph:
        # A run may start or end inside a word ("Thank you" + " for"); keep the joins.
        pieces = text.split(" ")
        for k, piece in enumerate(pieces):
            if k > 0:
                words.append(None)  # a break opportunity
            if piece:
                words.append((piece, bold))
    # Glue pieces between break opportunities into words of one or more runs.
    glued, current = [], []
    for item in words + [None]:
        if item is None:
            if current:
                glued.append(current)
            current = []
        else:
            current.append(item)

    def measure(runs):
        return sum(fonts[bold].getlength(text) for text, bold in runs)

    lines, line = [], []
    for word in glued:
        trial = line + ([(" ", word[0][1])] if line else []) + word
        if line and measure(trial) > width:
            lines.append(line)
            line = list(word)
        else:
            line = trial
    if line:
        lines.append(line)
    return [merge_runs(l) for l in lines]


def merge_runs(runs):
    merged = []
    for text, bold in runs:
        if merged and merged[-1][1] == bold:
            merged[-1] = (merged[-1][0] + text, bold)
        else:
            merged.append((text, bold))
    return merged


def draw_text(picture, left, right, height, site=DEFAULT_SITE, zoom=1):
    """Draws the paragraphs in the column [left, right), its ink centred vertically; sizes
    and spacing grow with the zoom."""
    fonts = load_fonts(round(FONT_SIZE * zoom))
    line_height = round(LINE_HEIGHT * zoom)
    paragraph_gap = round(PARAGRAPH_GAP * zoom)
    laid_out = [wrap(p, fonts, right - left) for p in paragraphs(site)]
    column = Image.new("RGB", (right - left, height * 2), picture.getpixel((left, 0)))
    draw = ImageDraw.Draw(column)
    y = 0
    for lines in laid_out:
        for line in lines:
            x = 0.0
            for text, bold in line:
                draw.text((round(x), y), text, font=fonts[bold], fill=INK)
                x += fonts[bold].getlength(text)
            y += line_height
        y += paragraph_gap
    background = Image.new("RGB", column.size, column.getpixel((0, 0)))
    top, bottom = ImageChops.difference(column, background).getbbox()[1::2]
    ink = column.crop((0, top, column.width, bottom))
    if ink.height > height:
        raise SystemExit("the offer text does not fit the banner (a host name that long?)")
    picture.paste(ink, (left, (height - ink.height) // 2))
