#!/usr/bin/env bash
# Runs a test on a session bus of its own with an unlocked Secret Service
# (gnome-keyring) whose keyrings live in a temporary home, so that no user's
# keyring is touched. Without dbus-run-session or gnome-keyring-daemon the
# test runs as it is, and its real-keyring case says why it skips.
set -euo pipefail
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  exec "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# --unlock reads the new login keyring's password from standard input.
dbus-run-session -- bash -c '
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' bash "$@"
