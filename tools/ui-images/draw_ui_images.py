#!/usr/bin/python3
"""Draws the picture strips of the UI image lists (src/report/resources/images).

Each strip is a row-by-row sequence of tiles on the mask colour (magenta, also
the strip's bottom-left pixel, which the program takes as transparent colour).
Pictures come either from the Tango icon theme (Debian package
tango-icon-theme, public domain) or are drawn here. The index of every picture
is fixed: code refers to the images by number (see images/README.md).

Needs python3-pil and tango-icon-theme; run it from the repository root after
changing a picture and commit the PNG files it writes.
"""

import os
import sys

from PIL import Image, ImageDraw

TANGO = "/usr/share/icons/Tango"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "report", "resources", "images")
MASK = (255, 0, 255)

# Colours of the drawn pictures (Tango palette).
INK = (46, 52, 54)
GREY = (136, 138, 133)
LIGHT = (211, 215, 207)
PAPER = (255, 255, 255)
BLUE = (52, 101, 164)
SKY = (114, 159, 207)
RED = (204, 0, 0)
GREEN = (78, 154, 6)
LIME = (138, 226, 52)
YELLOW = (237, 212, 0)
ORANGE = (245, 121, 0)
BROWN = (143, 89, 2)
PURPLE = (117, 80, 123)
TAN = (233, 185, 110)


def tango(name, size=16):
    for folder in ("actions", "apps", "mimetypes", "places", "devices", "status", "categories"):
        path = os.path.join(TANGO, f"{size}x{size}", folder, name + ".png")
        if os.path.exists(path):
            return Image.open(path).convert("RGBA")
    sys.exit(f"Tango icon {name} ({size}) not found: install tango-icon-theme")


def canvas(size=16):
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


# --- drawn pictures -----------------------------------------------------------

def page(d, box=(2, 1, 13, 14), fill=PAPER):
    d.rectangle(box, fill=fill, outline=GREY)


def text_lines(d, left, top, right, count, step=2, colour=GREY):
    for i in range(count):
        d.line((left, top + i * step, right, top + i * step), fill=colour)


def plus(d, x, y, colour=GREEN):
    d.rectangle((x - 3, y - 1, x + 3, y + 1), fill=colour)
    d.rectangle((x - 1, y - 3, x + 1, y + 3), fill=colour)


def cross(d, x, y, colour=RED):
    for k in (-1, 0):
        d.line((x - 3 + k + 1, y - 3, x + 3 + k + 1, y + 3), fill=colour)
        d.line((x - 3 + k + 1, y + 3, x + 3 + k + 1, y - 3), fill=colour)


def letter_a(d, x, y, colour=INK):
    """A 7 x 8 capital A with its top at x, y."""
    d.line((x, y + 7, x + 3, y), fill=colour)
    d.line((x + 1, y + 7, x + 4, y), fill=colour)
    d.line((x + 3, y, x + 6, y + 7), fill=colour)
    d.line((x + 2, y + 4, x + 4, y + 4), fill=colour)


def new_page():
    im, d = canvas(); page(d, (1, 1, 11, 14)); text_lines(d, 3, 4, 9, 4); plus(d, 12, 12); return im


def new_dialog():
    im, d = canvas(); window(d, (0, 1, 12, 12)); plus(d, 12, 12); return im


def delete_page():
    im, d = canvas(); page(d, (1, 1, 11, 14)); text_lines(d, 3, 4, 9, 4); cross(d, 12, 11); return im


def window(d, box=(1, 2, 14, 13), fill=LIGHT):
    left, top, right, bottom = box
    d.rectangle(box, fill=fill, outline=INK)
    d.rectangle((left + 1, top + 1, right - 1, top + 2), fill=BLUE)


def variables():
    im, d = canvas()
    d.rectangle((1, 2, 14, 13), fill=PAPER, outline=GREY)
    d.line((3, 5, 7, 10), fill=BLUE); d.line((3, 10, 7, 5), fill=BLUE)  # x
    d.line((9, 6, 12, 6), fill=INK); d.line((9, 9, 12, 9), fill=INK)  # =
    return im


def group(ungroup=False):
    im, d = canvas()
    if not ungroup:
        for x in range(0, 16, 2):
            d.point((x, 0), fill=GREY); d.point((x, 15), fill=GREY)
            d.point((0, x), fill=GREY); d.point((15, x), fill=GREY)
    d.rectangle((3, 3, 8, 8), fill=SKY, outline=BLUE)
    d.ellipse((7, 7, 12, 12) if not ungroup else (8, 8, 13, 13), fill=TAN, outline=BROWN)
    return im


def grid(show=True, snap=False, fit=False):
    im, d = canvas()
    for y in range(1, 16, 3):
        for x in range(1, 16, 3):
            d.point((x, y), fill=INK if show else GREY)
    if snap:
        d.rectangle((4, 4, 10, 10), outline=BLUE)
        d.rectangle((4, 4, 5, 5), fill=RED)
    if fit:
        d.rectangle((3, 3, 12, 9), fill=SKY, outline=BLUE)
    return im


def font_settings():
    im, d = canvas(); letter_a(d, 1, 2, BLUE); letter_a(d, 8, 6, INK); return im


def font_colour():
    im, d = canvas(); letter_a(d, 4, 1); d.rectangle((1, 12, 14, 14), fill=RED); return im


def highlight():
    im, d = canvas(); d.rectangle((1, 1, 14, 11), fill=YELLOW); letter_a(d, 4, 2); d.rectangle((1, 13, 14, 14), fill=ORANGE); return im


