#!/usr/bin/python3
"""Makes targets-common.tsv: the usual Sino-Vietnamese reading of the most common characters.

Rule 4 of the gloss list. The common characters are the 3,000 single
characters with the highest counts in rime-essay's essay.txt (word<TAB>count,
traditional characters; ties by code point). For each, the usual
Sino-Vietnamese reading is:

 - the readings given for it in usual-readings.tsv (written by hand where the
   dictionary's marks alone do not pick the reading Vietnamese readers know:
   好 hảo rather than hiếu, 爲 vi and vị, which the marks call Nôm); else
 - among the character's readings that the dictionary marks `sv`, those that
   m17n's Sino-Vietnamese table also lists, else all of them: the one of
   highest weight (ties by reading in code point order).

A reading is kept only when the dictionary's `dict` table holds the pair,
spelled as it spells it; the others are reported, and written into
left-out.tsv by hand with the reason. usual-readings.tsv may also name
characters beyond the 3,000 (a common variant of one of them, as 為 of 爲).

targets.tsv (rules 1-3) is kept as it is; this list is apart from it.
Run with --help for the inputs.
"""

import argparse
import collections
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the data
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_targets import HERE, ROOT, query, read_mim, read_password, read_unihan, read_usage, spell  # noqa: E402

TOP_CHARACTERS = 3000


def read_essay(path):
    counts = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 2 and len(parts[0]) == 1:
                counts[parts[0]] += int(parts[1])
    return counts


def read_usual(path):
    """character -> [readings], in the file's order."""
    usual = collections.OrderedDict()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            usual[parts[0]] = [spell(r) for r in parts[1].split()]
    return usual


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dictionary", default=os.path.join(ROOT, "build", "bin", "zor.dat"),
                   help="the bundled dictionary (give a copy: the shell opens it for writing)")
    p.add_argument("--password-source", default=os.path.join(ROOT, "secrets", "builtinpassword.cpp"),
                   help="the source file holding the built-in password (PELINART_PASSWORD wins)")
    p.add_argument("--essay", default="/usr/share/rime-data/essay.txt", help="rime-essay's word counts")
    p.add_argument("--usual", default=os.path.join(HERE, "usual-readings.tsv"),
                   help="usual readings written by hand: character<TAB>readings<TAB>note")
    p.add_argument("--usage", default=os.path.join(ROOT, "data", "nom-usage", "syllables.tsv"),
                   help="usage counts: reading<TAB>character<TAB>count")
    p.add_argument("--unihan", default="/usr/share/unicode", help="folder of Unihan_Readings.txt(.bz2)")
    p.add_argument("--han-table", default="/usr/share/m17n/vi-han.mim", help="m17n's Sino-Vietnamese table")
    p.add_argument("--output", default=os.path.join(HERE, "targets-common.tsv"), help="the list to write")
    args = p.parse_args()

    password = read_password(args.password_source)
    in_dict = set(tuple(r) for r in query(args.dictionary, password, "select distinct viet, han from dict;"))
    weights = {(v, h): int(w) for v, h, w in query(args.dictionary, password,
                                                   "select viet, han, weight from weights;")}
    marks = {(v, h): k for v, h, k in query(args.dictionary, password, "select viet, han, kind from marks;")}
    han_table = read_mim(args.han_table)
    _vietnamese, definition = read_unihan(args.unihan)
    usage = read_usage(args.usage)
    usual = read_usual(args.usual)

    essay = read_essay(args.essay)
    common = sorted(essay, key=lambda h: (-essay[h], ord(h)))[:TOP_CHARACTERS]
    rank = {h: i + 1 for i, h in enumerate(common)}
    readings_of = collections.defaultdict(list)
    for v, h in in_dict:
        readings_of[h].append(v)

    rows, missing, without = [], [], []
    characters = common + [h for h in usual if h not in rank]
    for h in characters:
        if h in usual:
            chosen, how = usual[h], "hand"
        else:
            sv = [v for v in readings_of.get(h, ()) if marks.get((v, h)) == "sv"]
            both = [v for v in sv if (v, h) in han_table]
            pool = both or sv
            if not pool:
                without.append(h)
                continue
            chosen, how = [sorted(pool, key=lambda v: (-weights.get((v, h), 0), v))[0]], "marks"
        for v in chosen:
            if (v, h) in in_dict:
                rows.append((v, h, how))
            else:
                missing.append((v, h))

    rows.sort(key=lambda r: (r[0], r[1]))
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write("# reading\tcharacter\trank\tchosen by\tmark\tenglish\tusage\n")
        for v, h, how in rows:
            english = definition.get(h, "").replace("\t", " ")
            out.write(f"{v}\t{h}\t{rank.get(h, '-')}\t{how}\t{marks.get((v, h), '-')}\t{english}\t"
                      f"{usage.get((v, h), 0)}\n")

    log = sys.stderr
    print(f"essay: {len(essay)} single characters; {len(common)} most common, {len(characters)} with "
          f"usual-readings.tsv", file=log)
    print(f"pairs: {len(rows)} ({sum(1 for r in rows if r[2] == 'hand')} by hand)", file=log)
    print(f"no reading marked sv and none by hand: {len(without)}: {''.join(without)}", file=log)
    print(f"usual readings not in dict: {len(missing)}: {' '.join(v + ' ' + h for v, h in missing)}", file=log)


if __name__ == "__main__":
    main()
