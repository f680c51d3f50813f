#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui with the windows platform plugin, Widgets,
# PrintSupport) from Debian's own source of the host's Qt version, cross-compiled with the
# project's MinGW-w64 toolchain, and installs it into a cache folder outside the checkout. The
# folder is keyed by the Qt version and the configure options, so a second run finds it and
# returns at once. Prints the install prefix as its last line.
# Usage: scripts/build-qt-windows.sh            (jobs: DI300_QT_JOBS, default nproc)
# Cache: $DI300_QT_CACHE, default ${XDG_CACHE_HOME:-$HOME/.cache}/di300/qt-windows
set -euo pipefail

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$STATION_ROOT/scripts/setup.sh"
STATION_PACKAGES=(qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix cmake ninja-build
  dpkg-dev xz-utils)
station_install_packages

# Only what a Widgets program with PDF output and printing needs. Debian's source has no
# src/3rdparty/wintab, hence no tablet events; Direct2D stays on (PrintSupport links against it).
QT_CONFIGURE_OPTIONS=(
  -release -shared -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-network -no-feature-testlib
  -no-feature-tabletevent
)

qt_toolchain=$STATION_ROOT/cmake/mingw-w64-x86_64-compilers.cmake
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
options_key=$(printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}" "$(cat "$qt_toolchain")" |
  sha256sum | cut -c1-12)
cache_root=${DI300_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/di300/qt-windows}
prefix=$cache_root/qt-${qt_version//[^A-Za-z0-9.]/_}-$options_key

if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows $qt_version is in the cache."
  echo "$prefix"
  exit 0
fi

work=$cache_root/work-$options_key
rm -rf "$work"
mkdir -p "$work"

# Debian's source of exactly the host's version, with Debian's patches applied (dpkg-source -x
# applies debian/patches/series). A deb-src line for the archive the machine already uses is
# added when none is there.
sources_line=$(grep -rhs '^URIs:' /etc/apt/sources.list.d/debian.sources | head -1 | awk '{print $2}')
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
if ! grep -rqs 'deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${sources_line:-http://deb.debian.org/debian}" "$suite" "$suite" |
    "${sudo[@]}" tee /etc/apt/sources.list.d/di300-deb-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq
fi
(cd "$work" && apt-get source --download-only -qq "qt6-base=$qt_version" &&
  dpkg-source -x ./*.dsc src) >"$work/source.log" 2>&1 || { tail -20 "$work/source.log" >&2; exit 1; }

# Debian's host tools (moc, rcc, uic) build the Windows libraries; Qt6HostInfo lives in the
# multiarch CMake folder.
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
mkdir -p "$work/build"
(cd "$work/build" && "$work/src/configure" -prefix "$prefix" -xplatform win32-g++ \
  -qt-host-path /usr "${QT_CONFIGURE_OPTIONS[@]}" -- -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir") >"$work/configure.log" 2>&1 ||
  { tail -40 "$work/configure.log" >&2; exit 1; }

cmake --build "$work/build" --parallel "${DI300_QT_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -40 "$work/install.log" >&2; exit 1; }
# Debian's patches and the exact options beside the build, for the LGPL's source offer.
cp "$work/src/debian/patches/series" "$prefix/debian-patches-series"
printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}" >"$prefix/configure-options"

touch "$prefix/.complete"
rm -rf "$work"
echo "Qt for Windows $qt_version built into the cache."
echo "$prefix"
