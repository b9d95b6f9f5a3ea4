#!/usr/bin/env python3
"""Measures how well lines of Han/Nôm characters are read into quốc ngữ.

Usage: read-eval.py LOOKUP [DICTIONARY] [LINES]

LINES (default: the evaluation lines of the shared data) holds
`syllables<TAB>characters`, one character a syllable. For each character it
counts whether the reading the dictionary lists first is right, whether
`LOOKUP --read` reads it right in its line, and whether the right reading is
listed at all (the ceiling); lines of five syllables or more (prose) apart
from the shorter ones (vocabulary entries).
"""
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LINES = os.path.join(HERE, "../../../shared/data/nom-usage/evaluation-lines.tsv")


def load(path):
    lines = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            if raw.startswith("#") or "\t" not in raw:
                continue
            syllables, characters = raw.rstrip("\n").split("\t")
            s = [unicodedata.normalize("NFC", x.lower()) for x in syllables.replace("|", " ").split()]
            c = list(characters)
            if len(s) == len(c):
                lines.append((s, c))
    return lines


def run(lookup, dictionary, args, texts):
    command = [lookup] + args + ["-"]
    if dictionary:
        command[1:1] = ["--dictionary", dictionary]
    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="en")
    done = subprocess.run(command, input="\n".join(texts) + "\n", capture_output=True,
                          text=True, env=env)
    return done.stdout.split("\n\n")


def readings_of(block):
    """The readings a character's answer lists, in order."""
    out = []
    for row in block.strip("\n").split("\n")[1:]:
        parts = row.split("\t")[0].split()
        if len(parts) >= 2 and parts[0].isdigit() and parts[1] not in out:
            out.append(parts[1])
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    lookup = sys.argv[1]
    dictionary = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    lines = load(sys.argv[3] if len(sys.argv) > 3 else DEFAULT_LINES)
    characters = sorted({c for _, cs in lines for c in cs})
    listed = dict(zip(characters, (readings_of(b) for b in run(lookup, dictionary, [], characters))))
    answers = run(lookup, dictionary, ["--read"], ["".join(cs) for _, cs in lines])
    figures = {"prose": [0, 0, 0, 0], "vocabulary": [0, 0, 0, 0]}
    for (syllables, chars), answer in zip(lines, answers):
        read = answer.lstrip("\n").split("\n")[0].split(" ")
        kind = figures["prose" if len(syllables) >= 5 else "vocabulary"]
        for i, (s, c) in enumerate(zip(syllables, chars)):
            own = listed.get(c, [])
            kind[0] += 1
            kind[1] += bool(own) and own[0] == s
            kind[2] += len(read) == len(chars) and read[i] == s
            kind[3] += s in own
    for name, (n, first, line, ceiling) in figures.items():
        print(f"{name}: {n} characters; first listed {100 * first / n:.1f}%, "
              f"read in the line {100 * line / n:.1f}%, listed at all {100 * ceiling / n:.1f}%")


if __name__ == "__main__":
    main()
