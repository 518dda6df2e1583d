#!/bin/bash
# How long one Esc takes to close a floating dialog, measured from outside: the program runs under
# Wine on a private Xvfb (GDI+), CONFIGURAR is typed and its window shows; then, round after
# round, Esc is pressed and the time runs until the dialog's X window is no longer shown, with
# and without a click on the dialog's title band first (the band that drags the window). The
# dialog is opened again before each round. Prints the median and largest time of each kind
# beside the target: a click on the band costs the Esc nothing.
#   bench/win/title_band_esc.sh [build/win/Gardelmoran3D.exe] [rounds per kind, 10]
# Ends everything it started; the run's config.ini is put back as it was.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tools/wait_window.sh"
exe="${1:-$root/build/win/Gardelmoran3D.exe}"
rounds="${2:-10}"
target_ms=200
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"

work=$(mktemp -d)
xvfb_pid=""; app_pid=""; saved_config=""
config_dir="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Gardelmoran3D"
config="$config_dir/config.ini"
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    WINEDEBUG=-all timeout 20 wineserver -k 2>/dev/null
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [ -n "$saved_config" ]; then mv "$saved_config" "$config"; else rm -f "$config"; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$root/tools/wine.sh" --prefix-only
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 60))
until [ -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "title_band_esc: Xvfb did not start"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "title_band_esc: Xvfb did not take a display within 60 s"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$config_dir"
if [ -f "$config" ]; then saved_config="$work/config.ini.saved"; cp "$config" "$saved_config"; fi
printf 'startPage=0\nplacavideo=0\njanelasfora=1\n' >"$config"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$root/tools/wine.sh" "$exe" >/dev/null 2>&1 &
app_pid=$!
main=$(wait_window '^Gardelmoran 3D - Desenho1$' "$app_pid" 90 title_band_esc) || exit 1
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) windowfocus --sync "$main" 2>/dev/null
sleep 3

now_ms() { date +%s%3N; }
# The dialog's window: a visible window titled as the program alone.
dialog_window() { xdotool search --onlyvisible --name '^Gardelmoran 3D$' 2>/dev/null | head -n1; }

for kind in plain band; do
    : >"$work/$kind.txt"
    for _ in $(seq "$rounds"); do
        xdotool type --delay 20 CONFIGURAR
        xdotool key Return
        dialog=$(wait_window '^Gardelmoran 3D$' "$app_pid" 30 title_band_esc) || exit 1
        sleep 1
        if [ "$kind" = band ]; then
            eval "$(xdotool getwindowgeometry --shell "$dialog")"
            # The title band: 20 pixels down, clear of the close button at its right end.
            xdotool mousemove $((X + 80)) $((Y + 20)) click 1
            sleep 0.5
        fi
        t0=$(now_ms)
        xdotool key Escape
        while [ -n "$(dialog_window)" ]; do
            [ $(( $(now_ms) - t0 )) -lt 10000 ] || break
        done
        echo $(( $(now_ms) - t0 )) >>"$work/$kind.txt"
        xdotool mousemove $((X + 400)) $((Y + 400))
        sleep 0.5
    done
    sort -n "$work/$kind.txt" >"$work/$kind.sorted"
    n=$(wc -l <"$work/$kind.sorted")
    med=$(sed -n "$(( (n + 1) / 2 ))p" "$work/$kind.sorted")
    max=$(tail -n1 "$work/$kind.sorted")
    what="Esc closes CONFIGURAR"
    [ "$kind" = band ] && what="Esc after a click on its title band"
    verdict=met
    [ "$med" -ge "$target_ms" ] && verdict=MISSED
    printf '%-40s median %5d ms, largest %5d ms (%d rounds)   target < %d ms: %s\n' "$what" "$med" "$max" "$n" \
        "$target_ms" "$verdict"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
