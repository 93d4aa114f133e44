#!/usr/bin/env python3
"""Everything on the slide, held against an independent reading of the decks.

For every .pptx/.pptm of the shared corpus, the slides' XML is read here
(zipfile and ElementTree, not the engine): the text of every paragraph of
every shape and table cell, and every table's rows x columns. The program
converts the decks with Content=all into Markdown, HTML, RTF, plain text and
JSON; each output is read back (pandoc for Markdown, HTML and RTF, Python's
json for JSON, the file itself for plain text) and must hold every paragraph
text, and pandoc must find in the HTML and the Markdown the tables of the
deck, each with its rows and columns.

    content_corpus.py PROGRAM CORPUS
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "p": "http://schemas.openxmlformats.org/presentationml/2006/main",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
}
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
FURNITURE = {"dt", "ftr", "sldNum", "hdr"}


def norm(text):
    # pandoc gives its text in NFC (a CJK compatibility ideograph becomes its
    # unified one): both sides are compared so.
    return unicodedata.normalize("NFC", re.sub(r"\s+", " ", text).strip())


def paragraph_text(p):
    # DrawingML text only: an equation's text (m:t of Office Math) is not
    # read by the program.
    parts = []
    for node in p.iter():
        if node.tag == "{%s}t" % NS["a"] and node.text:
            parts.append(node.text)
        elif node.tag in ("{%s}br" % NS["a"], "{%s}tab" % NS["a"]):
            parts.append(" ")
    return norm("".join(parts))


def slide_parts(z):
    """The slide parts in the presentation's order."""
    pres = ET.fromstring(z.read("ppt/presentation.xml"))
    rels = ET.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
    target = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
    parts = []
    for sld in pres.iterfind("p:sldIdLst/p:sldId", NS):
        t = target.get(sld.get("{%s}id" % NS["r"]))
        if t:
            parts.append(os.path.normpath(os.path.join("ppt", t)).replace("\\", "/"))
    return parts


def read_deck(path):
    """Paragraph texts of shapes and cells, and (rows, columns) of each table."""
    texts, tables = [], []
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        for part in slide_parts(z):
            if part not in names:
                continue
            root = ET.fromstring(z.read(part))
            for sp in root.iter("{%s}sp" % NS["p"]):
                ph = sp.find("p:nvSpPr/p:nvPr/p:ph", NS)
                if ph is not None and ph.get("type") in FURNITURE:
                    continue
                body = sp.find("p:txBody", NS)
                if body is None:
                    continue
                texts.extend(t for t in (paragraph_text(p) for p in body.iterfind("a:p", NS)) if t)
            for tbl in root.iter("{%s}tbl" % NS["a"]):
                columns = len(tbl.findall("a:tblGrid/a:gridCol", NS))
                rows = tbl.findall("a:tr", NS)
                if columns == 0 or not rows:
                    continue
                tables.append((len(rows), columns))
                for tc in tbl.iter("{%s}tc" % NS["a"]):
                    texts.extend(t for t in (paragraph_text(p) for p in tc.iterfind("a:txBody/a:p", NS)) if t)
    return texts, tables


def pandoc_ast(path, reader):
    out = subprocess.run(["pandoc", "-f", reader, "-t", "json", path], capture_output=True, check=True, timeout=120)
    return json.loads(out.stdout)


def ast_text_and_tables(ast):
    """The text and the tables (rows, columns) of a pandoc document; HTML
    blocks in Markdown (a table with merged cells) are read as HTML."""
    words, tables, raw = [], [], []

    def walk(node):
        if isinstance(node, dict):
            kind = node.get("t")
            if kind == "RawBlock" and node["c"][0] == "html":
                raw.append(node["c"][1])
            elif kind == "Str":
                words.append(node["c"])
            elif kind in ("Space", "SoftBreak", "LineBreak"):
                words.append(" ")
            elif kind == "Table":
                c = node["c"]
                head, bodies = c[3], c[4]
                rows = len(head[1]) + sum(len(b[2]) + len(b[3]) for b in bodies)
                tables.append((rows, len(c[2])))
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    walk(ast["blocks"])
    if raw:
        out = subprocess.run(["pandoc", "-f", "html", "-t", "json"], input="\n".join(raw).encode(),
                             capture_output=True, check=True, timeout=120)
        text, more = ast_text_and_tables(json.loads(out.stdout))
        words.append(" " + text + " ")
        tables.extend(more)
    return norm("".join(words)), tables


