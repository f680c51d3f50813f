#!/usr/bin/env bash
# Start to window and idle CPU of the station, the Linux program and the Windows program under
# Wine side by side on one virtual X display: the time from the start until the main window is
# visible, then the CPU the program uses in 10 s of an open day without traffic. Five starts
# each; prints the median start time and the CPU share.
# Usage: scripts/bench-window-wine.sh [windows-package-build]   (default: build-windows-qt, made
# by scripts/package-windows.sh; the Wine prefix is build-windows's, made by
# scripts/test-windows.sh); the Linux build is STATION_LINUX_BUILD or build/.
set -euo pipefail

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
package_dir=$(realpath -m "${1:-$STATION_ROOT/build-windows-qt}")
linux_build=$(realpath -m "${STATION_LINUX_BUILD:-$STATION_ROOT/build}")
prefix=$(realpath -m "${STATION_WINE_PREFIX:-$STATION_ROOT/build-windows/wineprefix}")
# The packed program folder: di300.exe with Qt's DLLs beside it.
windows_station=$(ls "$package_dir"/package/di300-*-windows-x64/di300.exe 2>/dev/null | head -1)
[ -n "$windows_station" ] && [ -f "$prefix/system.reg" ] || {
  echo "Run scripts/test-windows.sh first: it makes the Windows package and the Wine prefix." >&2
  exit 1
}
cmake --build "$linux_build" -j "$(nproc)" --target di300

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT

source "$STATION_ROOT/scripts/virtual-screen.sh"
start_virtual_screen
pids+=("$VIRTUAL_SCREEN_PID")
# Wine's own session is up before the first measured start, as on a PC that has booted.
"$wine64" cmd /c exit >/dev/null 2>&1 </dev/null || true

# A program folder with the site values and no ports: the day opens, nothing is polled.
mkdir -p "$work/app/TERM" "$work/app/DATA"
cp "$STATION_ROOT/share/seuropk.txt" "$work/app/"
printf '[Site]\r\nHoldingCode=1234561\r\nSerialNumber=A1-234\r\nPermitNumber=123\r\n' \
  >"$work/app/di300.ini"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME PROGRAM... : five starts; the median start-to-window time and the idle CPU.
measure() {
  local name=$1
  shift
  local times=() idle=""
  for run in 1 2 3 4 5; do
    local started
    started=$(date +%s%N)
    DI300_APPDIR=$appdir "$@" >"$work/$name.log" 2>&1 &
    local pid=$!
    timeout 120 xdotool search --sync --onlyvisible --name "TAMLOR UltraFOM-300" >/dev/null
    times+=($((($(date +%s%N) - started) / 1000000)))
    if [ "$run" -eq 5 ]; then
      # Under Wine the program runs in its own preloader process, not in the loader started.
      local program_pid
      program_pid=$(pgrep -n -f 'di300(\.exe)?$' || echo "$pid")
      local before after
      before=$(cpu_ticks "$program_pid")
      sleep 10
      after=$(cpu_ticks "$program_pid")
      idle=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN {printf "%.2f", 100 * t / hz / 10}')
    fi
    kill "$pid" 2>/dev/null || true
    pkill -f 'di300(\.exe)?$' 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    "$wineserver" -w >/dev/null 2>&1 || true
    sleep 1
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
  printf '%-26s start to window: median %5d ms (%s)   idle CPU: %s %%\n' "$name" "$median" \
    "${times[*]}" "$idle"
}

appdir=$work/app
measure "Linux (xcb)" env QT_QPA_PLATFORM=xcb "$linux_build/src/app/di300"
appdir="Z:${work//\//\\}\\app"
measure "Windows under Wine" "$wine64" "$windows_station"
