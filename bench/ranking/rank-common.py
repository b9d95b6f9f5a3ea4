#!/usr/bin/python3
"""Where does the ranking put the accepted characters of common syllables? Reads
common-syllables.tsv (beside this script: reading, character, other accepted characters),
asks a look-up command for each reading, and prints the share of syllables with an accepted
character on slot 1, on page 1 (slots 1-9) and found at all.

usage: rank-common.py LOOKUP [DICTIONARY] [--misses]
  LOOKUP prints a reading's characters as lines "  <slot>  <character><TAB>...", as
  pelinart-lookup does; DICTIONARY is passed as PELINART_DICTIONARY."""
import os, re, subprocess, sys

args = [a for a in sys.argv[1:] if a != "--misses"]
show_misses = "--misses" in sys.argv
if not args:
    sys.exit(__doc__)
env = dict(os.environ)
if len(args) > 1:
    env["PELINART_DICTIONARY"] = args[1]
listing = os.path.join(os.path.dirname(os.path.abspath(__file__)), "common-syllables.tsv")
slot_line = re.compile(r"^ +[0-9]+  (\S+)")
slot1 = page1 = found = total = 0
for line in open(listing, encoding="utf-8"):
    if line.startswith("#") or not line.strip():
        continue
    parts = line.rstrip("\n").split("\t")
    reading, accepted = parts[0], {parts[1]} | set(parts[2].split() if len(parts) > 2 else [])
    out = subprocess.run([args[0], reading], capture_output=True, text=True, env=env, timeout=60).stdout
    listed = [m.group(1) for m in map(slot_line.match, out.splitlines()) if m]
    places = [listed.index(c) + 1 for c in accepted if c in listed]
    pos = min(places) if places else 0
    total += 1; slot1 += pos == 1; page1 += 0 < pos <= 9; found += pos > 0
    if show_misses and pos != 1:
        print(f"{reading}\t{'/'.join(sorted(accepted))}\t{pos}\t{''.join(listed[:9])}")
print(f"{total} syllables; slot 1 {100 * slot1 / total:.1f}%; page 1 {100 * page1 / total:.1f}%; "
      f"found {100 * found / total:.1f}%")
