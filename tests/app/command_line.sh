#!/usr/bin/env bash
# The options of the real program, with no display at all: --version and --help answer and
# exit 0, anything unknown is refused with exit code 2.
set -uo pipefail
program=$1
version=$2
failures=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

expect() { # expected-exit expected-text stream args...
    local want_code=$1 want_text=$2 stream=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"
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
exit $failures
