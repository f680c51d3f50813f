#!/usr/bin/env bash
# Builds the Windows station (di300.exe with its Qt shell, against the Qt for Windows that
# scripts/build-qt-windows.sh keeps in its cache) and packs it, in the build folder, as a
# portable di300-<version>-windows-x64.zip and an NSIS installer di300-<version>-setup.exe.
# Usage: scripts/package-windows.sh [build-dir]   (default: build-windows-qt)
set -euo pipefail

STATION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$STATION_ROOT/build-windows-qt}")

qt_prefix=$(bash "$STATION_ROOT/scripts/build-qt-windows.sh" | tail -1)
source "$STATION_ROOT/scripts/setup.sh"
STATION_PACKAGES=(cmake g++-mingw-w64-x86-64-posix nsis zip)
station_install_packages

# Qt's own toolchain file finds Qt for Windows and Debian's host tools (moc, rcc, uic); it
# loads the station's toolchain after its own settings.
cmake -S "$STATION_ROOT" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$STATION_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  `# MinGW's GCC 12 reports string concatenations as overlapping copies at -O3 (a known false` \
  `# -Wrestrict positive of that compiler); every other warning stays an error.` \
  -DCMAKE_CXX_FLAGS=-Wno-restrict \
  -DSTATION_BUILD_QT=ON -DSTATION_BUILD_TESTS=OFF -DSTATION_BUILD_BENCH=OFF
cmake --build "$build_dir" -j "$(nproc)" --target di300

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
name=di300-$version-windows-x64
stage=$build_dir/package/$name
rm -rf "$build_dir/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/share"

objdump=x86_64-w64-mingw32-objdump
mingw_runtime_dirs=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
  /usr/x86_64-w64-mingw32/lib)

# Copies the DLLs a program or plugin imports that are ours to ship (Qt's and the compiler
# runtime's), and theirs in turn; the system's own DLLs are left to Windows.
ship_imports() {
  local dll source dir
  for dll in $("$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$stage/$dll" ] && continue
    source=
    for dir in "$qt_prefix/bin" "${mingw_runtime_dirs[@]}"; do
      [ -f "$dir/$dll" ] && { source=$dir/$dll; break; }
    done
    [ -n "$source" ] || continue
    cp "$source" "$stage/$dll"
    ship_imports "$stage/$dll"
  done
}

cp "$build_dir/src/app/di300.exe" "$stage/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for program in "$stage/di300.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll"; do
  ship_imports "$program"
done
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
cp "$STATION_ROOT/share/seuropk.txt" "$stage/share/"
sed 's/$/\r/' "$STATION_ROOT/README.md" >"$stage/README.txt"
sed 's/$/\r/' "$STATION_ROOT/share/windows/LICENSES.txt" >"$stage/LICENSES.txt"
sed 's/$/\r/' "$STATION_ROOT/share/fonts/OFL.txt" >"$stage/Liberation-OFL.txt"

(cd "$build_dir/package" && rm -f "../$name.zip" && zip -qr9 "../$name.zip" "$name")

# The uninstaller removes exactly the files the installer laid down, deepest first.
file_list=$build_dir/package/uninstall-files.nsh
(cd "$stage" && find . -depth | sed 's|^\./||' | grep -v '^\.$' | while read -r entry; do
  windows_path=${entry//\//\\}
  if [ -d "$entry" ]; then echo "RMDir \"\$INSTDIR\\$windows_path\""; else
    echo "Delete \"\$INSTDIR\\$windows_path\""; fi
done) >"$file_list"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
  -DICON="$STATION_ROOT/share/icons/di300.ico" -DFILELIST="$file_list" \
  -DOUTFILE="$build_dir/di300-$version-setup.exe" "$STATION_ROOT/share/windows/di300.nsi"

ls -l "$build_dir/$name.zip" "$build_dir/di300-$version-setup.exe"
