#!/usr/bin/env python3
"""Validates outlines written as JSON against the schema and gives the text
of every title, paragraph and notes paragraph, one a line, blanks collapsed,
empty ones left out: what a JSON reader finds, to compare formats by.
    json_texts.py SCHEMA FILE            prints the texts of FILE
    json_texts.py SCHEMA --list LIST     LIST: lines "INPUT<tab>OUTPUT";
                                         writes each INPUT's texts to OUTPUT"""
import json
import re
import sys

import jsonschema


def text(runs):
    # ASCII blanks and the no-break space, as the other formats' tests
    # collapse them.
    return re.sub(r"[ \t\n\r\f\v\u00a0]+", " ", "".join(r["text"] for r in runs)).strip(" ")


def texts(validator, path):
    with open(path, encoding="utf-8") as f:
        outline = json.load(f)
    validator.validate(outline)
    out = []
    for slide in outline["slides"]:
        for t in [text(slide["title"]["runs"])] + [text(p["runs"]) for p in slide["paragraphs"] + slide["notes"]]:
            if t:
                out.append(t + "\n")
    return "".join(out)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    if sys.argv[2] != "--list":
        sys.stdout.write(texts(validator, sys.argv[2]))
        return
    with open(sys.argv[3], encoding="utf-8") as jobs:
        for line in jobs:
            source, target = line.rstrip("\n").split("\t")
            try:
                result = texts(validator, source)
            except Exception as error:  # the failure is what the test shows
                result = "not valid: %s\n" % error
            with open(target, "w", encoding="utf-8") as out:
                out.write(result)


main()
