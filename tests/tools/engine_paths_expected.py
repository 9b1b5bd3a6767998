#!/usr/bin/env python3
"""Computes the pages the engine-path templates of tests/fixtures/engine/paths
should give, from the same rows (rows.csv, items.csv), with a plain model of
page filling written apart from the engine: bands stack from the page's top,
a band (or a block kept together) that passes the page's bottom starts a new
page, and reprinted headers open every new page.

Writes expected.txt there: "[case]" and then one line a page, the texts of the
page's objects in order joined by '|'.
Run: python3 tests/tools/engine_paths_expected.py
"""
import csv
import itertools
import os

HERE = os.path.join(os.path.dirname(__file__), "..", "fixtures", "engine", "paths")
PAGE = 100 / 25.4 * 96  # a 100 mm page at 96 dpi, no margins


def read(name):
    with open(os.path.join(HERE, name), newline="") as f:
        return list(csv.DictReader(f))


ROWS = read("rows.csv")
ITEMS = read("items.csv")
LINES = [r["line"] for r in ROWS]
GROUPS = [(city, [r["line"] for r in rows]) for city, rows in itertools.groupby(ROWS, key=lambda r: r["city"])]


class Pages:
    """Pages of columns columns (a full column goes on in the next one, the
    last one on a new page) and height height; footer is the height kept free
    at each column's bottom for its footer footer_text (call end_column
    at the end)."""

    def __init__(self, columns=1, height=PAGE, footer=0, footer_text="cf"):
        self.pages = [[]]
        self.y = 0.0
        self.fresh = True  # nothing but reprinted headers on the column yet
        self.reprint = []
        self.columns, self.column, self.height, self.footer = columns, 0, height, footer
        self.footer_text = footer_text

    def end_column(self):
        if self.footer:
            self.put(self.footer_text, 0)

    def new_page(self):
        self.end_column()
        self.column += 1
        if self.column == self.columns:
            self.pages.append([])
            self.column = 0
        self.y = 0.0
        for text, height in self.reprint:
            self.put(text, height)
        self.fresh = True

    def put(self, text, height):
        self.pages[-1].append(text)
        self.y += height

    def add(self, *block):
        """Places the (text, height) bands of block together."""
        height = sum(h for _, h in block)
        if self.y + height > self.height - self.footer + 1e-6 and not self.fresh:
            self.new_page()
        for text, h in block:
            self.put(text, h)
        self.fresh = False


def reprint_data_header(columns=1, column_header=False):
    p = Pages(columns)
    opening = [("col", 20)] if column_header else []
    p.reprint = opening + [("hdr", 20)]
    for text, height in p.reprint:
        p.add((text, height))
    for line in LINES:
        p.add((line, 20))
    p.reprint = opening
    p.add(("end", 20))
    return p.pages


def reprint_under_page_header():
    p = Pages(footer=20, footer_text="pf")
    p.reprint = [("ph", 20), ("hdr", 20)]
    p.add(("ph", 20))
    p.add(("hdr", 20))
    for line in LINES:
        p.add((line, 20))
    p.reprint = [("ph", 20)]
    p.add(("end", 20))
    p.end_column()
    return p.pages


def reprint_group_header(columns=1):
    p = Pages(columns)
    for city, lines in GROUPS:
        p.reprint = [(city, 20)]
        p.add((city, 20))
        for line in lines:
            p.add((line, 20))
        p.add(("gf", 20))
        p.reprint = []
    return p.pages


def keep_header(reprint=False):
    # A reprinted header moved with its first row is not printed twice.
    p = Pages()
    p.add(("title", 350))
    p.add(("hdr", 20), (LINES[0], 20))
    if reprint:
        p.reprint = [("hdr", 20)]
    for line in LINES[1:]:
        p.add((line, 20))
    return p.pages


def keep_footer():
    p = Pages()
    p.add(("title", 100))
    for line in LINES[:-1]:
        p.add((line, 20))
    p.add((LINES[-1], 20), ("end", 100))
    return p.pages


def child_bands(keep):
    p = Pages()
    p.add(("title", 30))
    for line in LINES:
        if keep:
            p.add((line, 20), ("c" + line, 20))
        else:
            p.add((line, 20))
            p.add(("c" + line, 20))
    return p.pages


def keep_child_chain():
    p = Pages()
    p.add(("title", 30))
    for line in LINES:
        p.add((line, 20), ("c" + line, 20), ("cc" + line, 20))
    return p.pages


def keep_details_together():
    p = Pages()
    p.add(("title", 330))
    for line in LINES:
        p.add((line, 20), *[(i["item"], 20) for i in ITEMS if i["line"] == line])
    return p.pages


def group_keep_together(columns=1):
    # A group moved whole opens its new page itself: a reprinted header
    # changes nothing.
    p = Pages(columns)
    for city, lines in GROUPS:
        p.add((city, 20), *[(line, 20) for line in lines], ("gf", 20))
    return p.pages


def start_new_page():
    # Every group fits its page: reprinting its header changes nothing.
    p = Pages()
    for i, (city, lines) in enumerate(GROUPS):
        if i:
            p.new_page()
        for text in [city] + lines + ["gf"]:
            p.add((text, 20))
    return p.pages


def data_start_new_page():
    p = Pages()
    for m in range(1, 4):
        if m > 1:
            p.new_page()
        p.add(("m%d" % m, 20))
    p.add(("end", 20))
    return p.pages


def footer_after_each():
    p = Pages()
    for m in range(1, 6):
        for text in ["m%d" % m, "d1", "d2", "f"]:
            p.add((text, 20))
    return p.pages


