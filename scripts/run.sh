#!/usr/bin/env bash
# Sets up, builds and starts the station.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

build_dir=$STATION_ROOT/build
station_build "$build_dir"

if [ ! -x "$build_dir/src/app/di300" ]; then
  echo "The station window is not built yet: the libraries and their tests are in place,"
  echo "the program di300 comes with the station shell."
  exit 0
fi
exec "$build_dir/src/app/di300"
