#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build tree into a temporary folder, unpacks it and checks
# what an installation gets: the programs, menu entries, AppStream metadata, icons and manual pages,
# the package's control fields, and that the metadata and menu entries pass their validators.
#   check_package.sh BUILD_DIR VERSION SCREENSHOT_DIR
set -euo pipefail

build_dir=$1
version=$2
screenshot_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

# The file list.
expected=(
  usr/bin/Spinora3 usr/bin/VEXA usr/bin/spinora3-batch usr/bin/vexa-batch
  usr/share/applications/spinora3.desktop usr/share/applications/vexa.desktop
  usr/share/icons/hicolor/scalable/apps/spinora3.svg usr/share/icons/hicolor/scalable/apps/vexa.svg
  usr/share/man/man1/spinora3-batch.1.gz usr/share/man/man1/vexa-batch.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
  for icon in spinora3 vexa; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$icon.png")
  done
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "missing $file"
done
for program in Spinora3 VEXA spinora3-batch vexa-batch; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# Rendered icons have the size their folder names.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "${png#"$root"/} is not a ${size} PNG"
done

# Metadata and menu entries.
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 2 ] && [ -f "${metainfo[0]}" ] || fail "expected two metainfo files, found ${metainfo[*]}"
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
for file in "${metainfo[@]}"; do
  grep -q "<release version=\"$version\"" "$file" || fail "$(basename "$file") has no release $version"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
  [ -f "$root/usr/share/applications/$launchable" ] || fail "$(basename "$file") launches missing $launchable"
  for image in $(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$file"); do
    [ -f "$screenshot_dir/$(basename "$image")" ] || fail "screenshot $(basename "$image") is not in $screenshot_dir"
  done
done
# VEXA claims the spreadsheet types it is made for, and not CSV, which has better programs.
mime_types=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/vexa.desktop")
[ "$mime_types" = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;application/vnd.ms-excel;application/vnd.oasis.opendocument.spreadsheet;" ] ||
  fail "vexa.desktop claims '$mime_types'"
! grep -q "text/csv" "$root"/usr/share/metainfo/*vexa.metainfo.xml || fail "vexa's metainfo claims text/csv"

# Every program answers --help and --version from its unpacked place without a display, and its
# manual page renders without warnings and names every option of its --help.
for program in Spinora3 VEXA spinora3-batch vexa-batch; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/$program" --version) ||
    fail "$program --version"
  [ "$answer" = "$program $version" ] || fail "$program --version answered '$answer'"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/$program" --help) ||
    fail "$program --help"
  page=$root/usr/share/man/man1/$program.1.gz
  MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man.err" || fail "man $program"
  [ ! -s "$work/man.err" ] || fail "man $program warns: $(cat "$work/man.err")"
  # Wide enough that no option is hyphenated at a line end.
  text=$(MANWIDTH=1000 man -l "$page")
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u) --version; do
    grep -q -- "$option" <<<"$text" || fail "man $program does not describe $option"
  done
done
for program in Spinora3 VEXA; do
  text=$(MANWIDTH=1000 man -l "$root/usr/share/man/man1/$program.1.gz")
  for word in FILES ENVIRONMENT XDG_DATA_HOME; do
    grep -q "$word" <<<"$text" || fail "man $program lacks $word"
  done
done

# The licence and the changelog in Debian's formats.
head -n1 "$root/usr/share/doc/csflab/copyright" |
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "copyright is not in the machine-readable format"
zcat "$root/usr/share/doc/csflab/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version"

# Control fields.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section is not science"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 librsvg2-2 libsqlite3-0 qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] || fail "no long description"

# Debian's package checker: no error, no warning, and none of its hardening notes.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
hardening=$(grep -E "^[EWI]: [a-z0-9]+: hardening-" "$work/lintian.log" || true)
[ -z "$hardening" ] || fail "lintian notes missing hardening: $hardening"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package $(basename "$deb") checked"
