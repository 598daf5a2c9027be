#!/usr/bin/env bash
# Installs the build into a scratch prefix (removed afterwards) and checks
# each installed file; the linters and validators run where installed.
# Usage: install_test.sh BUILD_DIR VERSION [WINDOW_BUILT(0|1), by default 1]
set -uo pipefail
build=$1 version=$2 window_built=${3:-1}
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
grep -q '^Categories=Game;ArcadeGame;$' "$desktop" || fail "desktop entry: categories"

# The menu entries: "Dravenix" is the window where there is one, the terminal
# beside it as "Dravenix (terminal)"; a build without the window has the
# terminal's alone, as "Dravenix". The window's entry names the class of the
# window the game opens, by which docks group its windows under the entry; a
# terminal's entry names none, its window being the terminal emulator's.
# Each checked as: file|name|Exec|Terminal|StartupWMClass ("" for none).
applications=$prefix/share/applications
if [ "$window_built" = 1 ]; then
  entries=("dravenix.desktop|Dravenix|dravenix --window|false|dravenix"
    "dravenix-terminal.desktop|Dravenix (terminal)|dravenix --terminal|true|")
else
  entries=("dravenix.desktop|Dravenix|dravenix --terminal|true|")
fi
[ "$(find "$applications" -name '*.desktop' | wc -l)" = "${#entries[@]}" ] ||
  fail "desktop entries: $(cd "$applications" && echo *.desktop), not ${#entries[@]}"
for row in "${entries[@]}"; do
  IFS='|' read -r file name exec terminal window_class <<<"$row"
  entry=$applications/$file
  [ -s "$entry" ] || { fail "missing: share/applications/$file"; continue; }
  grep -qx "Name=$name" "$entry" || fail "$file: not Name=$name"
  grep -qx "Exec=$exec" "$entry" || fail "$file: not Exec=$exec"
  grep -qx "Terminal=$terminal" "$entry" || fail "$file: not Terminal=$terminal"
  if [ -n "$window_class" ]; then
    grep -qx "StartupWMClass=$window_class" "$entry" || fail "$file: not StartupWMClass=$window_class"
  else
    ! grep -q "^StartupWMClass=" "$entry" || fail "$file: names a window class: $(grep "^StartupWMClass=" "$entry")"
  fi
  if have desktop-file-validate; then
    out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate $file: $out"
  fi
done

# A build without the window says nothing of one, in its metadata or in the
# options of its manual page; a build with it says it ships one, in the
# metadata's description and release note and in the package's description.
if [ "$window_built" = 0 ]; then
  ! grep -qi window "$metainfo" || fail "metainfo speaks of a window: $(grep -i window "$metainfo")"
  ! grep -q -e '\\-\\-window' -e '\\-\\-font' "$manual" || fail "dravenix.6 describes --window or --font"
else
  python3 - "$metainfo" <<'END' || fail "metainfo: the description or the release note does not name the window"
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
texts = [" ".join(root.find("description").itertext()), " ".join(root.find("releases/release/description").itertext())]
sys.exit(0 if all("window" in text for text in texts) else 1)
END
fi
# The package's description, from the CPack configuration of the build.
cat >"$prefix/description.cmake" <<END
include("$build/CPackConfig.cmake")
message("\${CPACK_PACKAGE_DESCRIPTION_SUMMARY}|\${CPACK_PACKAGE_DESCRIPTION}")
END
description=$(cmake -P "$prefix/description.cmake" 2>&1)
if [ "$window_built" = 1 ]; then
  grep -q window <<<"$description" || fail "package description names no window: $description"
  ! grep -q "for text terminals" <<<"$description" || fail "package summary: a game for text terminals alone: $description"
else
  ! grep -q window <<<"$description" || fail "package description names a window: $description"
fi
# Debian shows the description as it is wrapped: no line longer than 80.
long_lines=$(awk 'length > 80' <<<"${description#*|}")
[ -z "$long_lines" ] || fail "package description: lines longer than 80 characters: $long_lines"

# The icon's pictures, at the hicolor sizes, each as large as its folder says
# and without seams.
pictures=()
for size in 16 32 48 64 128 256; do
  picture=$prefix/share/icons/hicolor/${size}x${size}/apps/dravenix.png
  [ -s "$picture" ] || { fail "missing: share/icons/hicolor/${size}x${size}/apps/dravenix.png"; continue; }
  pictures+=("$picture")
  dimensions=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", data[16:24]) if data[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$picture")
  [ "$dimensions" = "${size}x${size}" ] || fail "icon ${size}x${size}: $dimensions"
