#!/bin/bash
# How long a typed key takes to reach the screen, per painter: the program runs under Wine on a
# private Xvfb, once with GDI+ and once with Direct2D ("placavideo"), and keys typed at the empty
# command line are timed from the moment the X server gets them to the first change of the
# command-line band on the X screen (bench/tools/screen_lag_probe.c). With a command named, it is
# typed first (CONFIGURAR opens its dialog) and Tab, which moves the dialog's focus, is timed over
# the middle of the window instead. Prints one row per painter with the median, 90th percentile
# and largest lag, the target beside them.
# KZ_LAG_DRAWING names a drawing (a path Wine reads, C:\...) that the program opens at its start,
# to time keys over a large drawing; the window is given time to draw it first.
#   bench/win/screen_lag.sh [build/win/Gardelmoran3D.exe] [keys per painter, 20] [command]
# Ends everything it started; the run's config.ini is put back as it was.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/wait_window.sh"
exe="${1:-$root/build/win/Gardelmoran3D.exe}"
keys="${2:-20}"
command="${3:-}"
target_ms=100 # a typed key should show within a few frames of the 60 ms tick
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"

work=$(mktemp -d)
xvfb_pid=""; app_pid=""; saved_config=""
config_dir="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Gardelmoran3D"
config="$config_dir/config.ini"
stop_app() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    WINEDEBUG=-all timeout 20 wineserver -k 2>/dev/null
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
    app_pid=""
}
cleanup() {
    stop_app
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [ -n "$saved_config" ]; then mv "$saved_config" "$config"; else rm -f "$config"; fi
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/probe" "$root/bench/tools/screen_lag_probe.c" -lX11 -ldl || { echo "screen_lag: the probe did not build"; exit 1; }
"$root/tools/wine.sh" --prefix-only
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 60))
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "screen_lag: Xvfb did not start"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "screen_lag: Xvfb did not take a display within 60 s"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$config_dir"
if [ -f "$config" ]; then saved_config="$work/config.ini.saved"; cp "$config" "$saved_config"; fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
what="key 'a' at the empty command line"
[ -n "$command" ] && what="Tab in the dialog of $command"
printf '%-10s %-34s %8s %8s %8s %6s\n' painter "typed key to the X screen" median p90 max keys
for painter in GDI+ Direct2D; do
    placa=0
    [ "$painter" = Direct2D ] && placa=1
    printf 'startPage=0\nplacavideo=%d\n' "$placa" >"$config"
    drawing="${KZ_LAG_DRAWING:-}"
    title='^Gardelmoran 3D - Desenho1$'
    if [ -n "$drawing" ]; then
        "$root/tools/wine.sh" "$exe" "$drawing" >/dev/null 2>&1 &
        title='^Gardelmoran 3D - '
    else
        "$root/tools/wine.sh" "$exe" >/dev/null 2>&1 &
    fi
    app_pid=$!
    window=$(wait_window "$title" "$app_pid" 90 screen_lag) || exit 1
    # The pointer rests over the drawing, the keyboard goes to the window, the first frames end.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus --sync "$window" 2>/dev/null
    sleep 5
    [ -n "${KZ_LAG_DRAWING:-}" ] && sleep "${KZ_LAG_SETTLE:-40}"
    if [ -z "$command" ]; then
        # The command line and the status bar: the bottom 140 pixels of the window, clear of the
        # side panels' edges.
        "$work/probe" $((X + 10)) $((Y + HEIGHT - 140)) $((WIDTH - 20)) 130 "$keys" a >"$work/$painter.txt" 2>&1
    else
        xdotool type --delay 30 "$command"
        xdotool key Return
        sleep 5
        "$work/probe" $((X + WIDTH / 4)) $((Y + HEIGHT / 8)) $((WIDTH / 2)) $((HEIGHT * 3 / 4)) "$keys" Tab \
            >"$work/$painter.txt" 2>&1
    fi
    # KZ_LAG_KEEP=prefix keeps each painter's key lines and a screenshot taken after them.
    if [ -n "${KZ_LAG_KEEP:-}" ]; then
        cp "$work/$painter.txt" "$KZ_LAG_KEEP.$painter.txt"
        import -window root "$KZ_LAG_KEEP.$painter.png" 2>/dev/null
    fi
    grep -o "[0-9.]* ms" "$work/$painter.txt" | cut -d" " -f1 | sort -n >"$work/$painter.sorted"
    n=$(wc -l <"$work/$painter.sorted")
    missed=$(grep -c 'no change' "$work/$painter.txt")
    if [ "$n" -eq 0 ]; then
        printf '%-10s %-34s no key reached the screen within 10 s (%d keys)\n' "$painter" "" "$missed"
    else
        med=$(sed -n "$(( (n + 1) / 2 ))p" "$work/$painter.sorted")
        p90=$(sed -n "$(( (n * 9 + 9) / 10 ))p" "$work/$painter.sorted")
        max=$(tail -n1 "$work/$painter.sorted")
        verdict=met
        awk -v m="$med" -v t="$target_ms" 'BEGIN { exit !(m >= t) }' && verdict=MISSED
        [ "$missed" -gt 0 ] && verdict="MISSED ($missed keys never shown)"
        printf '%-10s %-34s %8s %8s %8s %6d   target < %d ms: %s\n' "$painter" "$what" \
            "$med" "$p90" "$max" "$n" "$target_ms" "$verdict"
    fi
    stop_app
done
