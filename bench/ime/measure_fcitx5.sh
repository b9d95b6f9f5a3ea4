#!/usr/bin/env bash
# What the input method adds to fcitx5: memory (resident, proportional and
# private dirty, once fcitx5 has settled, with and without the engine loaded)
# and the engine's own load time, as it logs it. Headless: a private D-Bus session, no display, nothing of the
# user's configuration.
#
#   measure_fcitx5.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: measure_fcitx5.sh BUILD_DIR}
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pelinart-measure.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/bus.conf" <<'CONF'
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/address" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/address")

# One run of fcitx5 with one input context focused over D-Bus, as a program
# would; prints VmRSS, Pss and Private_Dirty in kB once it settled. $1: "pelinart" for a profile with
# the engine (it loads when the context is focused), "none" without.
run() {
    local with=$1 config=$work/config-$1
    mkdir -p "$config/fcitx5"
    {
        printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n'
        printf '[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n'
        [ "$with" = pelinart ] && printf '[Groups/0/Items/1]\nName=pelinart\nLayout=\n\n'
        printf '[GroupOrder]\n0=Default\n'
    } >"$config/fcitx5/profile"
    printf '[Behavior]\nActiveByDefault=True\n' >"$config/fcitx5/config"
    XDG_CONFIG_HOME=$config XDG_DATA_HOME=$work/data-$with \
        FCITX_ADDON_DIRS="$build/lib/fcitx5:/usr/lib/x86_64-linux-gnu/fcitx5" \
        XDG_DATA_DIRS="$build/share:/usr/share" \
        fcitx5 --disable=all --enable=dbus,dbusfrontend,keyboard,pelinart --verbose=pelinart=5 \
        >"$work/log-$with" 2>&1 &
    local pid=$!
    pids+=($pid)
    for _ in $(seq 100); do grep -q "Loaded addon dbusfrontend" "$work/log-$with" && break; sleep 0.1; done
    /usr/bin/python3 - <<'PY'
import dbus, time
bus = dbus.SessionBus()
portal = bus.get_object("org.fcitx.Fcitx5", "/org/freedesktop/portal/inputmethod")
path, _ = portal.CreateInputContext([("program", "measure")],
                                    dbus_interface="org.fcitx.Fcitx.InputMethod1")
ic = dbus.Interface(bus.get_object("org.fcitx.Fcitx5", path), "org.fcitx.Fcitx.InputContext1")
ic.FocusIn()
for key in "nam":
    ic.ProcessKeyEvent(ord(key), 0, 0, False, 0)
time.sleep(1)
PY
    echo "$(grep VmRSS "/proc/$pid/status" | awk '{print $2}')" \
        "$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")" \
        "$(awk '/^Private_Dirty:/ {print $2}' "/proc/$pid/smaps_rollup")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

read -r rss0 pss0 dirty0 <<<"$(run none)"
read -r rss1 pss1 dirty1 <<<"$(run pelinart)"
echo "fcitx5 without the engine: VmRSS ${rss0} kB, Pss ${pss0} kB, Private_Dirty ${dirty0} kB"
echo "fcitx5 with the engine:    VmRSS ${rss1} kB, Pss ${pss1} kB, Private_Dirty ${dirty1} kB"
echo "added: VmRSS $((rss1 - rss0)) kB, Pss $((pss1 - pss0)) kB, Private_Dirty $((dirty1 - dirty0)) kB"
grep -h "loaded .* readings" "$work/log-pelinart" | sed 's/^.*\] /engine: /' ||
    echo "the engine did not log its load (see $work/log-pelinart)"
# Loading the library itself, with Qt Core and fcitx5's libraries it links
# (already in fcitx5's memory when it loads the engine, so this is an upper bound).
/usr/bin/python3 -c "
import ctypes, os, time
start = time.perf_counter()
ctypes.CDLL('$build/lib/fcitx5/libpelinart.so', mode=os.RTLD_NOW | os.RTLD_LOCAL)
print('library loaded in %.1f ms' % ((time.perf_counter() - start) * 1000))"
