#!/usr/bin/python3
"""Makes targets.tsv: the (reading, character) pairs that get a written gloss.

The list is the union of three rules, applied once to the bundled dictionary
(its `dict` and `weights` tables) and the usage counts of data/nom-usage:

 1. every pair of the usage counts whose character is on the first page
    (slots 1-9) of its reading in the ranked look-up;
 2. slots 1-3 of the 2,000 most used readings: the readings with the highest
    total count in the usage counts (all characters added up; ties by reading
    in code point order);
 3. the usual reading of the 3,000 most common characters. A character's
    commonness is its highest weight over all its readings in `weights` (the
    number the dictionary builder itself sorts the stroke and radical lists
    by); ties by code point. Only single characters count. The usual reading
    is the first kVietnamese reading of Unihan, in the dictionary's spelling,
    when the character has one; otherwise its reading of highest weight (ties
    by reading in code point order).

Only pairs that the `dict` table holds, spelled as it spells them, are kept.

The ranked look-up orders the characters of a reading (one slot per
character) by weight, highest first, then by code point; a pair without a
weight row weighs 0. This is what lookup::RankedIndex does with no learned
choices; --check-lookup compares it with pelinart-lookup for a sample.

The output is written once and kept: later changes of the ranking do not move
the list. Run with --help for the inputs.
"""

import argparse
import bz2
import collections
import os
import random
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FIRST_PAGE = 9
TOP_READINGS = 2000
TOP_READING_SLOTS = 3
TOP_CHARACTERS = 3000

# ---------------------------------------------------------------------------
# Spelling: NFC, lower case, the tone mark where the dictionary puts it
# (spelling/vietspelling.cpp: hoà, khoá, thuỷ, loè; hoàn, quý, già, gì).

TONE_MARKS = {"\u0300", "\u0301", "\u0303", "\u0309", "\u0323"}
VOWELS = set("aăâeêioôơuưy")
MARKED = set("ăâêôơư")


def spell(reading):
    """A reading in the dictionary's spelling; unchanged when it is not one syllable."""
    text = unicodedata.normalize("NFC", reading.strip()).lower()
    if " " in text:
        return " ".join(spell(word) for word in text.split())
    if not text:
        return text
    tone = None
    base = []
    for ch in unicodedata.normalize("NFD", text):
        if ch in TONE_MARKS:
            if tone is not None:
                return text
            tone = ch
        else:
            base.append(ch)
    letters = list(unicodedata.normalize("NFC", "".join(base)))
    if tone is None:
        return "".join(letters)
    n = len(letters)
    start = 0
    while start < n and letters[start] not in VOWELS:
        start += 1
    # "qu" and "gi" before another vowel are initials.
    if start == 1 and start + 1 < n and letters[start + 1] in VOWELS and (
        (letters[0] == "q" and letters[1] == "u") or (letters[0] == "g" and letters[1] == "i")
    ):
        start = 2
    end = start
    while end < n and letters[end] in VOWELS:
        end += 1
    if end == start or any(c in VOWELS for c in letters[end:]):
        return text
    if end < n:
        at = end - 1
    else:
        at = None
        for k in range(end - 1, start - 1, -1):
            if letters[k] in MARKED:
                at = k
                break
        if at is None:
            length = end - start
            if length == 1:
                at = start
            elif length == 2:
                first, second = letters[start], letters[start + 1]
                glide = (first == "o" and second in "ae") or (first == "u" and second == "y")
                at = start + 1 if glide else start
            else:
                at = start + 1
    letters[at] = unicodedata.normalize("NFC", letters[at] + tone)
    return unicodedata.normalize("NFC", "".join(letters))


# Telex keys of the m17n tables: aa â, aw ă, ee ê, oo ô, ow ơ, uw/w ư, dd đ,
# a last s f r x j for the tone.
TELEX_TONES = {"s": "\u0301", "f": "\u0300", "r": "\u0309", "x": "\u0303", "j": "\u0323"}


def telex(key):
    key = key.lower()
    tone = ""
    if len(key) > 1 and key[-1] in TELEX_TONES:
        tone = TELEX_TONES[key[-1]]
        key = key[:-1]
    text = key.replace("dd", "đ")
    text = text.replace("uwow", "ươ").replace("uow", "ươ")
    text = text.replace("aw", "ă").replace("ow", "ơ").replace("uw", "ư").replace("w", "ư")
    text = text.replace("aa", "â").replace("ee", "ê")
    text = text.replace("oo", "ô")
    if not re.fullmatch("[a-zăâêôơưđ]+", text):
        return ""
    if tone:
        # Put the mark anywhere; spell() moves it to its place.
        vowels = [i for i, c in enumerate(text) if c in VOWELS]
        if not vowels:
            return ""
        text = text[: vowels[-1] + 1] + tone + text[vowels[-1] + 1 :]
    return spell(text)


