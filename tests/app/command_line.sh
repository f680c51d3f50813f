#!/usr/bin/env bash
# The options of the real program, with no display at all: --version and --help answer and
# exit 0, anything unknown (and a window system option in a form Qt does not read) is refused
# with exit code 2, and a start without a display says so in Hungarian and exits with 1.
set -uo pipefail
program=$1
version=$2
failures=0
out=$(mktemp) err=$(mktemp) appdir=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$appdir"' EXIT

expect() { # expected-exit expected-text stream args...
    local want_code=$1 want_text=$2 stream=$3
    shift 3
    # A folder of its own, so a start that got past the display would show in no one's data.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DI300_APPDIR="$appdir" \
        "$program" "$@" >"$out" 2>"$err"
    local code=$?
    if [ "$code" -ne "$want_code" ] || ! grep -qF -- "$want_text" "$stream"; then
        echo "FAIL: di300 $* -> exit $code, stdout: $(cat "$out") stderr: $(cat "$err")"
        failures=$((failures + 1))
    fi
}

expect 0 "di300 $version" "$out" --version
expect 0 "DI300_APPDIR" "$out" --help
expect 2 "ismeretlen kapcsoló: --bogus" "$err" --bogus
expect 2 "di300 --help" "$err" extra-argument
expect 2 "az értéket szóközzel kell elválasztani: -platform offscreen" "$err" -platform=offscreen
expect 2 "az értéket szóközzel kell elválasztani: --platform offscreen" "$err" --platform=offscreen
no_display="nem található grafikus kijelző"
expect 1 "$no_display" "$err"
expect 1 'xvfb-run -a -s "-screen 0 1600x900x24" di300' "$err"
# A display that does not answer: what the window system said comes with it.
expect 1 "could not connect to display :4097" "$err" -display :4097
expect 1 "$no_display" "$err" -platform no-such-platform
exit $failures
