#!/bin/sh
# Every Wine run of the project goes through here: a prefix of its own inside the build folder,
# made once, with "Segoe UI" and "Arial" resolving to an installed metric-compatible font.
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${KZ_WINEPREFIX:-$root/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/.kz-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.kz-ready" ]; then
            wineboot -i >/dev/null 2>&1
            for font in "Segoe UI" "Arial"; do
                wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
                    /d "Liberation Sans" /f >/dev/null 2>&1
            done
            wineserver -w
            touch "$WINEPREFIX/.kz-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
[ "$1" = "--prefix-only" ] && exit 0
exec wine "$@"