def print_if_detail_empty(printed):
    p = Pages()
    p.add(("title", 20))
    for line in LINES:
        items = [i["item"] for i in ITEMS if i["line"] == line]
        if items or printed:
            for text in [line] + items:
                p.add((text, 20))
    return p.pages


def column_footer():
    p = Pages(2, footer=20)
    for line in LINES:
        p.add((line, 20))
    p.end_column()
    return p.pages


def child_of_invisible(printed):
    p = Pages()
    p.add(("title", 20))
    for line in LINES if printed else []:
        p.add(("c" + line, 20))
    return p.pages


def empty_pages(printed):
    # Page 2's master has no rows, page 3 has no master at all.
    return [["first"], ["second"], ["third"]] if printed else [["first"]]


def title_and_header(title_first):
    p = Pages()
    p.reprint = [("ph", 20)]
    p.add(*([("title", 20), ("ph", 20)] if title_first else [("ph", 20), ("title", 20)]))
    for line in LINES:
        p.add((line, 20))
    return p.pages


def plain_rows(height=PAGE):
    p = Pages(height=height)
    for line in LINES:
        p.add((line, 20))
    return p.pages


def reprint_nested_groups():
    p = Pages()
    for city, rows in itertools.groupby(ROWS, key=lambda r: r["city"]):
        p.reprint = [(city, 20)]
        p.add((city, 20))
        for part, lines in itertools.groupby(rows, key=lambda r: r["part"]):
            p.reprint = [(city, 20), ("p" + part, 20)]
            p.add(("p" + part, 20))
            for r in lines:
                p.add((r["line"], 20))
            p.add(("pf", 20))
            p.reprint = [(city, 20)]
        p.add(("gf", 20))
        p.reprint = []
    return p.pages


def keep_footer_reprinted_header():
    p = Pages()
    p.add(("title", 100))
    p.reprint = [("hdr", 20)]
    p.add(("hdr", 20))
    for line in LINES[:-1]:
        p.add((line, 20))
    p.add((LINES[-1], 20), ("end", 100))
    return p.pages


def overlay():
    # The overlay lies over the page's top and takes no room.
    p = Pages()
    p.reprint = [("ov", 0)]
    p.add(("ov", 0))
    for line in LINES:
        p.add((line, 20))
    return p.pages


def across(rows, cells, width=PAGE, first_left=100):
    """Vertical bands: each horizontal row "r<n>" and then its cells, 60
    pixels wide, from where the first vertical band stands (right of the row
    labels); the cells past the page's width go on pages to its right, from
    their left edge, row after row."""
    slices, x = [[]], first_left
    for cell in cells:
        if x + 60 > width:
            slices.append([])
            x = 0
        slices[-1].append(cell)
        x += 60
    pages = []
    for number, cut in enumerate(slices):
        page = []
        for row in range(1, rows + 1):
            page += (["r%d" % row] if number == 0 else []) + cut
        pages.append(page)
    return pages


def group_cells():
    cells = []
    for city, lines in GROUPS:
        cells += [city] + lines + ["gf"]
    return cells


CASES = {
    "reprint_data_header": reprint_data_header,
    "reprint_group_header": reprint_group_header,
    "keep_header": keep_header,
    "keep_footer": keep_footer,
    "keep_child": lambda: child_bands(True),
    "child": lambda: child_bands(False),
    "group_keep_together": group_keep_together,
    "start_new_page": start_new_page,
    "footer_after_each": footer_after_each,
    "detail_empty_skipped": lambda: print_if_detail_empty(False),
    "print_if_detail_empty": lambda: print_if_detail_empty(True),
    "reprint_columns_data": lambda: reprint_data_header(2),
    "reprint_columns_group": lambda: reprint_group_header(2),
    "column_footer": column_footer,
    "child_of_invisible_printed": lambda: child_of_invisible(True),
    "child_of_invisible_hidden": lambda: child_of_invisible(False),
    "empty_page_skipped": lambda: empty_pages(False),
    "empty_page_printed": lambda: empty_pages(True),
    "title_before_header": lambda: title_and_header(True),
    "header_before_title": lambda: title_and_header(False),
    "endless_height": lambda: plain_rows(float("inf")),
    "footer_after_each_without_footer": plain_rows,
    "reprint_nested_groups": reprint_nested_groups,
    "keep_footer_reprinted_header": keep_footer_reprinted_header,
    "overlay": overlay,
    "endless_width": lambda: across(2, ["c%d" % n for n in range(1, 9)], float("inf")),
    "vertical_group_chain": lambda: across(1, group_cells()),
    "keep_header_reprinted": lambda: keep_header(reprint=True),
    "group_keep_together_reprinted": group_keep_together,
    "start_new_page_reprinted": start_new_page,
    "group_keep_together_columns": lambda: group_keep_together(columns=2),
    "data_start_new_page": data_start_new_page,
    "reprint_under_page_header": reprint_under_page_header,
    "keep_child_chain": keep_child_chain,
    "keep_details_together": keep_details_together,
    "reprint_under_column_header": lambda: reprint_data_header(2, column_header=True),
    "start_new_page_kept": start_new_page,
    # Cancel on the dialog page ends the build before any page.
    "dialog_ok": lambda: [["built"]],
    "dialog_cancelled": lambda: [],
}

with open(os.path.join(HERE, "expected.txt"), "w") as out:
    for name, build in CASES.items():
        out.write("[%s]\n" % name)
        for page in build():
            out.write("|".join(page) + "\n")
