#!/usr/bin/env python3
"""Kills the dictionary's writers at random moments and checks that nothing is lost.

    bench/robustness/kill_loop.py BUILD_DIR [--rounds N] [--seed S]

For each writer (an import of 5,000 entries, a change of password, the same with
sharing with the input method on, an upgrade of an older user's copy) it starts the tool on a fresh copy of the bundled
dictionary, sends SIGKILL after a random delay, then checks with the read-only
tools that the dictionary opens, is sound (`check`), and holds either all or
none of the change; with sharing on, that the user's own entries are never left
in the clear in the shared folder once the new password is in force. Then it tries the hostile output targets of every writing
command and checks that each is refused and the dictionary unchanged, and
salvages a copy cut to half. Prints one line per case and the totals.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

BUILTIN = "Rt5#Wq2%Lm9!Zp4$Vx7&"


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(cmd, env, stdin=None, timeout=120):
    return subprocess.run(cmd, env=env, input=stdin, capture_output=True, timeout=timeout)


def count_entries(tool, env, work):
    out = os.path.join(work, "count.tsv")
    r = run([tool, "export", out], env)
    if r.returncode != 0:
        return None, r.stderr.decode()
    with open(out, encoding="utf-8") as f:
        lines = f.read().split("\n[picks]\n")[0].splitlines()
    return len(lines) - 1, ""


def fresh_copy(build, prefix, name="zor.dat", named=True):
    """A folder with a copy of the bundled dictionary, and an environment that
    reaches no keyring and, when named, points the tools at the copy."""
    work = tempfile.mkdtemp(prefix=prefix)
    dictionary = os.path.join(work, name)
    shutil.copy(os.path.join(build, "bin", "zor.dat"), dictionary)
    env = dict(os.environ, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
               DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
    env.pop("PELINART_PASSWORD", None)
    env.pop("PELINART_DICTIONARY", None)
    if named:
        env["PELINART_DICTIONARY"] = dictionary
    return work, dictionary, env


def kill_after(cmd, env, delay, stdin=None):
    p = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    if stdin is not None:
        p.stdin.write(stdin)
        p.stdin.flush()
    time.sleep(delay)
    p.send_signal(signal.SIGKILL)
    p.wait()
    return p.returncode


def kill_imports(build, rounds, rng):
    tool = os.path.join(build, "bin", "pelinart-dict")
    survived = 0
    for i in range(rounds):
        work, dictionary, env = fresh_copy(build, "kill-import-")
        before, _ = count_entries(tool, env, work)
        listing = os.path.join(work, "list.tsv")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("viet\than\tnghia\n")
            for n in range(5000):
                f.write(f"killed{n}\t殺\tadded by an import that is killed\n")
        kill_after([tool, "import", listing], env, rng.uniform(0.0, 0.6))
        check = run([tool, "check"], env)
        after, why = count_entries(tool, env, work)
        ok = check.returncode == 0 and after in (before, before + 5000)
        survived += ok
        print(f"import kill {i + 1}: check {check.returncode}, entries {before} -> {after}"
              f"{'' if ok else ' LOST ' + why + check.stderr.decode()}")
        shutil.rmtree(work)
    return survived


def kill_password_changes(build, rounds, rng):
    tool = os.path.join(build, "bin", "pelinart-dict")
    survived = 0
    for i in range(rounds):
        work, dictionary, env = fresh_copy(build, "kill-password-", "own.dat", named=False)
        kill_after([tool, "password", "--dictionary", dictionary], env, rng.uniform(0.0, 1.0),
                   stdin=b"the new password\n")
        results = []
        for password in (BUILTIN, "the new password"):
            penv = dict(env, PELINART_PASSWORD=password, PELINART_DICTIONARY=dictionary)
            check = run([tool, "check"], penv)
            results.append(check.returncode)
        ok = results.count(0) == 1
        survived += ok
        print(f"password kill {i + 1}: opens with the old {results[0] == 0}, "
              f"with the new {results[1] == 0}{'' if ok else ' LOCKED OUT'}")
        shutil.rmtree(work)
    return survived


def kill_password_changes_sharing(build, rounds, rng):
    """The dictionary in use with the built-in password shares the user's own
    entries with the input method; a password of the user's own turns that off.
    Killed at any moment, the change never leaves the entries in the clear
    beside a dictionary that only the new password opens."""
    tool = os.path.join(build, "bin", "pelinart-dict")
    survived = 0
    for i in range(rounds):
        work, dictionary, env = fresh_copy(build, "kill-password-sharing-")
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        listing = os.path.join(work, "own.tsv")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("viet\than\tnghia\nzzqa\t\U0002000b\ta secret entry\n")
        run([tool, "import", listing], env)
        shared = os.path.join(work, "data", "pelinart", "program-share.txt")
        was_shared = os.path.exists(shared)
        kill_after([tool, "password"], env, rng.uniform(0.0, 1.0), stdin=b"the new password\n")
        results = []
        for password in (BUILTIN, "the new password"):
            check = run([tool, "check"], dict(env, PELINART_PASSWORD=password))
            results.append(check.returncode)
        in_clear = False
        if os.path.exists(shared):
            with open(shared, encoding="utf-8", errors="replace") as f:
                in_clear = "zzqa" in f.read()
        ok = was_shared and results.count(0) == 1 and not (results[1] == 0 and in_clear)
        survived += ok
        print(f"password kill with sharing {i + 1}: opens with the old {results[0] == 0}, "
              f"with the new {results[1] == 0}, shared file with the entry {in_clear}"
              f"{'' if ok else ' LEFT IN THE CLEAR' if in_clear else ' FAILED'}")
        shutil.rmtree(work)
    return survived


def kill_upgrades(build, rounds, rng):
    """An installed layout with an older user's copy: every tool start upgrades it."""
    work = tempfile.mkdtemp(prefix="kill-upgrade-")
    prefix = os.path.join(work, "prefix")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(os.path.join(prefix, "share", "pelinart"))
    tool = os.path.join(prefix, "bin", "pelinart-dict")
    shutil.copy(os.path.join(build, "bin", "pelinart-dict"), tool)
    shutil.copy(os.path.join(build, "bin", "zor.dat"), os.path.join(prefix, "share", "pelinart"))
    data = os.path.join(work, "data", "pelinart")
    os.makedirs(data)
    copy = os.path.join(data, "zor.dat")
    shutil.copy(os.path.join(build, "bin", "zor.dat"), copy)
    # An older format: the upgrade runs at every start until one completes.
    subprocess.run(["sqlcipher", copy], input=f"PRAGMA key='{BUILTIN}';\nPRAGMA user_version=0;\n".encode(),
                   capture_output=True, check=True)
    env = dict(os.environ, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
               DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
    env.pop("PELINART_PASSWORD", None)
    env.pop("PELINART_DICTIONARY", None)
    survived = 0
    for i in range(rounds):
        kill_after([tool, "check"], env, rng.uniform(0.0, 0.8))
        backups = sorted(f for f in os.listdir(data) if ".bak" in f)
        check = run([tool, "check", "--dictionary", copy], env)
        ok = check.returncode == 0 and len(backups) <= 1
        survived += ok
        print(f"upgrade kill {i + 1}: check {check.returncode}, backups {backups}")
    final = run([tool, "check"], env)
    print(f"upgrade completed: {final.stdout.decode().strip()} files {sorted(os.listdir(data))}")
    shutil.rmtree(work)
    return survived


def hostile_targets(build):
    tool = os.path.join(build, "bin", "pelinart-dict")
    work, dictionary, env = fresh_copy(build, "targets-")
    before = sha(dictionary)
    os.symlink(dictionary, os.path.join(work, "link"))
    os.link(dictionary, os.path.join(work, "hard"))
    os.mkfifo(os.path.join(work, "fifo"))
    os.mkdir(os.path.join(work, "folder"))
    sock = socket.socket(socket.AF_UNIX)
    sock.bind(os.path.join(work, "socket"))
    targets = {"the dictionary": dictionary, "a symlink": os.path.join(work, "link"),
               "a hard link": os.path.join(work, "hard"), "its journal": dictionary + "-journal",
               "its wal": dictionary + "-wal", "its backup": dictionary + ".v0.bak",
               "a fifo without reader": os.path.join(work, "fifo"),
               "a folder": os.path.join(work, "folder"), "a socket": os.path.join(work, "socket")}
    if os.geteuid() == 0:
        os.mknod(os.path.join(work, "null"), 0o600 | 0o020000, os.makedev(1, 3))
    commands = {"export": ["export", "@"], "salvage": ["export", "--salvage", "@"],
                "ime-data": ["ime-data", "--output", "@"], "build": ["build", "--output", "@"]}
    refused = total = 0
    for name, command in commands.items():
        for what, target in targets.items():
            r = run([tool] + [target if a == "@" else a for a in command], env)
            total += 1
            ok = r.returncode == 2 and sha(dictionary) == before
            refused += ok
            if not ok:
                print(f"NOT REFUSED: {name} onto {what}: {r.returncode} {r.stderr.decode()}")
    if os.geteuid() == 0:
        for name in ("export", "ime-data"):
            command = commands[name]
            r = run([tool] + [os.path.join(work, "null") if a == "@" else a for a in command], env)
            still = os.path.exists(os.path.join(work, "null")) and \
                not os.path.isfile(os.path.join(work, "null"))
            print(f"{name} onto a null device: exit {r.returncode}, still a device: {still}")
    print(f"hostile targets: {refused} of {total} refused, the dictionary unchanged")
    sock.close()
    shutil.rmtree(work)
    return refused, total


def salvage_half(build):
    tool = os.path.join(build, "bin", "pelinart-dict")
    work, dictionary, env = fresh_copy(build, "salvage-")
    total, _ = count_entries(tool, env, work)
    os.truncate(dictionary, os.path.getsize(dictionary) // 2)
    started = time.monotonic()
    r = run([tool, "export", "--salvage", os.path.join(work, "saved.tsv")], env)
    took = time.monotonic() - started
    print(f"salvage of a copy cut to half: exit {r.returncode}, {r.stdout.decode().strip()} "
          f"(of {total}), {took:.2f} s")
    shutil.rmtree(work)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    imports = kill_imports(args.build, args.rounds, rng)
    passwords = kill_password_changes(args.build, args.rounds, rng)
    sharing = kill_password_changes_sharing(args.build, args.rounds, rng)
    upgrades = kill_upgrades(args.build, max(5, args.rounds // 3), rng)
    refused, total = hostile_targets(args.build)
    salvage_half(args.build)
    print(f"kills survived: imports {imports}/{args.rounds}, password changes "
          f"{passwords}/{args.rounds}, password changes with sharing {sharing}/{args.rounds}, "
          f"upgrades {upgrades}/{max(5, args.rounds // 3)}; "
          f"targets refused {refused}/{total}")


if __name__ == "__main__":
    sys.exit(main())
