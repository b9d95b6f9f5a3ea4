#!/usr/bin/python3
"""Splits targets.tsv into chunks for the gloss writers, each with examples.

chunk-NN.tsv holds about --size pairs of targets.tsv (all pairs of a reading
in one chunk), with its header. chunk-NN.context.tsv gives, for each of its
pairs, up to --examples lines of running Nôm text where that character
stands for that syllable:

    reading<TAB>character<TAB>word<TAB>word characters<TAB>line<TAB>line characters

"word" is the word unit the text marked around the syllable, "line" the text
around it (at most --window syllables either side, the word in [brackets]).
Lines of prose (five syllables or more) come before vocabulary entries, and
each example shows another word where the text has one. A pair that the text
never writes has one row with the example columns empty.
"""

import argparse
import collections
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the data
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_targets import HERE, ROOT, spell  # noqa: E402


def read_targets(path):
    header, rows = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                header = line
                continue
            if line.strip():
                rows.append(line.rstrip("\n").split("\t"))
    return header, rows


def read_lines(path):
    """Each line as a list of word units, each a list of (syllable, character)."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for text in f:
            if text.startswith("#") or not text.strip():
                continue
            syllables, characters = text.rstrip("\n").split("\t")
            units = [u.split() for u in syllables.split("|")]
            units = [u for u in units if u]
            chars = list(characters)
            if sum(len(u) for u in units) != len(chars):
                continue
            line, k = [], 0
            for unit in units:
                line.append([(spell(s), chars[k + i]) for i, s in enumerate(unit)])
                k += len(unit)
            lines.append(line)
    return lines


def show(line, at, window):
    """The line around unit at: syllables and characters, the unit in brackets."""
    flat = []
    for u, unit in enumerate(line):
        for s, c in unit:
            flat.append((u, s, c))
    first = next(i for i, f in enumerate(flat) if f[0] == at)
    last = max(i for i, f in enumerate(flat) if f[0] == at)
    lo, hi = max(0, first - window), min(len(flat), last + 1 + window)
    syl, chars = [], []
    for i in range(lo, hi):
        u, s, c = flat[i]
        if i == first:
            syl.append("[")
            chars.append("[")
        syl.append(s)
        chars.append(c)
        if i == last:
            syl.append("]")
            chars.append("]")
    text = " ".join(syl).replace("[ ", "[").replace(" ]", "]")
    if lo > 0:
        text = "… " + text
        chars.insert(0, "…")
    if hi < len(flat):
        text += " …"
        chars.append("…")
    return text, "".join(chars)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--targets", default=os.path.join(HERE, "targets.tsv"))
    p.add_argument("--lines", default=os.path.join(ROOT, "..", "shared", "data", "nom-usage", "lines.tsv"))
    p.add_argument("--output", default="/tmp/meanings/chunks")
    p.add_argument("--size", type=int, default=1500)
    p.add_argument("--examples", type=int, default=3)
    p.add_argument("--window", type=int, default=8)
    args = p.parse_args()

    header, rows = read_targets(args.targets)
    lines = read_lines(args.lines)

    # (reading, character) -> [(prose?, line index, unit index)]
    seen = collections.defaultdict(list)
    for n, line in enumerate(lines):
        prose = sum(len(u) for u in line) >= 5
        for u, unit in enumerate(line):
            for s, c in unit:
                seen[(s, c)].append((0 if prose else 1, n, u))

    def examples(reading, character):
        found = sorted(set(seen.get((reading, character), [])))
        chosen, words = [], set()
        # Another word first; then any other line.
        for want_new_word in (True, False):
            for prose, n, u in found:
                if len(chosen) == args.examples:
                    break
                word = tuple(lines[n][u])
                if (n, u) in [(c[1], c[2]) for c in chosen]:
                    continue
                if want_new_word and word in words:
                    continue
                chosen.append((prose, n, u))
                words.add(word)
        out = []
        for _prose, n, u in chosen:
            unit = lines[n][u]
            text, chars = show(lines[n], u, args.window)
            out.append((" ".join(s for s, _ in unit), "".join(c for _, c in unit), text, chars))
        return out

    # Readings in order, cut into chunks of about the same size.
    by_reading = collections.OrderedDict()
    for row in rows:
        by_reading.setdefault(row[0], []).append(row)
    count = max(1, round(len(rows) / args.size))
    per_chunk = len(rows) / count
    chunks, current, done = [], [], 0
    for reading_rows in by_reading.values():
        if current and done + len(current) + len(reading_rows) / 2 > per_chunk * (len(chunks) + 1) \
                and len(chunks) < count - 1:
            chunks.append(current)
            done += len(current)
            current = []
        current.extend(reading_rows)
    chunks.append(current)

    os.makedirs(args.output, exist_ok=True)
    with_examples = 0
    for i, chunk in enumerate(chunks, 1):
        base = os.path.join(args.output, f"chunk-{i:02d}")
        with open(base + ".tsv", "w", encoding="utf-8", newline="\n") as out:
            out.write(header)
            for row in chunk:
                out.write("\t".join(row) + "\n")
        with open(base + ".context.tsv", "w", encoding="utf-8", newline="\n") as out:
            out.write("# reading\tcharacter\tword\tword characters\tline\tline characters\n")
            for row in chunk:
                found = examples(row[0], row[1])
                with_examples += bool(found)
                for example in found or [("", "", "", "")]:
                    out.write("\t".join([row[0], row[1], *example]) + "\n")
        print(f"{base}.tsv: {len(chunk)} pairs, {chunk[0][0]} … {chunk[-1][0]}", file=sys.stderr)
    print(f"{len(rows)} pairs in {len(chunks)} chunks; {with_examples} pairs have examples",
          file=sys.stderr)


if __name__ == "__main__":
    main()
