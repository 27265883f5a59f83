#!/usr/bin/env python3
"""Writes the card sets: the board cards, the hole cards and the small cards; and the suit
pictures that stand for cards in lines of text.

    python3 resources/images/sources/cards/make_cards.py

The generated SVGs are committed; the build reads them and never runs this script.
Every card is a top-level group whose first child is the card's white rectangle, so
that the element's bounds are exactly the card and the table can draw a card by its id
("Ah", "Td", "Ad4", "Back_dark"). Ranks and suits are paths, not text, because the fonts
differ from one machine to the next.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

RANKS = "23456789TJQKA"
SUITS = "hdcs"

# Two-colour deck: hearts and diamonds red, spades and clubs black. The four-colour variants
# ("...4") only exist for diamonds (blue) and clubs (green); hearts and spades keep their colour.
RED = "#d3243a"
BLACK = "#1e2228"
BLUE = "#1d63c9"
GREEN = "#17894a"
SUIT_COLOR = {"h": RED, "d": RED, "c": BLACK, "s": BLACK}
FOUR_COLOR = {"d": BLUE, "c": GREEN}

CARD_WHITE = "#ffffff"
CARD_EDGE = "#c3c8cf"

# Rank glyphs as stroke centre lines in a box 14 high (y 0 at the top); the second value is the
# centre-line width. Drawn with round caps and joins, they read like a bold rounded sans serif.
RANK_GLYPHS = {
    "2": (9.0, "M0.5,3.4C0.9,1.3 2.6,0 4.6,0C7,0 8.7,1.6 8.7,3.9C8.7,5.6 7.9,6.8 6.4,8.2L0.2,14H9"),
    "3": (9.0, "M0.5,1.8C1.3,0.6 2.8,0 4.4,0C6.9,0 8.4,1.5 8.4,3.6C8.4,5.7 6.8,6.9 4.2,6.9H3.4"
               "M4.2,6.9C7.2,6.9 9,8.4 9,10.5C9,12.7 7.1,14 4.5,14C2.6,14 1,13.3 0,12.1"),
    "4": (9.0, "M6.7,14V0L0,9.7H9"),
    "5": (9.0, "M8.4,0H1.3L0.7,6.3C1.7,5.5 3,5.1 4.4,5.1C7.1,5.1 9,7 9,9.6C9,12.3 7,14 4.4,14"
               "C2.5,14 1,13.3 0,12.1"),
    "6": (9.0, "M7.9,1.2C7.1,0.4 6,0 4.8,0C1.9,0 0,2.8 0,7.6C0,11.8 1.8,14 4.5,14C7.1,14 9,12.2 9,9.6"
               "C9,7 7.2,5.3 4.6,5.3C2.6,5.3 0.9,6.4 0.1,8.2"),
    "7": (9.0, "M0,0H9L3.2,14"),
    "8": (9.0, "M4.5,6.6C2.3,6.6 0.8,5.3 0.8,3.3C0.8,1.3 2.4,0 4.5,0C6.6,0 8.2,1.3 8.2,3.3"
               "C8.2,5.3 6.7,6.6 4.5,6.6C1.9,6.6 0,8.1 0,10.3C0,12.6 1.9,14 4.5,14C7.1,14 9,12.6 9,10.3"
               "C9,8.1 7.1,6.6 4.5,6.6Z"),
    "9": (9.0, "M1.1,12.8C1.9,13.6 3,14 4.2,14C7.1,14 9,11.2 9,6.4C9,2.2 7.2,0 4.5,0C1.9,0 0,1.8 0,4.4"
               "C0,7 1.8,8.7 4.4,8.7C6.4,8.7 8.1,7.6 8.9,5.8"),
    # A ten is drawn "10", narrower digits so that it keeps about the width of the others.
    "T": (11.4, "M0,2.6L2.1,0.4V14M8.6,0C6.9,0 5.8,2.6 5.8,7C5.8,11.4 6.9,14 8.6,14C10.3,14 11.4,11.4 11.4,7"
                "C11.4,2.6 10.3,0 8.6,0Z"),
    "J": (8.0, "M8,0V9.6C8,12.4 6.5,14 4,14C1.8,14 0.4,12.8 0,10.8"),
    "Q": (9.6, "M4.8,0C7.5,0 9.6,2.8 9.6,7C9.6,11.2 7.5,14 4.8,14C2.1,14 0,11.2 0,7C0,2.8 2.1,0 4.8,0Z"
               "M6,10.4L9.6,14.6"),
    "K": (9.0, "M0.4,0V14M8.8,0L0.4,9M3.7,5.5L9,14"),
    "A": (10.0, "M0,14L5,0L10,14M1.9,9.3H8.1"),
}
GLYPH_HEIGHT = 14.0

# Suits as filled shapes in a 10 x 10 box.
SUIT_SHAPES = {
    "h": ['<path d="M5,9.8C3.4,8.3 0,6 0,3.1C0,1.3 1.3,0 3,0C4,0 4.6,0.5 5,1.3'
          'C5.4,0.5 6,0 7,0C8.7,0 10,1.3 10,3.1C10,6 6.6,8.3 5,9.8Z"/>'],
    "d": ['<path d="M5,0Q6.9,2.7 8.8,5Q6.9,7.3 5,10Q3.1,7.3 1.2,5Q3.1,2.7 5,0Z"/>'],
    "c": ['<circle cx="5" cy="2.75" r="2.75"/>',
          '<circle cx="2.6" cy="6.35" r="2.6"/>',
          '<circle cx="7.4" cy="6.35" r="2.6"/>',
          '<path d="M5,5C5,7.7 5.8,9.2 7.1,10H2.9C4.2,9.2 5,7.7 5,5Z"/>'],
    "s": ['<path d="M5,0C6.6,2 10,3.9 10,6.6C10,8.2 8.8,9.3 7.4,9.3C6.5,9.3 5.8,8.9 5.4,8.2'
          'C5.5,9.1 6,9.6 7,10H3C4,9.6 4.5,9.1 4.6,8.2C4.2,8.9 3.5,9.3 2.6,9.3'
          'C1.2,9.3 0,8.2 0,6.6C0,3.9 3.4,2 5,0Z"/>'],
}
SUIT_HEIGHT = {"h": 9.8, "d": 10.0, "c": 10.0, "s": 10.0}

BACKS = {
    # Back_dark sits on the deep green felt, Back_light on the lighter blue-green one.
    "Back_dark": "#a1233a",
    "Back_light": "#2c66b0",
}


def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def rank_glyph(rank, cx, top, height, stroke, color):
    """A rank centred on cx, its top (stroke included) at top, height tall (stroke included)."""
    width, d = RANK_GLYPHS[rank]
    s = height / (GLYPH_HEIGHT + stroke)
    x = cx - s * width / 2
    y = top + s * stroke / 2
    return (f'<path transform="translate({num(x)} {num(y)}) scale({s:.4f})" d="{d}" fill="none" '
            f'stroke="{color}" stroke-width="{stroke}" stroke-linecap="round" stroke-linejoin="round"/>')


def suit_symbol(suit, cx, top, width, color):
    """A suit centred on cx, its top at top, width wide (the box is square)."""
    s = width / 10.0
    x = cx - width / 2
    shapes = "".join(SUIT_SHAPES[suit])
    return f'<g transform="translate({num(x)} {num(top)}) scale({s:.4f})" fill="{color}">{shapes}</g>'


def clip_segment(x0, y0, x1, y1, left, top, right, bottom):
    """Liang-Barsky: the part of a segment inside a rectangle, or None (no clip paths in SVG Tiny)."""
    dx, dy = x1 - x0, y1 - y0
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x0 - left), (dx, right - x0), (-dy, y0 - top), (dy, bottom - y0)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return (x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy)


class CardSet:
    def __init__(self, path, width, height, radius, columns=13, gap=4):
        self.path = path
        self.width = width
        self.height = height
        self.radius = radius
        self.columns = columns
        self.gap = gap
        self.elements = []

    def card_rect(self):
        # The first child, without a stroke: the element's bounds are exactly the card.
        return (f'<rect width="{num(self.width)}" height="{num(self.height)}" rx="{num(self.radius)}" '
                f'fill="{CARD_WHITE}"/>')

    def edge(self, color=CARD_EDGE, opacity=1.0):
        # A hairline just inside the card so that it stands out on light backgrounds too.
        return (f'<rect x="0.5" y="0.5" width="{num(self.width - 1)}" height="{num(self.height - 1)}" '
                f'rx="{num(self.radius - 0.5)}" fill="none" stroke="{color}" stroke-opacity="{num(opacity)}" '
                f'stroke-width="1"/>')

    def add(self, ident, children, row, column):
        x = self.gap + column * (self.width + self.gap)
        y = self.gap + row * (self.height + self.gap)
        self.elements.append(f'  <g id="{ident}" transform="translate({num(x)} {num(y)})">\n    '
                             + "\n    ".join(children) + "\n  </g>")
        self.rows = max(getattr(self, "rows", 0), row + 1)

    def write(self, comment):
        total_w = self.gap + self.columns * (self.width + self.gap)
        total_h = self.gap + self.rows * (self.height + self.gap)
        text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f"<!-- {comment} Generated by resources/images/sources/cards/make_cards.py. -->\n"
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(total_w)}" height="{num(total_h)}" '
                f'viewBox="0 0 {num(total_w)} {num(total_h)}">\n'
                + "\n".join(self.elements) + "\n</svg>\n")
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        with open(self.path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def face_ids():
    """(id, rank, suit, colour, row, column) of every face, four-colour variants included."""
    rows = []
    for r, suit in enumerate(SUITS):
        for c, rank in enumerate(RANKS):
            rows.append((rank + suit, rank, suit, SUIT_COLOR[suit], r, c))
    for r, suit in enumerate("dc"):
        for c, rank in enumerate(RANKS):
            rows.append((rank + suit + "4", rank, suit, FOUR_COLOR[suit], 4 + r, c))
    return rows


def lattice_back(cards, color, inset, frame_inset, step, medallion):
    """A coloured panel with a fine diamond lattice and a round medallion holding a spade."""
    w, h = cards.width, cards.height
    out = [cards.card_rect(), cards.edge(opacity=0.8)]
    out.append(f'<rect x="{num(inset)}" y="{num(inset)}" width="{num(w - 2 * inset)}" '
               f'height="{num(h - 2 * inset)}" rx="{num(max(cards.radius - inset + 1, 1))}" fill="{color}"/>')
    left, top, right, bottom = frame_inset, frame_inset, w - frame_inset, h - frame_inset
    segments = []
    span = int((w + h) / step) + 2
    for k in range(-span, span + 1):
        # Lines of both slopes through the card's centre lattice, so that the pattern is symmetric.
        cx, cy = w / 2 + k * step, h / 2
        for sign in (1, -1):
            seg = clip_segment(cx - h * sign, cy - h, cx + h * sign, cy + h, left, top, right, bottom)
            if seg:
                segments.append("M{},{}L{},{}".format(*(num(v) for v in seg)))
    out.append(f'<path d="{"".join(segments)}" fill="none" stroke="#ffffff" stroke-opacity="0.16" '
               f'stroke-width="0.8"/>')
    out.append(f'<rect x="{num(left)}" y="{num(top)}" width="{num(right - left)}" height="{num(bottom - top)}" '
               f'rx="1.5" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1"/>')
    r = medallion
    out.append(f'<circle cx="{num(w / 2)}" cy="{num(h / 2)}" r="{num(r)}" fill="{color}" stroke="#ffffff" '
               f'stroke-opacity="0.75" stroke-width="1.2"/>')
    out.append(f'<circle cx="{num(w / 2)}" cy="{num(h / 2)}" r="{num(r - 2.6)}" fill="none" stroke="#ffffff" '
               f'stroke-opacity="0.3" stroke-width="0.8"/>')
    size = r * 0.95
    out.append(suit_symbol("s", w / 2, h / 2 - size / 2, size, "#ffffff").replace(
        'fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.9"'))
    return out


def board_set():
    cards = CardSet(os.path.join(RESOURCES, "images", "cards", "board", "Cardset_big.svg"), 54, 76, 4)
    for ident, rank, suit, color, row, col in face_ids():
        cards.add(ident, [
            cards.card_rect(), cards.edge(),
            rank_glyph(rank, 12.5, 4.5, 24, 2.7, color),
            suit_symbol(suit, 12.5, 32.5, 13.5, color),
            suit_symbol(suit, 35.5, 38, 29, color),
        ], row, col)
    for i, (ident, color) in enumerate(BACKS.items()):
        cards.add(ident, lattice_back(cards, color, 3, 6, 6, 10), 6, i)
    cards.write("Board cards, 54 x 76 each.")


def player_set():
    # The lower 20 units of a hole card hide behind the player's box: everything that tells
    # the card lies in the top 44.
    cards = CardSet(os.path.join(RESOURCES, "images", "cards", "accountBox", "Cardset_player.svg"), 46, 64, 3.5)
    for ident, rank, suit, color, row, col in face_ids():
        cards.add(ident, [
            cards.card_rect(), cards.edge(),
            rank_glyph(rank, 11, 4, 20, 2.6, color),
            suit_symbol(suit, 11, 27.5, 12.5, color),
            suit_symbol(suit, 32.5, 17, 21, color),
        ], row, col)
    for i, (ident, color) in enumerate(BACKS.items()):
        cards.add(ident, lattice_back(cards, color, 2.5, 5, 5.5, 8.5), 6, i)
    cards.write("Hole cards, 46 x 64 each; the lower 20 are behind the player's box.")


def small_set():
    # 20 x 30 pixels: only the rank and the suit, as large as the card allows.
    cards = CardSet(os.path.join(HERE, "Cardset_small.svg"), 20, 30, 2.5)
    for ident, rank, suit, color, row, col in face_ids():
        cards.add(ident, [
            cards.card_rect(), cards.edge(color="#cfd3d9"),
            rank_glyph(rank, 10, 2.2, 12.6, 2.9, color),
            suit_symbol(suit, 10, 16.4, 11.4, color),
        ], row, col)
    for i, (ident, color) in enumerate(BACKS.items()):
        w, h = cards.width, cards.height
        cards.add(ident, [
            cards.card_rect(), cards.edge(color="#cfd3d9", opacity=0.8),
            f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="1.5" fill="{color}"/>',
            f'<rect x="3.5" y="3.5" width="{w - 7}" height="{h - 7}" rx="1" fill="none" stroke="#ffffff" '
            f'stroke-opacity="0.45" stroke-width="1"/>',
            f'<path d="M10,9.5L14,15L10,20.5L6,15Z" fill="#ffffff" fill-opacity="0.85"/>',
        ], 6, i)
    # The hover overlay: only a highlight ring, transparent inside. The stroke reaches the
    # picture's edge exactly, so its bounds are the card's too.
    cards.add("Border", [
        f'<rect x="0.75" y="0.75" width="18.5" height="28.5" rx="2.5" fill="none" stroke="#f4c430" '
        f'stroke-width="1.5"/>',
    ], 6, 2)
    cards.write("Small cards, 20 x 30 each, rendered to PNG pictures at build time.")


def suit_set():
    # 12 x 12 suit pictures set in lines of text: the dark suits take the text's colour. Each
    # starts with an empty frame so that every element has the same bounds. The "-dark" set is
    # for text on the dark scheme's background: light ink, brighter colours.
    text_color = {"h": "#d0241a", "d": "#d0241a", "c": "#34373c", "s": "#34373c"}
    four_color = {"d": "#1f66c7", "c": "#17813a"}
    dark_text_color = {"h": "#f0625a", "d": "#f0625a", "c": "#e6e8eb", "s": "#e6e8eb"}
    dark_four_color = {"d": "#6aa6f2", "c": "#45c06f"}
    names = {"h": "hearts", "d": "diamonds", "c": "clubs", "s": "spades"}
    pictures = [(names[s], s, text_color[s]) for s in SUITS]
    pictures += [(names[s] + "4", s, four_color[s]) for s in "dc"]
    pictures += [(names[s] + "-dark", s, dark_text_color[s]) for s in SUITS]
    pictures += [(names[s] + "4-dark", s, dark_four_color[s]) for s in "dc"]
    cards = CardSet(os.path.join(HERE, "Suits.svg"), 12, 12, 0, columns=len(pictures))
    size = 10.5
    for col, (ident, suit, color) in enumerate(pictures):
        top = 6 - size * SUIT_HEIGHT[suit] / 20
        cards.add(ident, ['<rect width="12" height="12" fill="none"/>', suit_symbol(suit, 6, top, size, color)],
                  0, col)
    cards.write("Suit pictures, 12 x 12 each, rendered to PNG pictures at build time.")


if __name__ == "__main__":
    board_set()
    player_set()
    small_set()
    suit_set()
