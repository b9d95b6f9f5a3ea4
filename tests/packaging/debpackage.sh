#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a temporary root
# and checks it as a user's machine would see it: the programs run from the
# unpacked /usr/bin and find the unpacked dictionary through the user's data
# folder; the desktop entry, the AppStream data and the package pass their
# validators (errors fail, warnings are shown).
#
#   debpackage.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=${1:?usage: debpackage.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: debpackage.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/pelinart-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "--- $*"; }

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
debs=("$work"/out/pelinart_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { cat "$work/cpack.log" >&2; echo "FAIL: no package built" >&2; exit 1; }
echo "$(basename "$deb")"

step "control"
dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends | tee "$work/control"
grep -q '^Package: pelinart$' "$work/control" || fail "package name"
grep -q '^Maintainer: Pelinart developers <pelinart@example.org>$' "$work/control" || fail "maintainer"
for dependency in libqt6widgets6 libsqlcipher0 libbz2-1.0 libuno-sal3 libuno-cppu3 \
    'fonts-babelstone-han | fonts-hanazono' hicolor-icon-theme; do
    grep -q "^Depends:.*$dependency" "$work/control" || fail "Depends lacks $dependency"
done
for recommended in libreoffice-writer xdg-utils; do
    grep -q "^Recommends:.*$recommended" "$work/control" || fail "Recommends lacks $recommended"
done

step "contents"
root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/pelinart usr/bin/pelinart-dict usr/bin/pelinart-lookup \
    usr/share/pelinart/zor.dat \
    usr/share/applications/pelinart.desktop usr/share/metainfo/pelinart.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/pelinart.svg \
    usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/pelinart.png \
    usr/share/man/man1/{pelinart,pelinart-dict,pelinart-lookup}.1.gz \
    usr/share/doc/pelinart/copyright usr/share/doc/pelinart/changelog.gz; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
for size in 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/pelinart.png" |
        grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size} is not a PNG of that size"
done
# The help pages, once the source has them.
if compgen -G "$source/help/*.html" >/dev/null; then
    compgen -G "$root/usr/share/pelinart/help/*.html" >/dev/null || fail "help pages not installed"
fi

step "run the unpacked programs"
# A user with no dictionary of their own yet; nothing from the developer's setup.
home=$work/home
mkdir -p "$home"
run() {
    env -u PELINART_DICTIONARY -u PELINART_PASSWORD HOME="$home" XDG_DATA_HOME="$home/data" \
        QT_QPA_PLATFORM=offscreen "$@"
}
version=$(run "$root/usr/bin/pelinart" --version) || fail "pelinart --version failed"
echo "$version"
[ "$version" = "pelinart $(dpkg-deb --field "$deb" Version)" ] || fail "version: $version"

help=$(run "$root/usr/bin/pelinart" --help) || fail "pelinart --help failed"
grep -F "Dictionary in use: $home/data/pelinart/zor.dat" <<<"$help" ||
    fail "pelinart --help does not name the user's copy"
# Asking for help makes nothing; the first look-up makes the user's copy.
[ ! -e "$home/data/pelinart" ] || fail "pelinart --help made $home/data/pelinart"

lookup=$(run "$root/usr/bin/pelinart-lookup" nam) || fail "pelinart-lookup nam failed"
head -4 <<<"$lookup"
grep -q '南' <<<"$lookup" || fail "pelinart-lookup nam does not find 南"
cmp -s "$root/usr/share/pelinart/zor.dat" "$home/data/pelinart/zor.dat" ||
    fail "the user's copy is not the bundled dictionary"

step "the input method's package"
imes=("$work"/out/pelinart-fcitx5_*.deb)
ime=${imes[0]}
if [ ! -f "$ime" ]; then
    fail "no pelinart-fcitx5 package built"
else
    echo "$(basename "$ime")"
    dpkg-deb --field "$ime" Package Version Depends Recommends | tee "$work/ime-control"
    grep -q '^Package: pelinart-fcitx5$' "$work/ime-control" || fail "input method package name"
    grep -q "^Depends:.*pelinart (= $(dpkg-deb --field "$deb" Version))" "$work/ime-control" ||
        fail "pelinart-fcitx5 does not depend on this pelinart"
    for dependency in 'fcitx5\b' libfcitx5core7 libqt6core6; do
        grep -qP "^Depends:.*$dependency" "$work/ime-control" ||
            fail "pelinart-fcitx5 Depends lacks $dependency"
    done
    ime_root=$work/ime-root
    dpkg -x "$ime" "$ime_root"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    for file in "usr/lib/$multiarch/fcitx5/libpelinart.so" \
        usr/share/fcitx5/addon/pelinart.conf usr/share/fcitx5/inputmethod/pelinart.conf \
        usr/share/pelinart/pelinart-ime.dat \
        usr/share/locale/vi/LC_MESSAGES/pelinart-fcitx5.mo \
        usr/share/doc/pelinart-fcitx5/copyright usr/share/doc/pelinart-fcitx5/changelog.gz; do
        [ -f "$ime_root/$file" ] || fail "pelinart-fcitx5 lacks /$file"
    done
    for conf in addon inputmethod; do
        grep -q '^Name\[vi\]=' "$ime_root/usr/share/fcitx5/$conf/pelinart.conf" ||
            fail "$conf/pelinart.conf has no Vietnamese name"
    done
    grep -q '^LangCode=vi$' "$ime_root/usr/share/fcitx5/inputmethod/pelinart.conf" ||
        fail "the input method is not for Vietnamese"
    # Nothing of the input method in the program's package, and the reverse.
    if dpkg-deb --contents "$deb" | grep -q 'fcitx5\|pelinart-ime'; then
        fail "the program's package holds input method files"
    fi
    # Its one program puts it into fcitx5's group; the program's are in the other package.
    if dpkg-deb --contents "$ime" | grep 'usr/bin/.' | grep -vq 'usr/bin/pelinart-fcitx5-add$'; then
        fail "the input method's package holds the program's programs"
    fi
    lintian --fail-on error --display-info "$ime" || fail "lintian reports errors for pelinart-fcitx5"
fi

step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/pelinart.desktop" ||
    fail "desktop-file-validate"

step "appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/pelinart.metainfo.xml" ||
    fail "appstreamcli validate"

step "lintian"
# Errors fail; warnings and the rest are only shown.
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all package checks passed"
