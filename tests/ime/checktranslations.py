#!/usr/bin/env python3
"""Every text of the input method's that a user reads (_("...") in ime/) is in
the template and translated in each language's file, and neither holds a text
the sources no longer have. Prints what needs work; exits 1 when anything does."""
import argparse
import pathlib
import re
import sys

SOURCE_TEXT = re.compile(r'\b_\("((?:[^"\\]|\\.)*)"\)')
QUOTED = re.compile(r'^"((?:[^"\\]|\\.)*)"\s*$')


def source_texts(folder):
    texts = set()
    for path in sorted(folder.glob("*.h")) + sorted(folder.glob("*.cpp")):
        texts.update(SOURCE_TEXT.findall(path.read_text(encoding="utf-8")))
    return texts


def entries(path):
    """msgid -> msgstr of a .po or .pot file, the header left out."""
    found = {}
    key, current = None, None
    parts = {"msgid": "", "msgstr": ""}

    def finish():
        if parts["msgid"]:
            found[parts["msgid"]] = parts["msgstr"]

    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("msgid "):
            finish()
            parts = {"msgid": "", "msgstr": ""}
            key, line = "msgid", line[len("msgid "):]
        elif line.startswith("msgstr "):
            key, line = "msgstr", line[len("msgstr "):]
        match = QUOTED.match(line)
        if key is None or not match:
            raise SystemExit(f"{path}: cannot read: {line}")
        parts[key] += match.group(1)
    finish()
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sources", required=True, type=pathlib.Path)
    parser.add_argument("--template", required=True, type=pathlib.Path)
    parser.add_argument("languages", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    texts = source_texts(args.sources)
    problems = []
    template = entries(args.template)
    problems += [f"{args.template}: lacks {t!r}" for t in sorted(texts - template.keys())]
    problems += [f"{args.template}: {t!r} is no longer in the sources"
                 for t in sorted(template.keys() - texts)]
    for po in args.languages:
        translated = entries(po)
        problems += [f"{po}: not translated: {t!r}" for t in sorted(texts)
                     if not translated.get(t)]
        problems += [f"{po}: {t!r} is no longer in the sources"
                     for t in sorted(translated.keys() - texts)]
    for problem in problems:
        print(problem)
    if not texts:
        print(f"no text found in {args.sources}")
        return 1
    print(f"{len(texts)} text(s), {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
