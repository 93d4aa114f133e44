#!/usr/bin/env python3
"""Validates an outline written as JSON against the schema and prints what
it holds as content.lua prints a document pandoc read: the texts of titles,
paragraphs, shapes and notes one a line, each table as a line "table: R
rows, C columns, H header rows" and a line per row (covered positions left
out, a merged cell's text followed by its rows x columns).
    json_content.py SCHEMA FILE"""
import json
import re
import sys

import jsonschema


def text(runs):
    return re.sub(r"[ \t\n\r\f\v\u00a0]+", " ", "".join(r["text"] for r in runs)).strip(" ")


def paragraphs(items, out):
    for p in items:
        t = text(p["runs"])
        if t:
            out.append(t)


def table(t, out):
    out.append("table: %d rows, %d columns, %d header rows" % (len(t["rows"]), t["columns"], 1 if t["headerRow"] else 0))
    for row in t["rows"]:
        cells = []
        for cell in row:
            if cell.get("covered"):
                continue
            shown = " / ".join(s for s in (text(p["runs"]) for p in cell["paragraphs"]) if s)
            if cell["rowSpan"] > 1 or cell["colSpan"] > 1:
                shown += " %dx%d" % (cell["rowSpan"], cell["colSpan"])
            cells.append(shown)
        out.append("| " + " | ".join(cells) + " |")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    with open(sys.argv[2], encoding="utf-8") as f:
        outline = json.load(f)
    validator.validate(outline)
    out = []
    for slide in outline["slides"]:
        paragraphs([slide["title"]], out)
        paragraphs(slide["paragraphs"], out)
        for item in slide.get("content", []):
            if item["type"] == "shape":
                paragraphs(item["paragraphs"], out)
            else:
                table(item, out)
        paragraphs(slide["notes"], out)
    sys.stdout.write("".join(line + "\n" for line in out))


main()