def word_wrap():
    im, d = canvas()
    text_lines(d, 1, 2, 14, 2, 3, INK)
    d.line((1, 8, 11, 8), fill=INK)
    d.line((11, 8, 13, 10), fill=BLUE); d.line((13, 10, 11, 12), fill=BLUE); d.line((11, 12, 3, 12), fill=BLUE)
    d.line((3, 12, 5, 10), fill=BLUE); d.line((3, 12, 5, 14), fill=BLUE)
    return im


def rotation():
    im, d = canvas()
    d.arc((1, 1, 14, 14), 180, 360, fill=BLUE)
    d.line((14, 7, 12, 5), fill=BLUE); d.line((14, 7, 15, 5), fill=BLUE)
    d.line((4, 14, 11, 7), fill=INK); d.line((5, 14, 12, 7), fill=INK)
    return im


def valign(where):
    im, d = canvas()
    d.rectangle((1, 1, 14, 14), fill=PAPER, outline=GREY)
    top = {"top": 3, "middle": 6, "bottom": 9}[where]
    text_lines(d, 4, top, 11, 3, 2, INK)
    return im


def frame(lines=(), shadow=False, none=False):
    im, d = canvas()
    for x in range(1, 15, 2):
        for y in (1, 14):
            d.point((x, y), fill=GREY); d.point((y, x), fill=GREY)
    sides = {"top": (1, 1, 14, 2), "bottom": (1, 13, 14, 14), "left": (1, 1, 2, 14), "right": (13, 1, 14, 14)}
    for side in lines:
        d.rectangle(sides[side], fill=INK)
    if shadow:
        d.rectangle((2, 2, 11, 11), fill=PAPER, outline=INK)
        d.rectangle((12, 4, 13, 13), fill=INK); d.rectangle((4, 12, 13, 13), fill=INK)
    if none:
        cross(d, 8, 8)
    return im


def fill_colour():
    im, d = canvas()
    d.polygon([(2, 7), (7, 2), (12, 7), (7, 12)], fill=PAPER, outline=INK)
    d.line((12, 8, 13, 11), fill=BLUE)
    d.rectangle((1, 13, 14, 15), fill=YELLOW)
    return im


def frame_colour():
    im, d = canvas()
    d.line((3, 10, 10, 3), fill=INK); d.line((4, 11, 11, 4), fill=TAN); d.line((5, 11, 12, 4), fill=INK)
    d.rectangle((1, 13, 14, 15), fill=BLUE)
    return im


def frame_style():
    im, d = canvas()
    d.line((1, 3, 14, 3), fill=INK)
    for x in range(1, 15, 4):
        d.line((x, 7, x + 2, 7), fill=INK)
    for x in range(1, 15, 2):
        d.point((x, 11), fill=INK)
    d.line((1, 14, 14, 14), fill=INK); d.line((1, 12, 14, 12), fill=INK)
    return im


def frame_width():
    im, d = canvas()
    d.line((1, 2, 14, 2), fill=INK)
    d.rectangle((1, 5, 14, 6), fill=INK)
    d.rectangle((1, 9, 14, 11), fill=INK)
    d.rectangle((1, 13, 14, 15), fill=INK)
    return im


