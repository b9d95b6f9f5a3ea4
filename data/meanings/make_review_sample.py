#!/usr/bin/python3
"""Makes a review sample of the glosses that are new or changed since a commit.

The rows of glosses.tsv whose pair had no gloss at --before, or another one,
are the population; --count of them (all when fewer) are drawn at random with
--seed and written, in random order, as

    id<TAB>reading<TAB>character<TAB>code point<TAB>gloss<TAB>unihan english
      <TAB>usage count<TAB>example lines

with up to --examples lines of running Nôm text where the character stands
for the syllable ("syllables = characters", the word in [brackets], lines
apart by " || "). strata.tsv beside it gives each id the dictionary's mark
of the pair (sv or nom, "-" when unmarked) and whether the row is new or
changed. The sample says nothing about the verdicts: a reviewer who did not
write the glosses judges it.
"""

import argparse
import os
import random
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the data
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_chunks import read_lines, show  # noqa: E402
from make_targets import HERE, ROOT, query, read_password, read_unihan, read_usage  # noqa: E402


def parse_glosses(text):
    rows = {}
    for line in text.split("\n"):
        if line.startswith("#") or not line.strip():
            continue
        reading, character, gloss = line.split("\t")
        rows[(reading, character)] = gloss
    return rows


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--before", required=True, help="the commit the new and changed rows are counted from")
    p.add_argument("--glosses", default=os.path.join(HERE, "glosses.tsv"))
    p.add_argument("--dictionary", default=os.path.join(ROOT, "build", "bin", "zor.dat"),
                   help="the bundled dictionary, for the marks (give a copy)")
    p.add_argument("--password-source", default=os.path.join(ROOT, "secrets", "builtinpassword.cpp"))
    p.add_argument("--usage", default=os.path.join(ROOT, "data", "nom-usage", "syllables.tsv"))
    p.add_argument("--unihan", default="/usr/share/unicode")
    p.add_argument("--lines", default=os.path.join(ROOT, "..", "shared", "data", "nom-usage", "lines.tsv"))
    p.add_argument("--count", type=int, default=400)
    p.add_argument("--seed", type=int, required=True)
    p.add_argument("--examples", type=int, default=3)
    p.add_argument("--window", type=int, default=8)
    p.add_argument("--output", default=os.path.join(HERE, "review-2"))
    args = p.parse_args()

    relative = os.path.relpath(os.path.abspath(args.glosses), ROOT)
    old_text = subprocess.run(["git", "-C", ROOT, "show", f"{args.before}:{relative}"], capture_output=True,
                              check=True).stdout.decode("utf-8")
    old = parse_glosses(old_text)
    with open(args.glosses, encoding="utf-8") as f:
        now = parse_glosses(f.read())
    population = sorted((pair, "new" if pair not in old else "changed") for pair, gloss in now.items()
                        if old.get(pair) != gloss)

    rng = random.Random(args.seed)
    chosen = population if len(population) <= args.count else rng.sample(population, args.count)
    rng.shuffle(chosen)

    password = read_password(args.password_source)
    marks = {(v, h): k for v, h, k in query(args.dictionary, password, "select viet, han, kind from marks;")}
    usage = read_usage(args.usage)
    _vietnamese, definition = read_unihan(args.unihan)
    lines = read_lines(args.lines)
    seen = {}
    for n, line in enumerate(lines):
        prose = sum(len(u) for u in line) >= 5
        for u, unit in enumerate(line):
            for s, c in unit:
                seen.setdefault((s, c), []).append((0 if prose else 1, n, u))

    def examples(pair):
        found = sorted(set(seen.get(pair, [])))
        out, words = [], set()
        for want_new_word in (True, False):
            for _prose, n, u in found:
                if len(out) == args.examples:
                    break
                word = tuple(lines[n][u])
                key = (n, u)
                if any(key == k for k, _ in out) or (want_new_word and word in words):
                    continue
                text, chars = show(lines[n], u, args.window)
                out.append((key, f"{text} = {chars}"))
                words.add(word)
        return " || ".join(text for _, text in out)

    os.makedirs(args.output, exist_ok=True)
    with open(os.path.join(args.output, "sample.tsv"), "w", encoding="utf-8", newline="\n") as out, \
            open(os.path.join(args.output, "strata.tsv"), "w", encoding="utf-8", newline="\n") as strata:
        out.write("# id\treading\tcharacter\tcode point\tgloss\tunihan english\tusage count\t"
                  "example lines (syllables = characters, the unit in [brackets])\n")
        for i, ((v, h), state) in enumerate(chosen, 1):
            english = definition.get(h, "").replace("\t", " ")
            out.write(f"{i}\t{v}\t{h}\tU+{ord(h):04X}\t{now[(v, h)]}\t{english}\t{usage.get((v, h), 0)}\t"
                      f"{examples((v, h))}\n")
            strata.write(f"{i}\t{marks.get((v, h), '-')}\t{state}\n")
    print(f"{len(population)} rows new or changed since {args.before} "
          f"({sum(1 for _, s in population if s == 'new')} new); {len(chosen)} in the sample (seed {args.seed})",
          file=sys.stderr)


if __name__ == "__main__":
    main()
