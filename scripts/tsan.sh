#!/usr/bin/env bash
# Builds the parts of the station that do not load Qt with ThreadSanitizer and runs their
# tests (framework, serial on pseudo-terminals, instrument, display, day file, processing, the
# station's core). Qt stays out by not being built, so every report is about our own code.
# Usage: scripts/tsan.sh [build-dir]; exits non-zero on any failure or race report.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build_dir=${1:-$STATION_ROOT/build-tsan}
station_build "$build_dir" -DSTATION_TSAN=ON -DSTATION_BUILD_QT=OFF -DSTATION_BUILD_BENCH=OFF

# A report makes the test program exit non-zero; the second stack names the other access.
export TSAN_OPTIONS="second_deadlock_stack=1 history_size=4 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
