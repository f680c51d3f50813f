#!/usr/bin/env bash
# Installs the Debian packages the station needs to build, test and run, when any is missing.
# Sourced by run.sh and test.sh; runs apt-get as root or through sudo, after one update.
set -euo pipefail

STATION_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  xvfb xauth fonts-liberation2 dbus-daemon
  poppler-utils
  dpkg-dev lintian
)

station_missing_packages() {
  local missing=()
  for package in "${STATION_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  echo "${missing[@]}"
}

station_install_packages() {
  local missing
  missing=$(station_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: $missing" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "Installing: $missing"
  "${sudo[@]}" apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends $missing
}

# station_build DIR [cmake options...]: configures and builds the whole tree into DIR.
station_build() {
  local dir=$1
  shift
  cmake -S "$STATION_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
station_install_packages
