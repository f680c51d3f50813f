#!/usr/bin/env bash
# Cross-builds the station's core (the libraries below the Qt shell) and their test programs
# for 64-bit Windows with MinGW-w64 and runs them under Wine in a private prefix inside the
# build folder. Exits non-zero on any failure.
# Usage: scripts/test-windows.sh [build-dir]   (default: build-windows)
set -euo pipefail

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$STATION_ROOT/build-windows}")

# The test programs that run under Wine, one per line. Add a program here once its library
# builds for Windows; "program:helper[,helper]" also starts Linux-side helpers below before the
# run.
WINDOWS_TESTS=(
  framework_tests
  dayfile_tests
  widgets_rules_tests
  instrument_tests
  processing_tests
  summary_tests
  app_core_tests
  serial_tests
  serial_win32_tests:null_modem,hang_up_port,stuck_port
)

# The Linux packages first (the whole day below needs the Linux build), then Wine's and
# MinGW-w64's, through the one installer the other scripts use.
source "$STATION_ROOT/scripts/setup.sh"
STATION_PACKAGES=(cmake g++-mingw-w64-x86-64-posix wine wine64 googletest socat xvfb xdotool
  imagemagick)
station_install_packages

# Debian keeps the 64-bit loader off PATH.
WINE64=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$build_dir/wineprefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko download prompts: the tests are console programs.
export WINEDLLOVERRIDES="mscoree,mshtml="

cmake -S "$STATION_ROOT" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$STATION_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTATION_BUILD_QT=OFF -DSTATION_BUILD_BENCH=OFF \
  -DSTATION_GTEST_SOURCES=/usr/src/googletest

programs=()
helpers=()
for entry in "${WINDOWS_TESTS[@]}"; do
  programs+=("${entry%%:*}")
  [[ $entry == *:* ]] && helpers+=("${entry#*:}")
done
cmake --build "$build_dir" -j "$(nproc)" --target "${programs[@]}"

# --- Linux-side helpers for tests that need COM ports -------------------------------------
helper_pids=()

# Waits (up to 5 s) until socat has made each of the given pseudo-terminal links.
await_links() {
  for _ in $(seq 50); do
    local missing=0
    for link in "$@"; do [ -e "$link" ] || missing=1; done
    [ $missing -eq 0 ] && return 0
    sleep 0.1
  done
}

# Links the prefix's COM port to a pseudo-terminal the Linux side holds.
link_com_port() {
  local port=$1 pty=$2
  ln -sfn "$pty" "$WINEPREFIX/dosdevices/$port"
}

# COM5 and COM6 joined like a null-modem cable: what one end writes, the other reads.
null_modem() {
  local dir=$build_dir/com-ports
  mkdir -p "$dir"
  rm -f "$dir/com5" "$dir/com6"
  socat pty,link="$dir/com5",raw,echo=0 pty,link="$dir/com6",raw,echo=0 &
  helper_pids+=($!)
  await_links "$dir/com5" "$dir/com6"
  link_com_port com5 "$dir/com5"
  link_com_port com6 "$dir/com6"
}

# COM11 on a pseudo-terminal whose far end hangs up once it has read one byte: a device that
# goes away while the port is open.
hang_up_port() {
  local dir=$build_dir/com-ports
  mkdir -p "$dir"
  rm -f "$dir/com11"
  socat pty,link="$dir/com11",raw,echo=0 SYSTEM:'head -c 1 >/dev/null' &
  helper_pids+=($!)
  await_links "$dir/com11"
  link_com_port com11 "$dir/com11"
}

# COM13 on a pseudo-terminal whose far end stops reading once its buffers are full: a write
# that cannot finish.
stuck_port() {
  local dir=$build_dir/com-ports
  mkdir -p "$dir"
  rm -f "$dir/com13"
  # The far end reads nothing and ends itself soon after socat is stopped.
  socat pty,link="$dir/com13",raw,echo=0 \
    SYSTEM:'while kill -0 $PPID 2>/dev/null; do sleep 1; done' &
  helper_pids+=($!)
  await_links "$dir/com13"
  link_com_port com13 "$dir/com13"
}

stop_helpers() {
  for pid in "${helper_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  "$WINESERVER" -k >/dev/null 2>&1 || true
}
trap stop_helpers EXIT

# A virtual screen of the line PCs' size for the whole Wine session: the tests that make windows
# and the day in the station's window draw there.
source "$STATION_ROOT/scripts/virtual-screen.sh"
start_virtual_screen
helper_pids+=("$VIRTUAL_SCREEN_PID")

# A new prefix takes a while to make; later runs reuse it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  "$WINE64" wineboot --init >/dev/null 2>&1 || true
  "$WINESERVER" -w
fi
# One Wine session for the whole run instead of one per test program. Its services start
# here, away from CTest's output pipes, which they would otherwise hold open to the end.
# Quiet: the server lists its leftover objects on its output when it ends.
"$WINESERVER" -p >/dev/null 2>&1 || true # may run already from an earlier command
"$WINE64" cmd /c exit >/dev/null 2>&1 </dev/null || true

for helper in $(printf '%s\n' "${helpers[@]}" | tr ',' '\n' | sort -u); do
  "$helper"
done

regex="^($(IFS='|'; echo "${programs[*]}"))\$"
ctest --test-dir "$build_dir" -R "$regex" --output-on-failure -j "$(nproc)"

# --- A whole day: the console station built for Windows, under Wine, against the Linux device
# simulator on COM ports linked to its pseudo-terminals. The simulator and the day's checks
# come from the Linux build (STATION_LINUX_BUILD, default build/), configured here if missing.
linux_build=$(realpath -m "${STATION_LINUX_BUILD:-$STATION_ROOT/build}")
cmake --build "$build_dir" -j "$(nproc)" --target di300-console
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S "$STATION_ROOT" -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$linux_build" -j "$(nproc)" --target console_day_tests
echo "Whole day under Wine (about a minute)"
DI300_CONSOLE_WINE=$WINE64 DI300_CONSOLE_PROGRAM=$build_dir/src/app/console/di300-console.exe \
  "$linux_build/tests/e2e/console_day_tests"

# --- The station people use: di300.exe with its window, packed (zip and installer), installed
# silently into the prefix, then a whole day in its real window on a virtual X display.
package_dir=$(realpath -m "${STATION_WINDOWS_PACKAGE_BUILD:-$build_dir-qt}")
bash "$STATION_ROOT/scripts/package-windows.sh" "$package_dir"

# The installer runs in a Wine session of its own, so waiting for the session's end waits for
# the installation (the tests' session above stays up for good otherwise).
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -w >/dev/null 2>&1 || true

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_dir/CMakeCache.txt")
installed="$WINEPREFIX/drive_c/Program Files/di300"
rm -rf "$installed"
"$WINE64" "$package_dir/di300-$version-setup.exe" /S </dev/null >/dev/null 2>&1
"$WINESERVER" -w >/dev/null 2>&1 || true
[ -f "$installed/di300.exe" ] || { echo "The installer put no di300.exe into $installed" >&2; exit 1; }
echo "Installed silently: $installed"

cmake --build "$linux_build" -j "$(nproc)" --target windows_day_tests
echo "A day in the Windows station's window under Wine (a few minutes)"
DI300_WINE=$WINE64 DI300_WINDOWS_STATION="$installed/di300.exe" \
  DI300_SCREENSHOT="$package_dir/windows-station.png" \
  "$linux_build/tests/e2e/windows_day_tests"
echo "Screenshots: $package_dir/windows-station.png, windows-station-summary.png"
