#!/bin/bash
# Starts the program under a private Xvfb, waits for its window and then until its client area
# shows the drawing background (a first start in a new prefix may show the window black for a
# while), each wait polling with a deadline of a minute. Ends everything it started.
set -u
exe="$1"
shot="${2:-$PWD/smoke-window.png}"
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/wait_window.sh"
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"

xvfb_pid=""; app_pid=""
restore_config() { :; } # until there is a config.ini to put back
display_file=$(mktemp)
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    WINEDEBUG=-all timeout 20 wineserver -k 2>/dev/null
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -f "$display_file"
}
trap 'cleanup; restore_config' EXIT

"$root/tools/wine.sh" --prefix-only
# Xvfb takes a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 60))
until [ -s "$display_file" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "smoke: Xvfb did not start"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "smoke: Xvfb did not take a display within 60 s"; exit 1; }
    sleep 0.1
done
display=":$(head -n1 "$display_file")"
export DISPLAY="$display"

# The start screen would cover the drawing area the probes look at: this run starts without it,
# through its own config.ini, which is put back as it was afterwards.
config_dir="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Gardelmoran3D"
config="$config_dir/config.ini"
mkdir -p "$config_dir"
saved_config=""
if [ -f "$config" ]; then saved_config=$(mktemp); cp "$config" "$saved_config"; fi
restore_config() {
    if [ -n "$saved_config" ]; then mv "$saved_config" "$config"; else rm -f "$config"; fi
}
printf 'startPage=0\n' >"$config"

"$root/tools/wine.sh" "$exe" >/dev/null 2>&1 &
app_pid=$!

window=$(wait_window '^Gardelmoran 3D - Desenho1$' "$app_pid" 60 smoke) || exit 1

# Probe pixels across the middle of the drawing area, clear of the side panels and the view
# cube in its top right corner: all must show graphite (30, 34, 41). The first frames may not be
# painted yet: look again until they are, for at most a minute.
painted() {
    import -display "$display" -window root "$shot" 2>/dev/null || { report="screenshot failed"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    report=""
    for fx in 30 45 60; do
        for fy in 40 55 70; do
            px=$((X + WIDTH * fx / 100)); py=$((Y + HEIGHT * fy / 100))
            rgb=$(convert "$shot" -format "%[fx:int(255*p{$px,$py}.r)] %[fx:int(255*p{$px,$py}.g)] %[fx:int(255*p{$px,$py}.b)]" info:)
            read -r r g b <<<"$rgb"
            if [ $(( (r-30)*(r-30) + (g-34)*(g-34) + (b-41)*(b-41) )) -gt 27 ]; then
                report="$report
smoke: pixel ($px, $py) is ($r, $g, $b), not the drawing background"
            fi
        done
    done
    [ -z "$report" ]
}
deadline=$((SECONDS + 60))
until painted; do
    kill -0 "$app_pid" 2>/dev/null || { echo "smoke: the program ended before painting its window"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "smoke: the window shows no drawing background within 60 s:$report"; exit 1; }
    sleep 0.5
done
echo "smoke: window \"Gardelmoran 3D - Desenho1\" ${WIDTH}x${HEIGHT} shows the drawing background"