def json_text(value):
    words = []

    def walk(node):
        if isinstance(node, dict):
            if "runs" in node:
                words.append(" " + "".join(r.get("text", "") for r in node["runs"]) + " ")
            for key, item in node.items():
                if key != "runs":
                    walk(item)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    walk(value)
    return norm("".join(words))


def main():
    program, corpus = sys.argv[1], sys.argv[2]
    if not os.path.isdir(corpus):
        print("no corpus at %s: skipped" % corpus)
        return 77
    decks = sorted(
        os.path.join(d, f)
        for d, _, files in os.walk(corpus)
        for f in files
        if f.lower().endswith((".pptx", ".pptm"))
    )
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "in")
        os.mkdir(src)
        expected = {}
        for i, deck in enumerate(decks):
            try:
                texts, tables = read_deck(deck)
            except (zipfile.BadZipFile, ET.ParseError, KeyError, OSError):
                continue  # not a package this reading can open: nothing to hold against
            name = "deck%03d%s" % (i, os.path.splitext(deck)[1].lower())
            os.symlink(deck, os.path.join(src, name))
            expected[name] = (deck, texts, tables)
        formats = ("md", "html", "rtf", "txt", "json")
        for fmt in formats:
            subprocess.run(
                [program, "-P:Source=%s/*.ppt?,Target=%s/%s/,Content=all,OutputFormat=%s,PureConsole=1,ThreadsCount=2"
                 % (src, work, fmt, fmt)],
                check=True, timeout=600, capture_output=True)
        failures, checked_texts, checked_tables = [], 0, 0
        for name, (deck, texts, tables) in sorted(expected.items()):
            stem = os.path.splitext(name)[0]
            if not os.path.exists(os.path.join(work, "txt", stem + ".txt")):
                continue  # the deck failed to convert (the outline's corpus test names why)
            seen = {}
            for fmt, reader in (("md", "commonmark_x-smart"), ("html", "html"), ("rtf", "rtf")):
                text, found = ast_text_and_tables(pandoc_ast(os.path.join(work, fmt, stem + "." + fmt), reader))
                seen[fmt] = text
                if fmt in ("md", "html") and sorted(found) != sorted(tables):
                    failures.append("%s (%s): tables %s, expected %s" % (deck, fmt, sorted(found), sorted(tables)))
            with open(os.path.join(work, "txt", stem + ".txt"), encoding="utf-8") as f:
                seen["txt"] = norm(f.read())
            with open(os.path.join(work, "json", stem + ".json"), encoding="utf-8") as f:
                seen["json"] = json_text(json.load(f))
            checked_tables += len(tables)
            for t in texts:
                checked_texts += 1
                for fmt, text in seen.items():
                    # pandoc's RTF reader does not join the \u escapes of a
                    # character beyond U+FFFF (two UTF-16 halves) back into one.
                    if fmt == "rtf" and any(ord(ch) > 0xFFFF for ch in t):
                        continue
                    if t not in text:
                        failures.append("%s (%s): text missing: %r" % (deck, fmt, t[:80]))
        print("%d decks, %d paragraph texts, %d tables checked" % (len(expected), checked_texts, checked_tables))
        shown = {}
        for f in failures:
            key = f.split(" (")[0] + " " + f.split("(")[1].split(")")[0]
            shown[key] = shown.get(key, 0) + 1
            if shown[key] <= 2:
                print(f)
        if failures:
            print("%d differences" % len(failures))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
