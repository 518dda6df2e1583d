# Sourced by the scripts that drive the program's window under Wine.
# wait_window TITLE_REGEX PID SECONDS WHO: prints the id of the first visible window whose title
# matches, polling until it shows; fails with a line naming WHO when the program ends first or
# the deadline passes.
wait_window() {
    local title="$1" pid="$2" limit="$3" who="$4" window="" deadline=$((SECONDS + $3))
    while :; do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$pid" 2>/dev/null || { echo "$who: the program ended before showing its window" >&2; return 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "$who: no window titled \"$title\" within $limit s" >&2; return 1; }
        sleep 0.5
    done
}
