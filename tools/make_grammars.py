#!/usr/bin/env python3
# Writes the four dialect grammar documents (src/script/grammars/*.xml) from the
# tables in tools/grammars/grammar_tables.txt. Run once after changing the tables:
#   python3 tools/make_grammars.py
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "tools", "grammars", "grammar_tables.txt")
OUTPUT = os.path.join(ROOT, "src", "script", "grammars")
FILES = {"PascalScript": "pascal.xml", "C++Script": "cpp.xml", "BasicScript": "basic.xml", "JScript": "js.xml"}
# Order in which attributes are written; the reader does not care.
ATTRIBUTE_ORDER = ["text", "type", "add", "addtext", "node", "err", "term", "skip", "opt"]
SWITCHES = {"switch", "optionalswitch"}
LOOPS = {"loop", "optionalloop"}


class NotationError(Exception):
    pass


def escape(value):
    out = []
    for ch in value:
        if ch in '\n\r"&<>':
            out.append("&#%d;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


class Element:
    def __init__(self, name, attrs=None, children=None):
        self.name = name
        self.attrs = attrs or {}
        self.children = children or []

    def write(self, out, depth):
        pad = "  " * depth
        attrs = "".join(' %s="%s"' % (k, escape(self.attrs[k])) for k in ATTRIBUTE_ORDER if k in self.attrs)
        unknown = set(self.attrs) - set(ATTRIBUTE_ORDER)
        if unknown:
            raise NotationError("unknown attributes %s on %s" % (unknown, self.name))
        if not self.children:
            out.append("%s<%s%s/>" % (pad, self.name, attrs))
            return
        out.append("%s<%s%s>" % (pad, self.name, attrs))
        for child in self.children:
            child.write(out, depth + 1)
        out.append("%s</%s>" % (pad, self.name))


def tokenize(text):
    tokens = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch.isspace():
            i += 1
        elif ch == '"':
            end = text.index('"', i + 1)
            tokens.append(("str", text[i + 1:end]))
            i = end + 1
        elif ch in "();|[],=":
            tokens.append(("sym", ch))
            i += 1
        else:
            m = re.match(r"[A-Za-z0-9_]+", text[i:])
            if not m:
                raise NotationError("unexpected %r in %r" % (ch, text))
            tokens.append(("word", m.group(0)))
            i += len(m.group(0))
    return tokens


class ItemParser:
    def __init__(self, text):
        self.tokens = tokenize(text)
        self.pos = 0

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else (None, None)

    def take(self, kind=None, value=None):
        tok = self.peek()
        if tok[0] is None or (kind and tok[0] != kind) or (value and tok[1] != value):
            raise NotationError("expected %s %s at %s in %r" % (kind, value, tok, self.tokens))
        self.pos += 1
        return tok[1]

    def items(self, separator):
        result = [self.item()]
        while self.peek() == ("sym", separator):
            self.take()
            result.append(self.item())
        return result

    def item(self):
        kind = self.take("word")
        element = Element(kind)
        if self.peek()[0] == "str":
            element.attrs["text"] = self.take()
        if self.peek() == ("sym", "("):
            self.take()
            element.children = self.items("|" if kind in SWITCHES else ";")
            self.take("sym", ")")
        if self.peek() == ("sym", "["):
            self.take()
            self.attributes(element)
            self.take("sym", "]")
        return element

    def attributes(self, element):
        while True:
            word = self.take("word")
            if word == "add":
                element.attrs["add"] = self.take("word")
                if self.peek()[0] == "str":
                    element.attrs["addtext"] = self.take()
            elif word == "node":
                element.attrs["node"] = self.take("word")
            elif re.fullmatch(r"err\d+", word):
                element.attrs["err"] = word
            elif word == "term":
                element.attrs["term"] = "1"
            elif word == "no":
                self.take("word", "skip")
                element.attrs["skip"] = "0"
            elif word == "skip":
                element.attrs["skip"] = "1"
            elif word == "opt":
                element.attrs["opt"] = "1"
            else:
                raise NotationError("unknown attribute %r" % word)
            if self.peek() != ("sym", ","):
                return
            self.take()

    def at_end(self):
        return self.pos == len(self.tokens)


def parse_rule(row):
    m = re.fullmatch(r"\| (.+?) \| (.*) \|", row)
    if not m:
        raise NotationError("bad rule row %r" % row)
    head, body = m.group(1), m.group(2)
    hm = re.fullmatch(r"([a-z0-9_]+)(?: \[node ([a-z0-9_]+)\])?", head)
    if not hm:
        raise NotationError("bad rule name %r" % head)
    rule = Element(hm.group(1))
    if hm.group(2):
        rule.attrs["node"] = hm.group(2)
    if body != "(nothing)":
        parser = ItemParser(body)
        rule.children = parser.items(";")
        if not parser.at_end():
            raise NotationError("trailing text in %r" % row)
    return rule


def read_tables(path):
    dialects = {}
    current = None
    for line in open(path, encoding="utf-8").read().split("\n"):
        if not line or line.startswith("#"):
            continue
        if line.startswith("dialect "):
            name = line[len("dialect "):]
            current = {"settings": [], "keywords": [], "errors": [], "types": [], "rules": []}
            dialects[name] = current
        elif line == "end":
            current = None
        elif line.startswith("setting "):
            key, value = line[len("setting "):].split(" ", 1)
            current["settings"].append((key, value))
        elif line.startswith("keywords "):
            current["keywords"] = line[len("keywords "):].split()
        elif line.startswith("error "):
            key, text = line[len("error "):].split(" ", 1)
            current["errors"].append((key, text))
        elif line.startswith("type "):
            name, type_name = line[len("type "):].split(" ")
            current["types"].append((name, type_name))
        elif line.startswith("| "):
            current["rules"].append(parse_rule(line))
        else:
            raise NotationError("unexpected line %r" % line)
    return dialects


def grammar_document(name, tables):
    parser = Element("parser")
    for key, value in tables["settings"]:
        parser.children.append(Element(key, {"text": value}))
    parser.children.append(Element("keywords", children=[Element(word) for word in tables["keywords"]]))
    parser.children.append(Element("errors", children=[Element(key, {"text": text}) for key, text in tables["errors"]]))
    types = Element("types", children=[Element(t, {"type": v}) for t, v in tables["types"]])
    root = Element("language", {"text": name}, [parser, types] + tables["rules"])
    out = ['<?xml version="1.0"?>']
    root.write(out, 0)
    return "\n".join(out) + "\n"


def main():
    dialects = read_tables(TABLES)
    if list(dialects) != list(FILES):
        raise NotationError("expected the dialects %s, found %s" % (list(FILES), list(dialects)))
    os.makedirs(OUTPUT, exist_ok=True)
    for name, tables in dialects.items():
        path = os.path.join(OUTPUT, FILES[name])
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(grammar_document(name, tables))
        print("wrote %s (%d rules)" % (os.path.relpath(path, ROOT), len(tables["rules"])))


if __name__ == "__main__":
    try:
        main()
    except NotationError as e:
        sys.exit("make_grammars: %s" % e)
