#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for the given seconds, starting from the seeds in fuzz/corpus/<target>.
# Exits non-zero when any target finds an input that crashes or breaks a property; the input
# is kept in <build-dir>/findings/<target>/ to be replayed with `<target> <file>`.
# Usage: scripts/fuzz.sh [seconds-per-target [build-dir]]
set -euo pipefail
source "$(dirname "$0")/setup.sh"
STATION_PACKAGES=(clang libclang-rt-14-dev)
station_install_packages

seconds=${1:-60}
build_dir=${2:-$STATION_ROOT/build-fuzz}
station_build "$build_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSTATION_FUZZ=ON -DSTATION_BUILD_QT=OFF -DSTATION_BUILD_TESTS=OFF -DSTATION_BUILD_BENCH=OFF

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  # New inputs go to a working corpus in the build folder; the repository's seeds stay as they are.
  work=$build_dir/corpus/$name
  findings=$build_dir/findings/$name
  mkdir -p "$work" "$findings"
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "$STATION_ROOT/fuzz/corpus/$name" \
      >"$build_dir/$name.log" 2>&1; then
    tail -n 40 "$build_dir/$name.log"
    failed+=("$name")
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$build_dir/$name.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build_dir/findings/)" >&2
  exit 1
fi
echo "Fuzzing found nothing."
