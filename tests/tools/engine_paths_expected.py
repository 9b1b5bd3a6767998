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
    def __init__(self):
        self.pages = [[]]
        self.y = 0.0
        self.fresh = True  # nothing but reprinted headers on the page yet
        self.reprint = []

    def new_page(self):
        self.pages.append([])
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
        if self.y + height > PAGE + 1e-6 and not self.fresh:
            self.new_page()
        for text, h in block:
            self.put(text, h)
        self.fresh = False


def reprint_data_header():
    p = Pages()
    p.reprint = [("hdr", 20)]
    p.add(("hdr", 20))
    for line in LINES:
        p.add((line, 20))
    p.reprint = []
    p.add(("end", 20))
    return p.pages


def reprint_group_header():
    p = Pages()
    for city, lines in GROUPS:
        p.reprint = [(city, 20)]
        p.add((city, 20))
        for line in lines:
            p.add((line, 20))
        p.add(("gf", 20))
        p.reprint = []
    return p.pages


def keep_header():
    p = Pages()
    p.add(("title", 350))
    p.add(("hdr", 20), (LINES[0], 20))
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


def group_keep_together():
    p = Pages()
    for city, lines in GROUPS:
        p.add((city, 20), *[(line, 20) for line in lines], ("gf", 20))
    return p.pages


def start_new_page():
    p = Pages()
    for i, (city, lines) in enumerate(GROUPS):
        if i:
            p.new_page()
        for text in [city] + lines + ["gf"]:
            p.add((text, 20))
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
}

with open(os.path.join(HERE, "expected.txt"), "w") as out:
    for name, build in CASES.items():
        out.write("[%s]\n" % name)
        for page in build():
            out.write("|".join(page) + "\n")