def align(kind):
    """The alignment palette: boxes lined up against a guide."""
    im, d = canvas()
    if kind in ("lefts", "hcentres", "rights"):
        x = {"lefts": 1, "hcentres": 7, "rights": 14}[kind]
        d.line((x, 0, x, 15), fill=RED)
        for top, width in ((2, 10), (8, 6)):
            left = {"lefts": 2, "hcentres": 8 - width // 2, "rights": 13 - width + 1}[kind]
            d.rectangle((left, top, left + width - 1, top + 4), fill=SKY, outline=BLUE)
    elif kind in ("tops", "vcentres", "bottoms"):
        y = {"tops": 1, "vcentres": 7, "bottoms": 14}[kind]
        d.line((0, y, 15, y), fill=RED)
        for left, height in ((2, 10), (8, 6)):
            top = {"tops": 2, "vcentres": 8 - height // 2, "bottoms": 13 - height + 1}[kind]
            d.rectangle((left, top, left + 4, top + height - 1), fill=SKY, outline=BLUE)
    elif kind == "hspace":
        for left in (0, 6, 12):
            d.rectangle((left, 4, left + 3, 11), fill=SKY, outline=BLUE)
    elif kind == "vspace":
        for top in (0, 6, 12):
            d.rectangle((4, top, 11, top + 3), fill=SKY, outline=BLUE)
    elif kind == "hband":
        d.rectangle((0, 3, 15, 12), fill=LIGHT, outline=GREY); d.rectangle((5, 5, 10, 10), fill=SKY, outline=BLUE)
        d.line((1, 7, 3, 7), fill=RED); d.line((12, 7, 14, 7), fill=RED)
    elif kind == "vband":
        d.rectangle((3, 0, 12, 15), fill=LIGHT, outline=GREY); d.rectangle((5, 5, 10, 10), fill=SKY, outline=BLUE)
        d.line((7, 1, 7, 3), fill=RED); d.line((7, 12, 7, 14), fill=RED)
    elif kind == "width":
        d.rectangle((1, 2, 14, 6), fill=SKY, outline=BLUE); d.rectangle((1, 9, 14, 13), fill=SKY, outline=BLUE)
    elif kind == "height":
        d.rectangle((2, 1, 6, 14), fill=SKY, outline=BLUE); d.rectangle((9, 1, 13, 14), fill=SKY, outline=BLUE)
    return im


def function():
    im, d = canvas()
    d.line((4, 14, 6, 3), fill=BLUE); d.line((6, 3, 9, 2), fill=BLUE); d.line((3, 7, 8, 7), fill=BLUE)
    d.line((9, 9, 13, 14), fill=INK); d.line((9, 14, 13, 9), fill=INK)
    return im


def database(size=16):
    im, d = canvas(size)
    s = size / 16
    box = lambda *v: tuple(round(x * s) for x in v)
    d.rectangle(box(2, 3, 13, 13), fill=SKY)
    d.ellipse(box(2, 10, 13, 15), fill=SKY, outline=BLUE)
    d.rectangle(box(3, 3, 12, 12), fill=SKY)
    d.line(box(2, 3, 2, 12), fill=BLUE); d.line(box(13, 3, 13, 12), fill=BLUE)
    d.ellipse(box(2, 0, 13, 5), fill=PAPER, outline=BLUE)
    return im


def field():
    im, d = canvas()
    d.rectangle((2, 4, 13, 11), fill=PAPER, outline=BLUE)
    d.rectangle((3, 5, 12, 6), fill=SKY)
    text_lines(d, 4, 8, 10, 1)
    return im


def table(size=16):
    im, d = canvas(size)
    s = size / 16
    box = lambda *v: tuple(round(x * s) for x in v)
    d.rectangle(box(1, 2, 14, 13), fill=PAPER, outline=BLUE)
    d.rectangle(box(2, 3, 13, 5), fill=SKY)
    for y in (8, 11):
        d.line(box(1, y, 14, y), fill=SKY)
    d.line(box(6, 2, 6, 13), fill=BLUE)
    return im


def position():
    im, d = canvas()
    d.line((8, 0, 8, 15), fill=GREY); d.line((0, 8, 15, 8), fill=GREY)
    d.rectangle((6, 6, 10, 10), outline=RED)
    return im


def size_arrows():
    im, d = canvas()
    d.line((2, 13, 13, 2), fill=INK)
    d.line((2, 13, 2, 9), fill=INK); d.line((2, 13, 6, 13), fill=INK)
    d.line((13, 2, 9, 2), fill=INK); d.line((13, 2, 13, 6), fill=INK)
    return im


def front_back(front=True):
    im, d = canvas()
    back_box, front_box = (1, 1, 9, 9), (6, 6, 14, 14)
    if front:
        d.rectangle(back_box, fill=LIGHT, outline=GREY); d.rectangle(front_box, fill=SKY, outline=BLUE)
    else:
        d.rectangle(front_box, fill=LIGHT, outline=GREY); d.rectangle(back_box, fill=SKY, outline=BLUE)
    return im


def tab_order():
    im, d = canvas()
    for i, top in enumerate((1, 6, 11)):
        d.rectangle((6, top, 14, top + 3), fill=PAPER, outline=GREY)
        d.line((2, top, 2, top + 3), fill=BLUE)
        if i:
            d.line((4, top, 4, top + 3), fill=BLUE)
    d.point((3, 11), fill=BLUE)
    return im


def expression():
    im, d = canvas()
    d.line((2, 2, 2, 13), fill=BLUE); d.line((2, 2, 4, 2), fill=BLUE); d.line((2, 13, 4, 13), fill=BLUE)
    d.line((13, 2, 13, 13), fill=BLUE); d.line((11, 2, 13, 2), fill=BLUE); d.line((11, 13, 13, 13), fill=BLUE)
    d.line((5, 7, 10, 7), fill=INK); d.line((7, 5, 7, 10), fill=INK)
    return im


def member(colour, shape="box"):
    im, d = canvas()
    if shape == "box":
        d.rectangle((4, 4, 11, 11), fill=colour, outline=INK)
    else:
        d.polygon([(8, 3), (13, 8), (8, 13), (3, 8)], fill=colour, outline=INK)
    return im


def trace_into():
    im, d = canvas()
    text_lines(d, 1, 2, 9, 2, 3, GREY)
    d.line((3, 8, 11, 8), fill=BLUE); d.line((11, 8, 11, 13), fill=BLUE)
    d.line((9, 11, 11, 13), fill=BLUE); d.line((13, 11, 11, 13), fill=BLUE)
    return im


def step_over():
    im, d = canvas()
    text_lines(d, 1, 13, 14, 1, 3, GREY)
    d.arc((2, 3, 13, 14), 180, 360, fill=BLUE)
    d.line((13, 8, 11, 6), fill=BLUE); d.line((13, 8, 15, 6), fill=BLUE)
    return im


def run_to_cursor():
    im, d = canvas()
    d.polygon([(2, 2), (8, 7), (2, 12)], fill=GREEN, outline=INK)
    d.line((11, 2, 11, 13), fill=INK); d.line((10, 2, 12, 2), fill=INK); d.line((10, 13, 12, 13), fill=INK)
    return im


def evaluate():
    im, d = canvas()
    d.rectangle((1, 2, 14, 13), fill=PAPER, outline=GREY)
    d.line((3, 6, 7, 6), fill=INK); d.line((3, 9, 7, 9), fill=INK)
    d.arc((9, 3, 13, 7), 180, 90, fill=BLUE); d.line((11, 7, 11, 9), fill=BLUE); d.point((11, 11), fill=BLUE)
    return im


def class_picture():
    im, d = canvas()
    for i, colour in enumerate((ORANGE, YELLOW, TAN)):
        d.rectangle((2 + i * 2, 1 + i * 5, 11 + i * 2, 4 + i * 5), fill=colour, outline=BROWN)
    return im


def event():
    im, d = canvas()
    d.polygon([(9, 0), (3, 9), (7, 9), (5, 15), (12, 5), (8, 5), (10, 0)], fill=YELLOW, outline=BROWN)
    return im


def variable():
    im, d = canvas()
    d.rectangle((3, 3, 12, 12), fill=SKY, outline=BLUE)
    d.line((5, 5, 10, 10), fill=PAPER); d.line((5, 10, 10, 5), fill=PAPER)
    return im


def breakpoint():
    im, d = canvas(); d.ellipse((3, 3, 12, 12), fill=RED, outline=(164, 0, 0)); return im


def style():
    im, d = canvas()
    d.rectangle((1, 1, 14, 14), fill=PAPER, outline=GREY)
    d.rectangle((3, 3, 12, 5), fill=RED); d.rectangle((3, 7, 12, 9), fill=GREEN); d.rectangle((3, 11, 12, 12), fill=BLUE)
    return im


def aggregate():
    im, d = canvas()
    d.line((3, 2, 12, 2), fill=INK); d.line((3, 2, 8, 8), fill=INK); d.line((8, 8, 3, 13), fill=INK); d.line((3, 13, 12, 13), fill=INK)
    d.line((12, 2, 12, 4), fill=INK); d.line((12, 13, 12, 11), fill=INK)
    return im


def formatting():
    im, d = canvas()
    d.rectangle((0, 3, 15, 12), fill=PAPER, outline=GREY)
    for x in (2, 7, 11):
        d.rectangle((x, 5, x + 2, 10), outline=BLUE)
    d.point((6, 10), fill=INK)
    return im


def tree(objects=False):
    im, d = canvas()
    d.line((3, 3, 3, 13), fill=GREY)
    for y in (7, 12):
        d.line((3, y, 6, y), fill=GREY)
    d.rectangle((1, 1, 5, 4), fill=(SKY if not objects else TAN), outline=BLUE if not objects else BROWN)
    for y in (6, 11):
        d.rectangle((7, y - 1, 14, y + 2), fill=PAPER, outline=GREY)
    return im


def inspector():
    im, d = canvas()
    d.rectangle((1, 1, 14, 14), fill=PAPER, outline=GREY)
    d.line((7, 1, 7, 14), fill=GREY)
    for y in (4, 7, 10):
        d.line((1, y, 14, y), fill=LIGHT)
    d.rectangle((8, 5, 13, 6), fill=SKY)
    return im


def edit_object():
    im, d = canvas()
    d.rectangle((1, 5, 10, 14), fill=PAPER, outline=GREY)
    d.line((6, 9, 13, 2), fill=INK); d.line((7, 10, 14, 3), fill=ORANGE); d.line((8, 10, 14, 4), fill=INK)
    return im


def report_settings():
    im, d = canvas(); page(d, (2, 1, 12, 14)); text_lines(d, 4, 4, 10, 3); d.ellipse((9, 9, 15, 15), fill=GREY, outline=INK); d.point((12, 12), fill=PAPER); return im


def child_band():
    im, d = canvas()
    d.rectangle((0, 1, 15, 6), fill=LIGHT, outline=GREY)
    d.rectangle((4, 9, 15, 14), fill=LIGHT, outline=GREY)
    d.line((2, 6, 2, 11), fill=BLUE); d.line((2, 11, 4, 11), fill=BLUE)
    return im


def inherited():
    im, d = canvas()
    d.rectangle((1, 1, 8, 8), fill=PAPER, outline=BLUE)
    d.line((4, 3, 4, 6), fill=BLUE); d.point((4, 2), fill=PAPER)
    d.line((3, 6, 5, 6), fill=BLUE); d.point((4, 2), fill=BLUE)
    return im


def zoom(sign=None):
    im, d = canvas()
    d.ellipse((1, 1, 10, 10), fill=PAPER, outline=INK)
    d.line((9, 9, 14, 14), fill=INK); d.line((10, 9, 14, 13), fill=INK)
    if sign:
        d.line((3, 5, 8, 5), fill=BLUE); d.line((3, 6, 8, 6), fill=BLUE)
        if sign == "+":
            d.line((5, 3, 5, 8), fill=BLUE); d.line((6, 3, 6, 8), fill=BLUE)
    return im


def export():
    im, d = canvas()
    page(d, (1, 1, 10, 14)); text_lines(d, 3, 4, 8, 4)
    d.polygon([(8, 6), (12, 6), (12, 4), (15, 8), (12, 12), (12, 10), (8, 10)], fill=GREEN, outline=(78, 154, 6))
    return im


def thumbnails():
    im, d = canvas()
    for left in (1, 9):
        for top in (1, 9):
            d.rectangle((left, top, left + 5, top + 5), fill=PAPER, outline=GREY)
            d.line((left + 1, top + 2, left + 4, top + 2), fill=SKY)
    return im


def page_settings():
    im, d = canvas()
    page(d, (3, 1, 14, 14))
    d.rectangle((5, 3, 12, 12), outline=SKY)
    d.line((0, 3, 2, 3), fill=INK); d.line((0, 12, 2, 12), fill=INK); d.line((1, 3, 1, 12), fill=INK)
    return im


def outline():
    im, d = canvas()
    d.rectangle((0, 0, 15, 15), fill=PAPER, outline=GREY)
    for y, x in ((3, 2), (6, 5), (9, 5), (12, 2)):
        d.rectangle((x, y - 1, x + 1, y), fill=BLUE)
        d.line((x + 3, y, 13, y), fill=GREY)
    return im


def tree_box(expand):
    im, d = canvas()
    d.rectangle((3, 3, 12, 12), fill=PAPER, outline=GREY)
    d.line((5, 7, 10, 7), fill=INK); d.line((5, 8, 10, 8), fill=INK)
    if expand:
        d.line((7, 5, 7, 10), fill=INK); d.line((8, 5, 8, 10), fill=INK)
    return im


def pdf():
    im, d = canvas()
    page(d, (2, 1, 13, 14))
    d.rectangle((0, 8, 12, 13), fill=RED)
    # "PDF" in 3 x 4 letters
    for x0, rows in ((1, ["###", "#.#", "###", "#.."]), (5, ["##.", "#.#", "#.#", "##."]), (9, ["###", "#..", "##.", "#.."])):
        for r, row in enumerate(rows):
            for c, ch in enumerate(row):
                if ch == "#":
                    d.point((x0 + c, 9 + r), fill=PAPER)
    return im


# --- object pictures ----------------------------------------------------------

def arrow_cursor():
    im, d = canvas()
    d.polygon([(4, 1), (4, 13), (7, 10), (9, 15), (11, 14), (9, 9), (13, 9)], fill=PAPER, outline=INK)
    return im


def bands():
    im, d = canvas()
    for top, colour in ((1, SKY), (6, LIGHT), (11, LIGHT)):
        d.rectangle((0, top, 15, top + 3), fill=colour, outline=GREY)
    return im


def memo():
    im, d = canvas()
    d.rectangle((0, 1, 15, 14), fill=PAPER, outline=GREY)
    letter_a(d, 2, 4, INK)
    text_lines(d, 10, 5, 13, 4, 2, GREY)
    return im


def subreport():
    im, d = canvas()
    page(d, (1, 1, 11, 14)); text_lines(d, 3, 3, 9, 2)
    d.rectangle((5, 7, 14, 14), fill=PAPER, outline=BLUE); text_lines(d, 7, 9, 12, 3, 2, SKY)
    return im


def line(kind):
    im, d = canvas()
    if kind == "straight":
        d.line((1, 8, 14, 8), fill=INK); d.line((1, 7, 14, 7), fill=INK)
        return im
    d.line((2, 13, 13, 2), fill=INK)
    if kind in ("end", "both"):
        d.polygon([(14, 1), (9, 3), (12, 6)], fill=INK)
    if kind in ("start", "both"):
        d.polygon([(1, 14), (3, 9), (6, 12)], fill=INK)
    return im


def draw_category():
    im, d = canvas()
    d.rectangle((1, 1, 8, 8), fill=SKY, outline=BLUE)
    d.ellipse((6, 6, 14, 14), fill=TAN, outline=BROWN)
    return im


def shape(kind):
    im, d = canvas()
    style = dict(fill=SKY, outline=BLUE)
    if kind == "rect":
        d.rectangle((1, 3, 14, 12), **style)
    elif kind == "roundrect":
        d.rounded_rectangle((1, 3, 14, 12), radius=3, **style)
    elif kind == "ellipse":
        d.ellipse((1, 3, 14, 12), **style)
    elif kind == "triangle":
        d.polygon([(8, 2), (15, 13), (1, 13)], **style)
    elif kind == "diamond":
        d.polygon([(8, 1), (15, 8), (8, 15), (1, 8)], **style)
    return im


def control(kind):
    im, d = canvas()
    if kind == "label":
        letter_a(d, 1, 4, INK); d.line((9, 11, 14, 11), fill=GREY)
    elif kind == "edit":
        d.rectangle((0, 4, 15, 11), fill=PAPER, outline=INK); d.line((3, 6, 3, 9), fill=INK)
    elif kind == "memo":
        d.rectangle((0, 1, 15, 14), fill=PAPER, outline=INK); text_lines(d, 2, 4, 11, 4, 2, GREY)
        d.rectangle((12, 2, 14, 13), fill=LIGHT)
    elif kind == "button":
        d.rectangle((0, 4, 15, 11), fill=LIGHT, outline=INK); d.line((1, 10, 14, 10), fill=GREY); d.line((5, 7, 10, 7), fill=INK)
    elif kind == "checkbox":
        d.rectangle((1, 4, 8, 11), fill=PAPER, outline=INK)
        d.line((3, 7, 4, 9), fill=GREEN); d.line((4, 9, 7, 5), fill=GREEN); d.line((10, 8, 14, 8), fill=GREY)
    elif kind == "radio":
        d.ellipse((1, 4, 8, 11), fill=PAPER, outline=INK); d.rectangle((4, 7, 5, 8), fill=INK); d.line((10, 8, 14, 8), fill=GREY)
    elif kind == "listbox":
        d.rectangle((0, 1, 15, 14), fill=PAPER, outline=INK); d.rectangle((1, 5, 14, 7), fill=SKY)
        text_lines(d, 2, 3, 10, 1); text_lines(d, 2, 9, 10, 3, 2)
    elif kind == "combobox":
        d.rectangle((0, 4, 15, 11), fill=PAPER, outline=INK); d.rectangle((10, 5, 14, 10), fill=LIGHT)
        d.polygon([(11, 7), (13, 7), (12, 8)], fill=INK)
    elif kind == "date":
        d.rectangle((0, 2, 15, 14), fill=PAPER, outline=INK); d.rectangle((1, 3, 14, 5), fill=RED)
        for y in (7, 10):
            for x in (2, 6, 10):
                d.rectangle((x, y, x + 1, y + 1), fill=GREY)
    elif kind == "panel":
        d.rectangle((0, 2, 15, 13), fill=LIGHT, outline=GREY); d.line((0, 13, 15, 13), fill=INK); d.line((15, 2, 15, 13), fill=INK)
    elif kind == "groupbox":
        d.rectangle((0, 4, 15, 14), outline=GREY); d.rectangle((2, 2, 8, 5), fill=(0, 0, 0, 0)); d.line((3, 4, 8, 4), fill=INK)
    elif kind == "bitbtn":
        d.rectangle((0, 3, 15, 12), fill=LIGHT, outline=INK); d.line((3, 7, 4, 9), fill=GREEN); d.line((4, 9, 7, 5), fill=GREEN)
        d.line((9, 7, 13, 7), fill=INK)
    elif kind == "speedbutton":
        d.rectangle((2, 2, 13, 13), fill=LIGHT, outline=INK); d.polygon([(6, 5), (10, 8), (6, 11)], fill=BLUE)
    elif kind == "maskedit":
        d.rectangle((0, 4, 15, 11), fill=PAPER, outline=INK)
        for x in (2, 6, 10):
            d.line((x, 9, x + 2, 9), fill=INK)
    elif kind == "checklistbox":
        d.rectangle((0, 1, 15, 14), fill=PAPER, outline=INK)
        for y in (3, 8):
            d.rectangle((2, y, 5, y + 3), outline=INK); d.line((7, y + 2, 13, y + 2), fill=GREY)
        d.point((3, 4), fill=GREEN); d.point((4, 5), fill=GREEN)
    elif kind == "lookup":
        d.rectangle((0, 4, 15, 11), fill=PAPER, outline=INK); d.rectangle((10, 5, 14, 10), fill=LIGHT)
        d.polygon([(11, 7), (13, 7), (12, 8)], fill=INK)
        d.ellipse((2, 5, 7, 7), fill=SKY, outline=BLUE); d.rectangle((2, 6, 7, 9), fill=SKY); d.line((2, 9, 7, 9), fill=BLUE)
    elif kind == "bevel":
        d.rectangle((1, 1, 14, 14), outline=GREY); d.line((2, 2, 13, 2), fill=PAPER); d.line((2, 2, 2, 13), fill=PAPER)
        d.rectangle((4, 4, 11, 11), outline=GREY)
    elif kind == "image":
        return tango("image-x-generic")
    return im


def dmp_command():
    im, d = canvas()
    d.rectangle((0, 2, 15, 13), fill=INK)
    d.line((2, 5, 4, 7), fill=LIME); d.line((4, 7, 2, 9), fill=LIME); d.line((6, 10, 10, 10), fill=LIME)
    return im


def ole():
    im, d = canvas()
    d.rectangle((1, 1, 14, 14), fill=PAPER, outline=GREY)
    d.rectangle((3, 3, 8, 8), fill=SKY, outline=BLUE); d.ellipse((6, 6, 12, 12), fill=TAN, outline=BROWN)
    return im


def barcode():
    im, d = canvas()
    x = 1
    for width, gap in ((1, 1), (2, 1), (1, 2), (1, 1), (3, 1), (1, 1), (2, 1)):
        d.rectangle((x, 2, x + width - 1, 13), fill=INK)
        x += width + gap
    return im


def check_object():
    im, d = canvas()
    d.rectangle((1, 1, 14, 14), fill=PAPER, outline=GREY)
    d.line((3, 8, 6, 11), fill=INK); d.line((6, 11, 12, 3), fill=INK); d.line((3, 9, 6, 12), fill=INK); d.line((6, 12, 12, 4), fill=INK)
    return im


def chart():
    im, d = canvas()
    d.line((1, 1, 1, 14), fill=INK); d.line((1, 14, 14, 14), fill=INK)
    for x, h, colour in ((3, 6, BLUE), (7, 10, RED), (11, 4, GREEN)):
        d.rectangle((x, 13 - h, x + 2, 13), fill=colour)
    return im


def rich_text():
    im, d = canvas()
    d.rectangle((0, 1, 15, 14), fill=PAPER, outline=GREY)
    letter_a(d, 2, 3, RED)
    d.line((10, 4, 13, 4), fill=BLUE); d.line((10, 7, 13, 7), fill=GREEN); text_lines(d, 2, 12, 13, 1)
    return im


def hand():
    im, d = canvas()
    d.rectangle((4, 7, 12, 13), fill=TAN)
    for x, top in ((4, 4), (6, 2), (8, 2), (10, 3)):
        d.rectangle((x, top, x + 1, 8), fill=TAN)
    d.polygon([(2, 8), (4, 8), (5, 11), (3, 10)], fill=TAN)
    d.line((4, 14, 12, 14), fill=BROWN); d.line((13, 7, 13, 13), fill=BROWN)
    return im


def edit_text_tool():
    im, d = canvas()
    letter_a(d, 1, 4, INK)
    d.line((11, 2, 11, 13), fill=INK); d.line((9, 2, 13, 2), fill=INK); d.line((9, 13, 13, 13), fill=INK)
    return im


def copy_format():
    im, d = canvas()
    d.rectangle((2, 1, 13, 6), fill=YELLOW, outline=BROWN)
    d.line((13, 3, 14, 3), fill=INK); d.line((14, 3, 14, 8), fill=INK); d.line((14, 8, 8, 8), fill=INK)
    d.rectangle((7, 8, 9, 15), fill=GREY)
    return im


def system_text():
    im, d = canvas()
    d.rectangle((0, 1, 15, 14), fill=PAPER, outline=GREY)
    d.line((2, 4, 6, 4), fill=INK); d.line((4, 4, 4, 11), fill=INK)
    d.ellipse((8, 6, 14, 12), outline=BLUE); d.line((11, 7, 11, 9), fill=BLUE); d.line((11, 9, 13, 9), fill=BLUE)
    return im


def report():
    im, d = canvas()
    page(d, (3, 0, 14, 12)); page(d, (1, 3, 12, 15))
    text_lines(d, 3, 6, 10, 4, 2, SKY)
    return im


def report_page():
    im, d = canvas(); page(d, (2, 0, 13, 15)); d.rectangle((4, 2, 11, 4), fill=SKY); text_lines(d, 4, 7, 11, 4); return im


def dialog_page():
    im, d = canvas(); window(d, (0, 1, 15, 14)); d.rectangle((9, 10, 13, 12), fill=PAPER, outline=INK); return im


def data_page():
    im, d = canvas()
    page(d, (0, 0, 15, 15))
    d.ellipse((4, 2, 11, 5), fill=SKY, outline=BLUE); d.rectangle((4, 4, 11, 11), fill=SKY); d.line((4, 4, 4, 11), fill=BLUE)
    d.line((11, 4, 11, 11), fill=BLUE); d.ellipse((4, 9, 11, 12), fill=SKY, outline=BLUE); d.ellipse((4, 2, 11, 5), fill=PAPER, outline=BLUE)
    return im


def band():
    im, d = canvas(); d.rectangle((0, 4, 15, 11), fill=SKY, outline=BLUE); d.rectangle((0, 4, 2, 11), fill=BLUE); return im


def cross_tab(db=False):
    im, d = canvas()
    d.rectangle((0, 1, 15, 14), fill=PAPER, outline=INK)
    d.rectangle((1, 2, 14, 4), fill=SKY); d.rectangle((1, 2, 4, 13), fill=SKY)
    for y in (5, 9):
        d.line((0, y, 15, y), fill=GREY)
    for x in (5, 10):
        d.line((x, 1, x, 14), fill=GREY)
    if db:
        d.rectangle((11, 10, 14, 13), fill=ORANGE)
    return im


def gradient():
    im, d = canvas()
    for x in range(16):
        t = x / 15
        d.line((x, 2, x, 13), fill=tuple(round(a + (b - a) * t) for a, b in zip(BLUE, PAPER)))
    d.rectangle((0, 2, 15, 13), outline=GREY)
    return im


def query():
    im = database()
    d = ImageDraw.Draw(im)
    d.rectangle((8, 8, 15, 15), fill=PAPER, outline=INK)
    d.arc((9, 9, 14, 13), 180, 90, fill=BLUE); d.point((12, 14), fill=BLUE)
    return im


def other_category():
    im, d = canvas()
    for x in (2, 7, 12):
        d.ellipse((x - 1, 7, x + 2, 10), fill=INK)
    return im


# --- wizard pictures (32 x 32) --------------------------------------------------

def overlay(base, badge, x, y):
    image = base.copy()
    image.alpha_composite(badge, (x, y))
    return image


def wand_badge():
    im, d = canvas(16)
    d.line((2, 14, 10, 6), fill=INK); d.line((3, 14, 11, 6), fill=INK)
    d.polygon([(12, 1), (13, 4), (16, 4), (14, 6), (15, 9), (12, 7), (9, 9), (10, 6), (8, 4), (11, 4)], fill=YELLOW, outline=BROWN)
    return im


def question_badge():
    im, d = canvas(16)
    d.rectangle((0, 0, 15, 15), fill=PAPER, outline=INK)
    d.arc((4, 2, 11, 9), 180, 90, fill=BLUE, width=2); d.line((7, 9, 7, 11), fill=BLUE, width=2)
    d.rectangle((7, 13, 8, 14), fill=BLUE)
    return im


# --- strips ------------------------------------------------------------------

def to_tile(image, size):
    """The picture on the mask colour: pixels at least half opaque are kept
    (blended onto a light grey), the rest become the mask."""
    if image.size != (size, size):
        image = image.resize((size, size), Image.LANCZOS)
    tile = Image.new("RGB", (size, size), MASK)
    for y in range(size):
        for x in range(size):
            r, g, b, a = image.getpixel((x, y))
            if a < 128:
                continue
            k = a / 255
            pixel = tuple(round(c * k + 240 * (1 - k)) for c in (r, g, b))
            if pixel == MASK:
                pixel = (254, 0, 255)
            tile.putpixel((x, y), pixel)
    return tile


def disabled(tile):
    """The disabled twin: the picture's shape in light greys."""
    size = tile.size[0]
    out = Image.new("RGB", tile.size, MASK)
    for y in range(size):
        for x in range(size):
            pixel = tile.getpixel((x, y))
            if pixel == MASK:
                continue
            grey = round(0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2])
            level = 128 + round(grey * 96 / 255)
            out.putpixel((x, y), (level, level, level))
    return out


def blank(size=16):
    return Image.new("RGBA", (size, size), (0, 0, 0, 0))


def write_strip(name, tiles, columns, size):
    rows = (len(tiles) + columns - 1) // columns
    strip = Image.new("RGB", (columns * size, rows * size), MASK)
    for i, tile in enumerate(tiles):
        strip.paste(tile, ((i % columns) * size, (i // columns) * size))
    # The program takes the bottom-left pixel as the transparent colour.
    strip.putpixel((0, strip.size[1] - 1), MASK)
    strip.save(os.path.join(OUT, name), optimize=True)


def designer_pictures():
    pictures = {
        0: tango("document-new"), 1: tango("document-open"), 2: tango("document-save"),
        3: tango("document-print-preview"), 4: new_page(), 5: new_dialog(), 6: delete_page(),
        7: page_settings(), 8: variables(), 9: tango("edit-cut"), 10: tango("edit-copy"),
        11: tango("edit-paste"), 12: tango("edit-undo"), 13: tango("edit-redo"), 14: group(),
        15: group(ungroup=True), 16: grid(), 17: grid(snap=True), 18: grid(show=False, fit=True),
        19: tango("format-text-bold"), 20: tango("format-text-italic"), 21: tango("format-text-underline"),
        22: font_settings(), 23: font_colour(), 24: highlight(), 25: word_wrap(), 26: rotation(),
        27: tango("format-justify-left"), 28: tango("format-justify-center"),
        29: tango("format-justify-right"), 30: tango("format-justify-fill"),
        31: valign("top"), 32: valign("middle"), 33: valign("bottom"),
        34: frame(["top"]), 35: frame(["bottom"]), 36: frame(["left"]), 37: frame(["right"]),
        38: frame(["top", "bottom", "left", "right"]), 39: frame(none=True), 40: frame(shadow=True),
        41: fill_colour(), 42: frame_colour(), 43: frame_style(), 44: frame_width(),
        45: align("lefts"), 46: align("hcentres"), 47: align("rights"), 48: align("tops"),
        49: align("vcentres"), 50: align("bottoms"), 51: align("hspace"), 52: function(),
        53: database(), 54: field(), 55: align("vspace"), 56: align("hband"), 57: align("vband"),
        58: align("width"), 59: align("height"), 60: tango("edit-delete"), 61: tango("edit-select-all"),
        62: position(), 63: size_arrows(), 64: front_back(True), 65: front_back(False),
        66: tango("folder"), 67: tab_order(), 68: tango("edit-find"), 69: tango("edit-find-replace"),
        70: expression(), 71: tango("media-playback-start"), 72: table(), 73: member(SKY),
        74: member(PURPLE, "diamond"), 75: trace_into(), 76: tango("media-playback-stop"),
        77: evaluate(), 78: class_picture(), 79: event(), 80: variable(), 81: breakpoint(),
        82: run_to_cursor(), 83: step_over(), 84: style(), 85: aggregate(), 86: formatting(),
        87: inspector(), 88: tree(), 89: tree(objects=True), 90: tango("preferences-system"),
        91: tango("help-browser"), 92: tango("system-log-out"), 93: edit_object(), 94: report_settings(),
        95: zoom(), 96: tango("document-save-as"), 97: tango("document-print"), 98: child_band(),
        99: inherited(),
    }
    tiles = []
    for index in range(100):
        tile = to_tile(pictures[index], 16)
        tiles += [tile, disabled(tile)]
    return tiles


def preview_pictures():
    pictures = {
        0: tango("document-open"), 1: tango("document-save"), 2: tango("document-print"), 3: export(),
        4: tango("edit-find"), 5: thumbnails(), 7: page_settings(), 8: tango("go-first"),
        9: tango("go-previous"), 10: tango("go-next"), 11: tango("go-last"), 12: outline(),
        13: tree_box(False), 14: tree_box(True), 15: zoom("+"), 16: zoom("-"), 21: edit_object(),
        22: tango("view-fullscreen"), 23: tango("mail-message-new"), 24: pdf(),
    }
    return [to_tile(pictures.get(index, blank()), 16) for index in range(25)]


def object_pictures():
    pictures = {
        0: arrow_cursor(), 1: bands(), 2: memo(), 3: tango("image-x-generic"), 4: subreport(),
        5: line("straight"), 6: draw_category(), 7: line("diagonal"), 8: shape("rect"),
        9: shape("roundrect"), 10: shape("ellipse"), 11: shape("triangle"), 12: control("label"),
        13: control("edit"), 14: control("memo"), 15: control("button"), 16: control("checkbox"),
        17: control("radio"), 18: control("listbox"), 19: control("combobox"), 20: control("date"),
        21: dmp_command(), 22: ole(), 23: barcode(), 24: check_object(), 25: chart(), 26: rich_text(),
        27: hand(), 28: zoom(), 29: edit_text_tool(), 30: copy_format(), 31: shape("diamond"),
        32: system_text(), 33: control("bevel"), 34: report(), 35: report_page(), 36: dialog_page(),
        37: data_page(), 40: band(), 41: control("lookup"), 42: cross_tab(), 43: control("groupbox"),
        44: control("panel"), 45: control("bitbtn"), 46: control("speedbutton"), 47: control("maskedit"),
        48: control("checklistbox"), 49: cross_tab(db=True), 50: gradient(), 51: database(), 52: table(),
        53: query(), 63: line("end"), 64: line("start"), 65: line("both"), 66: other_category(),
    }
    return [to_tile(pictures.get(index, blank()), 16) for index in range(70)]


def wizard_pictures():
    document = tango("x-office-document", 32)
    pictures = [
        document,
        overlay(document, wand_badge(), 14, 14),
        database(32),
        table(32),
        overlay(database(32), question_badge(), 16, 16),
        tango("x-office-document-template", 32),
    ]
    return [to_tile(picture, 32) for picture in pictures]


def main():
    os.makedirs(OUT, exist_ok=True)
    write_strip("desgn_buttons.png", designer_pictures(), 20, 16)
    write_strip("preview_buttons.png", preview_pictures(), 25, 16)
    write_strip("object_buttons.png", object_pictures(), 10, 16)
    write_strip("wizard_buttons.png", wizard_pictures(), 6, 32)


if __name__ == "__main__":
    main()
