#!/usr/bin/env python3
"""Fails when a text a user reads is not translated.

Runs lupdate over the current sources into a copy of the committed .ts (so a
.ts that is stale is caught, not only an incomplete one) and then fails on
any text with no translation (new in the sources, or left unfinished), any
empty translation, any entry whose text is no longer in the sources, and any
translation that drops or adds a %1-style placeholder.

  checktranslations.py --lupdate PATH --ts FILE --root DIR FOLDER...
"""
import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def placeholders(text):
    return sorted(set(re.findall(r"%L?\d+|%n", text or "")))


def problems_of(ts_path):
    problems = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "missing"
            forms = [] if translation is None else (
                [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""])
            shown = f"{name}: {source!r}"
            if kind in ("vanished", "obsolete"):
                problems.append(f"no longer in the sources: {shown}")
            elif kind == "unfinished":
                problems.append(f"not translated: {shown}")
            elif kind == "missing" or any(not f.strip() for f in forms):
                problems.append(f"empty translation: {shown}")
            elif any(placeholders(f) != placeholders(source) for f in forms):
                problems.append(f"placeholders differ: {shown}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        current = f"{folder}/current.ts"
        shutil.copyfile(args.ts, current)
        run = subprocess.run(
            [args.lupdate, "-I", ".", "-locations", "none", *args.folders, "-ts", current],
            cwd=args.root, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr, sep="\n")
            print("lupdate failed")
            return 1
        problems = problems_of(current)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} text(s) need work in {args.ts}: run the update_translations "
              "target and translate them")
        return 1
    print("every text is translated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
