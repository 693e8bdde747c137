#!/usr/bin/env bash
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
for type in application/vnd.openxmlformats-officedocument.spreadsheetml.sheet application/vnd.ms-excel \
  application/vnd.oasis.opendocument.spreadsheet text/csv; do
  grep -q "^MimeType=.*$type;" "$root/usr/share/applications/vexa.desktop" || fail "vexa.desktop lacks $type"
done

# Manual pages render without warnings and name their program.
for page in spinora3-batch vexa-batch; do
  text=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.err") || fail "man $page"
  [ ! -s "$work/man.err" ] || fail "man $page warns: $(cat "$work/man.err")"
  grep -q -- "--version" <<<"$text" || fail "man $page does not describe --version"
done

# Control fields.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section is not science"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 librsvg2-2 libsqlite3-0 qt6-qpa-plugins fonts-liberation2; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] || fail "no long description"

# Every program answers --version from its unpacked place, without a display.
for program in Spinora3 VEXA spinora3-batch vexa-batch; do
  answer=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version) || fail "$program --version"
  [ "$answer" = "$program $version" ] || fail "$program --version answered '$answer'"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package $(basename "$deb") checked"
