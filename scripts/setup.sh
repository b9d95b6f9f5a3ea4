#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test pelinart.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qtkeychain-qt6-dev gettext
  libsqlcipher-dev sqlcipher libbz2-dev libssl-dev
  # dictionary sources
  unicode-data m17n-db rime-essay
  # fonts that draw CJK Extension B and later (Nôm)
  fonts-babelstone-han fonts-hanazono fonts-dejavu-core fonts-liberation2
  # word processor bridge
  libreoffice-writer libreoffice-dev python3-uno
  # input method for every program
  libfcitx5core-dev fcitx5-modules-dev fcitx5 fcitx5-modules fcitx5-frontend-qt6
  # tests, benchmarks, packaging
  xvfb xauth openbox xclip xdotool dbus python3-dbus gnome-keyring libbenchmark-dev clang libclang-rt-14-dev
  desktop-file-utils appstream lintian dpkg-dev file
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
