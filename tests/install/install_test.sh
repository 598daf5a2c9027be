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
# Every option --help lists has its own entry in the manual page's OPTIONS,
# with the same short form and argument ("-h, --help", "--font file"), and
# the manual describes no option that --help leaves out.
if [ -x "$binary" ]; then
  help_text=$("$binary" --help </dev/null)
  # Each option line of --help, its argument in the manual's lower case.
  help_options=$(sed -nE 's/^ +((-[A-Za-z], )?--[a-z-]+)( ([A-Z]+))?( {2,}.*)?$/\1 \L\4/p' <<<"$help_text" | sed 's/ $//')
  # The tag line after each .TP, its arguments joined as groff joins them.
  manual_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" | awk 'tagged { print; tagged = 0 } /^\.TP/ { tagged = 1 }' |
    sed -E 's/^\.[BIR]+ //' | while IFS= read -r tag; do printf '%s' "$tag" | xargs printf '%s'; echo; done)
  [ -n "$help_options" ] && [ "$(wc -l <<<"$help_options")" = "$(grep -cE '^ +-' <<<"$help_text")" ] ||
    fail "not every option line of --help was read: '$help_options'"
  while IFS= read -r option; do
    grep -qxF -- "$option" <<<"$manual_options" || fail "dravenix.6 OPTIONS has no entry '$option' (it has: ${manual_options//$'\n'/; })"
  done <<<"$help_options"
  while IFS= read -r option; do
    grep -qxF -- "$option" <<<"$help_options" || fail "dravenix.6 describes '$option', which --help does not list"
  done <<<"$manual_options"
fi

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
