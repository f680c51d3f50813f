#!/usr/bin/env bash
# The serial round-trip benchmark on Linux and, in the same run, against the Windows port under
# Wine (the station's terminal port echoing on a COM port linked to a pseudo-terminal).
# Usage: scripts/bench-serial-wine.sh [windows-build-dir]   (default: build-windows, made by
# scripts/test-windows.sh with its Wine prefix); the Linux build is STATION_LINUX_BUILD or build/.
set -euo pipefail

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$STATION_ROOT/build-windows}")
linux_build=$(realpath -m "${STATION_LINUX_BUILD:-$STATION_ROOT/build}")
if [ ! -f "$build_dir/CMakeCache.txt" ] || [ ! -f "$build_dir/wineprefix/system.reg" ]; then
  echo "Run scripts/test-windows.sh first: it makes $build_dir and its Wine prefix." >&2
  exit 1
fi
cmake --build "$build_dir" -j "$(nproc)" --target serial_echo_station
cmake --build "$linux_build" -j "$(nproc)" --target serial_bench

export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export DI300_WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
export DI300_WINE_ECHO=$build_dir/bench/serial/windows/serial_echo_station.exe
"$linux_build/bench/serial/serial_bench"
