#!/usr/bin/env bash
# Installs the built station into a temporary folder and packs it with cpack: the layout must
# be the one the desktop and the data folder rule rely on, and the .deb must name its runtime
# packages as Debian names them.
set -uo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

expected=(
  bin/di300
  bin/di300-sim
  share/applications/di300.desktop
  share/icons/hicolor/scalable/apps/di300.svg
  share/di300/seuropk.txt
  share/doc/di300/README.md
  share/doc/di300/copyright
  share/doc/di300/changelog.gz
  share/man/man1/di300.1.gz
  share/man/man1/di300-sim.1.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/di300.png")
done
for file in "${expected[@]}"; do
  [ -f "$work/usr/$file" ] || fail "not installed: $file"
done
for program in di300 di300-sim; do
  [ -x "$work/usr/bin/$program" ] || fail "not executable: bin/$program"
done
# Nothing else lands in bin/ (no test or benchmark programs).
extra=$(ls "$work/usr/bin" | grep -vxE 'di300|di300-sim')
[ -z "$extra" ] || fail "unexpected programs in bin/: $extra"

# Each PNG is drawn at the size its folder names.
for size in 16 48 256; do
  png="$work/usr/share/icons/hicolor/${size}x${size}/apps/di300.png"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dims"
done

desktop="$work/usr/share/applications/di300.desktop"
for line in 'Type=Application' 'Exec=di300' 'Icon=di300' 'StartupWMClass=di300' \
  'Name=TAMLOR UF-300 adatgyűjtő' 'Terminal=false'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks: $line"
done
grep -qE '^Comment=.+' "$desktop" || fail "desktop entry has no comment"
grep -qE '^Categories=.*Science;' "$desktop" || fail "desktop entry category"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi

# The copyright in the machine-readable format, naming our licence for every file; the
# changelog's newest entry is this version.
copyright="$work/usr/share/doc/di300/copyright"
head -n1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qxF 'Files: *' "$copyright" || fail "copyright has no paragraph for all files"
for license in $(sed -n 's/^License: //p' "$copyright" | sort -u); do
  grep -qxF "License: $license" <(awk '/^$/{p=0} /^Files:/{p=1} !p' "$copyright") ||
    fail "copyright names the licence $license without its text"
done
changelog_top=$(gzip -dc "$work/usr/share/doc/di300/changelog.gz" | head -n1)
[ "$changelog_top" = "di300 ($version) unstable; urgency=medium" ] ||
  fail "changelog's newest entry: $changelog_top"

# The manual pages render without a warning and name what the programs take.
for page in di300 di300-sim; do
  file="$work/usr/share/man/man1/$page.1.gz"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1 warnings: $warnings"
done
sim_help=$("$work/usr/bin/di300-sim" --help)
# Every option the manual page describes is in --help too.
sim_options=$(gzip -dc "$work/usr/share/man/man1/di300-sim.1.gz" | grep -E '^\.(BI|B|BR) ' |
  grep -oE '\\-\\-[a-z-]+' | tr -d '\\' | sort -u)
[ -n "$sim_options" ] || fail "di300-sim.1 names no option"
for option in $sim_options; do
  echo "$sim_help" | grep -qF -- "$option" || fail "di300-sim --help lacks $option"
done
# Nothing in the help points at a file the package does not install.
echo "$sim_help" | grep -qE 'README|tools/' && fail "di300-sim --help points at a file not installed"

# The installed program answers without a display, from its installed place.
installed_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/usr/bin/di300" --version)
[ "$installed_version" = "di300 ${version}" ] || fail "installed --version: $installed_version"

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log"; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = di300 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libvterm0 libc6 libstdc++6 \
  qt6-qpa-plugins; do
  case ", $depends," in
  *", $package "* | *", $package,"*) ;;
  *) fail "Depends lacks $package: $depends" ;;
  esac
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/di300 ./usr/bin/di300-sim ./usr/share/applications/di300.desktop \
  ./usr/share/di300/seuropk.txt ./usr/share/icons/hicolor/48x48/apps/di300.png; do
  echo "$contents" | grep -qE " $file\$" || fail "package lacks $file"
done
for file in ./usr/share/doc/di300/copyright ./usr/share/doc/di300/changelog.gz \
  ./usr/share/man/man1/di300.1.gz ./usr/share/man/man1/di300-sim.1.gz; do
  echo "$contents" | grep -qE " $file\$" || fail "package lacks $file"
done

# Debian's own checker: no error and no warning (the overrides the package ships say why).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
  echo "lintian: $(grep -c . "$work/lintian.log") lines (info only)"
  cat "$work/lintian.log"
else
  fail "lintian is not installed (scripts/setup.sh installs it)"
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
exit $failures
