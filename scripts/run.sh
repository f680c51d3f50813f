#!/usr/bin/env bash
# Sets up, builds and starts the station. The program directory is station/ in the checkout
# (git ignores it). Until di300.ini there names real ports, the device simulator plays the
# grading instrument and the weighing display on pseudo-terminals beside the station, and it
# stops when the station closes.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build_dir=$STATION_ROOT/build-station
station_build "$build_dir" -DSTATION_BUILD_TESTS=OFF -DSTATION_BUILD_BENCH=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
The station is built, but this session has no display to show its windows on.
Run it on a desktop, or under a virtual display:
  xvfb-run -a -s "-screen 0 1600x900x24" scripts/run.sh
MSG
  exit 1
fi

program_dir=$STATION_ROOT/station
device_dir=$program_dir/devices
mkdir -p "$program_dir/TERM" "$program_dir/DATA" "$device_dir"
cp "$build_dir/src/app/di300" "$program_dir/di300"

# Site data of a sample installation; a real site keeps its own files here.
[ -f "$program_dir/seuropk.txt" ] || printf 'SA\r\nM1\r\nM2\r\nV\r\n' >"$program_dir/seuropk.txt"
if [ ! -f "$program_dir/di300.ini" ]; then
  printf '[Terminal]\r\nPort=%s\r\n[Display]\r\nPort=%s\r\n[Site]\r\nHoldingCode=1234561\r\nSerialNumber=A1-234\r\nPermitNumber=123\r\n' \
    "$device_dir/terminal" "$device_dir/display" >"$program_dir/di300.ini"
fi

simulator_pid=
stop_simulator() { [ -n "$simulator_pid" ] && kill "$simulator_pid" 2>/dev/null || true; }
trap stop_simulator EXIT

if grep -q "^Port=$device_dir/" "$program_dir/di300.ini"; then
  "$build_dir/tools/di300-sim" --terminal-link "$device_dir/terminal" \
    --display-link "$device_dir/display" &
  simulator_pid=$!
  for _ in $(seq 100); do
    [ -e "$device_dir/terminal" ] && [ -e "$device_dir/display" ] && break
    sleep 0.1
  done
  echo "Simulated devices: $device_dir/terminal (instrument), $device_dir/display (display)."
  echo "Press \"Kommunikáció indítása\" in the station, type a weight on the simulator's keypad,"
  echo "then grade a carcass."
else
  echo "di300.ini names real ports; no simulator started."
fi

"$program_dir/di300"
