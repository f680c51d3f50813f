#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite; exits non-zero on any failure.
# Usage: scripts/test.sh [build-dir [extra cmake options...]]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build_dir=${1:-$STATION_ROOT/build}
shift || true
station_build "$build_dir" "$@"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
