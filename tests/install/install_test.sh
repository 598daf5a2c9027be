#!/usr/bin/env bash
# Installs the build into a scratch prefix (removed afterwards) and checks
# each installed file; the linters and validators run where installed.
# Usage: install_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
have() { command -v "$1" >/dev/null 2>&1; }

if ! cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

manual=$prefix/share/man/man6/dravenix.6
desktop=$prefix/share/applications/dravenix.desktop
metainfo=$prefix/share/metainfo/org.dravenix.Dravenix.metainfo.xml
for file in "$manual" "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/dravenix.svg" \
  "$prefix/share/doc/dravenix/README.md" "$prefix/share/doc/dravenix/LICENSE" "$prefix/share/doc/dravenix/CHANGELOG.md"; do
  [ -s "$file" ] || fail "missing or empty: ${file#"$prefix"/}"
done

binary=$prefix/bin/dravenix
if [ -x "$binary" ]; then
  [ "$("$binary" --version </dev/null)" = "dravenix $version" ] || fail "installed binary: wrong --version"
else
  fail "missing or not executable: bin/dravenix"
fi

# The version reaches the manual page and the metadata from the build.
grep -q "^\.TH DRAVENIX 6 .* \"Dravenix $version\"" "$manual" || fail "dravenix.6: .TH lacks version $version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: no release $version"
# Every option --help lists is in the manual page.
for option in help version terminal window font; do
  grep -q -- "\\\\-\\\\-$option" "$manual" || fail "dravenix.6 does not describe --$option"
done

checked=()
if have groff; then
  out=$(groff -man -ww -z "$manual" 2>&1) && [ -z "$out" ] || fail "groff -man -ww -z: $out"
  for device in utf8 ascii; do
    out=$(groff -man -ww -T"$device" "$manual" 2>&1 >/dev/null) && [ -z "$out" ] || fail "groff -T$device: $out"
  done
  checked+=(groff)
fi
if have mandoc; then
  out=$(mandoc -T lint "$manual" 2>&1) || fail "mandoc -T lint: $out"
  checked+=(mandoc)
fi
if have desktop-file-validate; then
  out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
  checked+=(desktop-file-validate)
fi
if have appstreamcli; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  checked+=(appstreamcli)
fi
grep -q '^Terminal=true$' "$desktop" || fail "desktop entry: not Terminal=true"
grep -q '^Categories=Game;ArcadeGame;$' "$desktop" || fail "desktop entry: categories"

echo "checked with: ${checked[*]:-no tools}"
[ "$failures" = 0 ]