# ---------------------------------------------------------------------------
# Inputs


def read_password(path):
    if os.environ.get("PELINART_PASSWORD"):
        return os.environ["PELINART_PASSWORD"]
    with open(path, encoding="utf-8") as f:
        found = re.search(r'QByteArrayLiteral\("((?:[^"\\]|\\.)*)"\)', f.read())
    if not found:
        sys.exit(f"make_targets: no password literal in {path}")
    return found.group(1)


def query(dictionary, password, sql):
    """Rows of a query on the encrypted dictionary, through the sqlcipher shell (only reads)."""
    script = "PRAGMA key='%s';\n.mode tabs\n.headers off\n%s\n" % (password.replace("'", "''"), sql)
    done = subprocess.run(
        ["sqlcipher", "-batch", "-bail", dictionary],
        input=script.encode("utf-8"),
        capture_output=True,
        check=False,
    )
    if done.returncode != 0:
        sys.exit("make_targets: sqlcipher: " + done.stderr.decode("utf-8", "replace"))
    rows = []
    for line in done.stdout.decode("utf-8").split("\n"):
        if line == "" or line == "ok":
            continue
        rows.append(line.split("\t"))
    return rows


def read_usage(path):
    counts = collections.Counter()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            reading, character, count = line.rstrip("\n").split("\t")
            counts[(spell(reading), character)] += int(count)
    return counts


def read_unihan(directory):
    vietnamese, definition = {}, {}
    path = os.path.join(directory, "Unihan_Readings.txt.bz2")
    opener = bz2.open if os.path.exists(path) else open
    if not os.path.exists(path):
        path = os.path.join(directory, "Unihan_Readings.txt")
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            ch = chr(int(parts[0][2:], 16))
            if parts[1] == "kVietnamese":
                vietnamese[ch] = [spell(r) for r in parts[2].split()]
            elif parts[1] == "kDefinition":
                definition[ch] = parts[2]
    return vietnamese, definition


def read_mim(path):
    """(reading, character) pairs of an m17n table."""
    pairs = set()
    entry = re.compile(r'^\s*\("([a-z]+)"\s+(?:\("([^"]*)"\)|\?(\S))\)')
    in_map = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(" (map"):
                in_map = True
                continue
            if not in_map:
                continue
            m = entry.match(line)
            if not m:
                continue
            reading = telex(m.group(1))
            if not reading:
                continue
            for ch in m.group(2) if m.group(2) is not None else m.group(3):
                pairs.add((reading, ch))
    return pairs


