#!/usr/bin/env bash
# Runs the README's own commands, in the order it gives them, on a fresh copy
# of the source tree: the play line (without starting the game, which wants a
# player), the install line with ~ in a scratch home, then the uninstall line.
# Whatever the README says is what is run, so a command it gives that does
# not work fails here.
# Usage: readme_sequence_test.sh SOURCE_DIR
set -uo pipefail
source=$1
scratch=$(mktemp -d)
clone=$scratch/clone home=$scratch/home
mkdir -p "$clone" "$home"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Each command runs in a session (and process group) of its own; should this
# script be killed (at the test's timeout), a watcher in a session of its own
# ends that group and removes the scratch folder.
build_session=
setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done
  session=$(cat "$2/session" 2>/dev/null) && [ -n "$session" ] && kill -TERM -- "-$session"
  rm -rf "$2"' watcher $$ "$scratch" </dev/null >/dev/null 2>&1 &
watcher=$!
cleanup() {
  [ -n "$build_session" ] && kill -TERM -- "-$build_session" 2>/dev/null
  kill "$watcher" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Runs one command line of the README as a player types it, in the clone,
# with HOME in the scratch folder.
run() {
  echo "\$ $1"
  setsid bash -c 'echo $$ >"$1/session"; cd "$2" && HOME=$3 exec bash -c "$4"' run "$scratch" "$clone" "$home" "$1" \
    >"$scratch/log" 2>&1 </dev/null &
  build_session=$!
  wait "$build_session"
  local status=$?
  build_session=
  rm -f "$scratch/session"
  [ "$status" = 0 ] || { tail -n 30 "$scratch/log" >&2; fail "rc $status: $1"; return 1; }
}

# A fresh clone: the files git keeps (as they are in the working tree), or
# the whole tree without its build folders where it is no git checkout.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$clone" ||
    { echo "FAIL: copying the source tree" >&2; exit 1; }
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$clone" ||
    { echo "FAIL: copying the source tree" >&2; exit 1; }
fi
readme=$clone/README.md

# The indented command lines of one section ("## Play" up to the next "## ").
section_commands() {
  awk -v heading="$1" '/^## / { inside = ($0 == heading) } inside && /^    [^ ]/' "$readme" | sed 's/^    //'
}
play=$(section_commands "## Play" | grep -m1 '^cmake --preset play')
install=$(section_commands "## Install and package" | grep -m1 '^cmake --install')
uninstall=$(section_commands "## Install and package" | grep -m1 'install_manifest\.txt')
[ -n "$play" ] || { echo "FAIL: README: no play line under \"## Play\"" >&2; exit 1; }
[ -n "$install" ] || { echo "FAIL: README: no install line under \"## Install and package\"" >&2; exit 1; }
[ -n "$uninstall" ] || { echo "FAIL: README: no uninstall line under \"## Install and package\"" >&2; exit 1; }
# The play line ends by starting the game; that part is for a player.
game_start=' && ./build-play/dravenix'
[ "${play%"$game_start"}" != "$play" ] || fail "README: the play line does not end by starting ./build-play/dravenix: $play"
play=${play%"$game_start"}

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
run "$play" || exit 1
# The play preset builds the window where SDL2 and the rest are found.
grep -q "^-- Window front end: on" "$scratch/log" && window_built=1 || window_built=0
echo "window front end built: $window_built"
version=$("$clone/build-play/dravenix" --version </dev/null)
[ "${version#dravenix }" != "$version" ] || fail "the game built by the play line does not run: '$version'"
run "$install" || exit 1

prefix=$home/.local
expected=(bin/dravenix share/man/man6/dravenix.6 share/applications/dravenix.desktop
  share/metainfo/org.dravenix.Dravenix.metainfo.xml share/icons/hicolor/scalable/apps/dravenix.svg
  share/doc/dravenix/README.md)
# The PNG icons are drawn by rsvg-convert; without it the SVG alone is installed.
if command -v rsvg-convert >/dev/null 2>&1; then
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/dravenix.png")
  done
else
  echo "no rsvg-convert (librsvg2-bin): the PNG icons are not expected"
fi
[ "$window_built" = 1 ] && expected+=(share/applications/dravenix-terminal.desktop)
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "not installed by '$install': ~/.local/$file"
done

run "$uninstall" || exit 1
left=$(cd "$home" && find . -not -type d)
[ -z "$left" ] || fail "left after '$uninstall': $left"

[ "$failures" = 0 ]