done
if [ ${#pictures[@]} -gt 0 ]; then
  python3 "$(dirname "$0")/icon_seams.py" "$prefix/share/icons/hicolor/scalable/apps/dravenix.svg" "${pictures[@]}" >&2 ||
    fail "the icon's pictures have seams"
fi

# Every picture and file the installed README links to is there beside it.
doc=$prefix/share/doc/dravenix
links=$(grep -o '](\([^)#]*\))' "$doc/README.md" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*://')
[ -n "$links" ] || fail "README.md: no links found"
for link in $links; do
  [ -e "$doc/$link" ] || fail "README.md links to $link, not installed beside it"
done

# In plain ASCII every track symbol reads as its three characters (and its
# second row, where it has one), as the game draws it without Unicode.
symbols=('\\\ over ///, yellow: Energy Up' '/// over \\\, brown: Energy Down'
  '-->, light cyan: Speed Boost' '<--, cyan: Speed Down' 'HHH, white: Bonus Points' 'HHH, light grey: Score Reduced'
  '\X/ over /X\, red: All Weapons Deleted' '-G-, yellow: Single Gun' '=G=, yellow: Double Gun'
  '=G=, yellow: Triple Gun' '<M>, light red: Missile' '>?<, magenta: Accuracy Down' '(O), light magenta: Shields'
  '((( over ))), green: Lane Switch' '[~], brown: Info Display Disrupted' '<|>, red: Spikes' '_^_, white: Start Line')
renderers=()
have groff && renderers+=("groff -man -Tascii")
have mandoc && renderers+=("mandoc -Tascii")
for renderer in "${renderers[@]}"; do
  # Bold and underlining are overstruck in ASCII: the character before each
  # backspace goes.
  $renderer "$manual" 2>/dev/null | sed 's/.\x08//g' >"$prefix/manual.txt"
  for symbol in "${symbols[@]}"; do
    grep -qxF "       $symbol" "$prefix/manual.txt" || fail "$renderer: no line '$symbol'"
  done
done

# Every part of the manual page that depends on the build, as a reader sees
# it: each row's text is in its section of the rendered page in the build it
# is marked for, and nowhere in that section in the other. "=" rows are the
# section's whole text. Rows: build|section|=|text or build|section|~|text.
parts=(
  'window|SYNOPSIS|~|dravenix [--terminal|--window] [--font file] [--fill] [--vga-shape] [--calm] [--lines] [--seed n] [--record file [--force]]'
  'window|SYNOPSIS|~|dravenix [--terminal|--window] --replay file [--speed x]'
  'terminal-only|SYNOPSIS|~|dravenix [--terminal] [--calm] [--lines] [--seed n] [--record file [--force]]'
  'terminal-only|SYNOPSIS|~|dravenix [--terminal] --replay file [--speed x]'
  'window|OPTIONS|~|--window Play in a window of its own, drawn with a PC text-mode bitmap font.'
  'window|OPTIONS|~|--font file The font of the window: a Linux console font in PSF format'
  'window|OPTIONS|~|--fill In a window too, fill it with the largest picture'
  'window|OPTIONS|~|--vga-shape Show the picture in the shape the VGA monitor gave the text mode'
  "window|OPTIONS|~|--replay file Show a recorded game again, at the pace it was played, on the terminal or in the window; it ends on the game's last screen and its closing text. --speed x"
  "terminal-only|OPTIONS|~|--replay file Show a recorded game again, at the pace it was played; it ends on the game's last screen and its closing text. --speed x"
  'window|OPTIONS|~|With neither --terminal nor --window, the game plays in the terminal when standard input and output both are terminals; otherwise in a window when a display is set (DISPLAY or WAYLAND_DISPLAY); otherwise in the terminal. An option may be shortened'
  'window|WINDOW|~|With --window the game shows its 80 by 25 screen as the PC text mode did'
  'window|ENVIRONMENT|~|DISPLAY, WAYLAND_DISPLAY When set, a game started without a terminal opens its window. XDG_DATA_HOME'
  'window|EXIT STATUS|~|1 The game could not start or go on: no usable terminal (or window, or font), a replay file that will not do'
  'terminal-only|EXIT STATUS|~|1 The game could not start or go on: no usable terminal, a replay file that will not do'
  "window|FILES|~|/usr/share/consolefonts/default8x16.psf.gz The window's font, unless --font names another. Otherwise the game reads and writes only the files named by --record, --replay and --continue, and the data folder of kept games. \$XDG_DATA_HOME/dravenix/ Every game played is kept here"
  'terminal-only|FILES|~|The game reads and writes only the files named by --record, --replay and --continue, and the data folder of kept games. $XDG_DATA_HOME/dravenix/ Every game played is kept here'
)
this_build=$([ "$window_built" = 1 ] && echo window || echo terminal-only)
# One section of a rendered page on one line, its spaces collapsed.
section_text() {
  awk -v section="$2" '/^[^ ]/ { inside = ($0 == section); next } inside' "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
wide_renderers=()
have groff && wide_renderers+=("groff -man -Tascii -rLL=200n -rHY=0")
have mandoc && wide_renderers+=("mandoc -Tascii -Owidth=200")
for renderer in "${wide_renderers[@]}"; do
  $renderer "$manual" 2>/dev/null | sed 's/.\x08//g' >"$prefix/wide.txt"
  for row in "${parts[@]}"; do
    IFS='|' read -r build section how text <<<"$row"
    text=${row#"$build|$section|$how|"}
    shown=$(section_text "$prefix/wide.txt" "$section")
    if [ "$build" = "$this_build" ]; then
      if [ "$how" = "=" ]; then
        [ "$shown" = "$text" ] || fail "$renderer: $section reads '$shown', not '$text'"
      else
        grep -qF -- "$text" <<<"$shown" || fail "$renderer: $section lacks '$text' (it reads '$shown')"
      fi
    else
      ! grep -qF -- "$text" <<<"$shown" || fail "$renderer: $section has '$text', which is for the $build build"
    fi
  done
done

echo "checked with: ${checked[*]:-no tools}"
[ "$failures" = 0 ]