# ---------------------------------------------------------------------------


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--dictionary", default=os.path.join(ROOT, "build", "bin", "zor.dat"),
                   help="the bundled dictionary (give a copy: the shell opens it for writing)")
    p.add_argument("--password-source", default=os.path.join(ROOT, "secrets", "builtinpassword.cpp"),
                   help="the source file holding the built-in password (PELINART_PASSWORD wins)")
    p.add_argument("--usage", default=os.path.join(ROOT, "data", "nom-usage", "syllables.tsv"),
                   help="usage counts: reading<TAB>character<TAB>count")
    p.add_argument("--unihan", default="/usr/share/unicode", help="folder of Unihan_Readings.txt(.bz2)")
    p.add_argument("--han-table", default="/usr/share/m17n/vi-han.mim",
                   help="m17n's Sino-Vietnamese table, for the kind column")
    p.add_argument("--output", default=os.path.join(HERE, "targets.tsv"), help="the list to write")
    p.add_argument("--check-lookup", metavar="PROGRAM",
                   help="compare the first pages with this pelinart-lookup for a sample of readings")
    p.add_argument("--check-count", type=int, default=300, help="readings to compare (0: all)")
    args = p.parse_args()

    password = read_password(args.password_source)
    entries = query(args.dictionary, password, "select distinct viet, han from dict;")
    weight_rows = query(args.dictionary, password, "select viet, han, weight from weights;")
    weights = {(v, h): int(w) for v, h, w in weight_rows}
    in_dict = set((v, h) for v, h in entries)

    # The ranked look-up: one slot per character, heaviest first, then code point.
    by_reading = collections.defaultdict(list)
    for v, h in in_dict:
        by_reading[v].append(h)
    ranked = {}
    for v, chars in by_reading.items():
        ranked[v] = sorted(chars, key=lambda h: (-weights.get((v, h), 0), h))
    slot = {}
    for v, chars in ranked.items():
        for i, h in enumerate(chars):
            slot[(v, h)] = i + 1

    usage = read_usage(args.usage)
    vietnamese, definition = read_unihan(args.unihan)
    han_table = read_mim(args.han_table)

    picked = collections.defaultdict(set)
    missing = collections.defaultdict(list)

    # Rule 1.
    for (v, h), _count in sorted(usage.items()):
        if (v, h) not in in_dict:
            missing[1].append((v, h))
        elif slot[(v, h)] <= FIRST_PAGE:
            picked[(v, h)].add(1)

    # Rule 2.
    totals = collections.Counter()
    for (v, _h), count in usage.items():
        totals[v] += count
    top = sorted(totals, key=lambda v: (-totals[v], v))[:TOP_READINGS]
    readings_without_entries = []
    for v in top:
        if v not in ranked:
            readings_without_entries.append(v)
            continue
        for h in ranked[v][:TOP_READING_SLOTS]:
            picked[(v, h)].add(2)

    # Rule 3.
    commonness = {}
    for (v, h) in in_dict:
        if len(h) != 1:
            continue
        w = weights.get((v, h), 0)
        if h not in commonness or w > commonness[h]:
            commonness[h] = w
    common = sorted(commonness, key=lambda h: (-commonness[h], ord(h)))[:TOP_CHARACTERS]
    readings_of = collections.defaultdict(list)
    for (v, h) in in_dict:
        readings_of[h].append(v)
    for h in common:
        if vietnamese.get(h):
            v = vietnamese[h][0]
        else:
            v = sorted(readings_of[h], key=lambda r: (-weights.get((r, h), 0), r))[0]
        if (v, h) in in_dict:
            picked[(v, h)].add(3)
        else:
            missing[3].append((v, h))

    def kind(v, h):
        return "hv" if v in vietnamese.get(h, ()) or (v, h) in han_table else "nom"

    rows = sorted(picked, key=lambda pair: (pair[0], pair[1]))
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write("# reading\tcharacter\twhy\tkind\tenglish\tusage\n")
        for v, h in rows:
            english = definition.get(h, "").replace("\t", " ")
            why = ",".join(str(r) for r in sorted(picked[(v, h)]))
            out.write(f"{v}\t{h}\t{why}\t{kind(v, h)}\t{english}\t{usage.get((v, h), 0)}\n")

    per_rule = collections.Counter(r for rules in picked.values() for r in rules)
    kinds = collections.Counter(kind(v, h) for v, h in rows)
    log = sys.stderr
    print(f"dictionary: {len(in_dict)} pairs, {len(ranked)} readings", file=log)
    for r in (1, 2, 3):
        print(f"rule {r}: {per_rule[r]} pairs", file=log)
    only = collections.Counter(tuple(sorted(s)) for s in picked.values())
    for combo, n in sorted(only.items()):
        print(f"  picked by {'+'.join(map(str, combo))} only: {n}", file=log)
    print(f"union: {len(rows)} pairs ({kinds['hv']} hv, {kinds['nom']} nom)", file=log)
    print(f"rule 1: {len(missing[1])} pairs of the usage counts not in dict", file=log)
    print(f"rule 2: {len(readings_without_entries)} top readings not in dict: "
          f"{' '.join(readings_without_entries[:20])}", file=log)
    print(f"rule 3: {len(missing[3])} usual readings not in dict: "
          f"{' '.join(v + ' ' + h for v, h in missing[3][:20])}", file=log)

    if args.check_lookup:
        check(args.check_lookup, ranked, args.check_count, log)


def check(program, ranked, count, log):
    """Compares the first pages of a sample of readings (0: all) with pelinart-lookup."""
    import concurrent.futures

    rng = random.Random(1)
    readings = sorted(ranked)
    sample = readings if count <= 0 else rng.sample(readings, min(count, len(readings)))

    def first_page(v):
        done = subprocess.run([program, v], capture_output=True, check=False)
        shown = []
        for line in done.stdout.decode("utf-8").split("\n"):
            m = re.match(r"^  (\d)  ([^\t]*)\t", line)
            if m:
                shown.append(m.group(2))
        return shown[:FIRST_PAGE]

    differ = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for v, shown in zip(sample, pool.map(first_page, sample)):
            if shown != ranked[v][:FIRST_PAGE]:
                differ += 1
                if differ <= 10:
                    print(f"check: {v}: lookup {''.join(shown)} here {''.join(ranked[v][:FIRST_PAGE])}",
                          file=log)
    print(f"check: {len(sample) - differ} of {len(sample)} first pages agree with {program}", file=log)


if __name__ == "__main__":
    main()
