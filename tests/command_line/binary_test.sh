#!/usr/bin/env bash
# Runs the built game with each kind of argument: --help and --version need no
# terminal, a wrong argument gets one line on standard error and status 2
# without a byte sent to the terminal; without a terminal, an empty DISPLAY or
# WAYLAND_DISPLAY is no display.
# Usage: binary_test.sh BINARY VERSION WINDOW_BUILT(0|1)
set -uo pipefail
binary=$1 version=$2 window_built=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run ARGS...: the game without a terminal; sets status, out and err.
run() {
  "$binary" "$@" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

for option in --help -h; do
  run "$option"
  [ "$status" = 0 ] || fail "$option: status $status"
  [[ $out == "Usage: dravenix "* ]] || fail "$option: standard output is '$out'"
  [ -z "$err" ] || fail "$option: standard error is '$err'"
done

for option in --version -V; do
  run "$option"
  [ "$status" = 0 ] || fail "$option: status $status"
  [ "$out" = "dravenix $version" ] || fail "$option: standard output is '$out'"
  [ -z "$err" ] || fail "$option: standard error is '$err'"
done

# --help lists the window's options only in a build that has the window.
run --help
for option in --window --font; do
  listed=0
  [[ $out == *"$option"* ]] && listed=1
  [ "$listed" = "$window_built" ] || fail "--help lists $option: $listed, the window is built: $window_built"
done

# Each wrong argument line ("" stands for an empty argument), and what its
# message must name. A font goes only with the window, never to a game in
# the terminal (here, with a pseudo-terminal on both ends).
wrong_lines=("--bogus|--bogus" "-x|-x" "extra|extra" "--font|--font" "--terminal --window|--window" "--help now|now"
  "--font cp437.psf|--font is for the window" "--terminal --font cp437.psf|--font is for the window"
  "--font \"\"|option '--font' needs a file name" "--record \"\"|option '--record' needs a file name"
  "--re game.rec|'--re' is ambiguous: --record, --replay or --resume")
for row in "${wrong_lines[@]}"; do
  read -r -a arguments <<<"${row%%|*}"
  for i in "${!arguments[@]}"; do [ "${arguments[$i]}" = '""' ] && arguments[$i]=""; done
  named=${row#*|}
  # Inside a pseudo-terminal, so that any byte the game sent to it shows.
  script -qec "$(printf '%q ' "$binary" "${arguments[@]}") 2>$scratch/err; echo \$? >$scratch/status" /dev/null \
    </dev/null >"$scratch/terminal"
  status=$(cat "$scratch/status")
  err=$(cat "$scratch/err")
  [ "$status" = 2 ] || fail "${arguments[*]}: status $status"
  [ "$(wc -l <"$scratch/err")" = 1 ] || fail "${arguments[*]}: standard error is not one line: '$err'"
  [[ $err == "dravenix: "*"$named"*"; try 'dravenix --help'" ]] || fail "${arguments[*]}: standard error is '$err'"
  [ ! -s "$scratch/terminal" ] || fail "${arguments[*]}: the terminal got $(wc -c <"$scratch/terminal") bytes"
done

if [ "$window_built" = 0 ]; then
  run --window
  [ "$status" = 1 ] || fail "--window: status $status"
  [ "$err" = "dravenix: this build has no window front end" ] || fail "--window: standard error is '$err'"
  [ -z "$out" ] || fail "--window: standard output is '$out'"
fi

# A full disk or a reader gone is not a success: status 1 and one line on
# standard error, not a death by SIGPIPE. The pipe's reading end is closed
# before the game starts, so that its write fails every time.
for option in --help --version; do
  if [ -w /dev/full ]; then
    "$binary" "$option" >/dev/full 2>"$scratch/err"
    status=$?
    [ "$status" = 1 ] || fail "$option to /dev/full: status $status"
    [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "^dravenix: .*standard output" "$scratch/err" ||
      fail "$option to /dev/full: standard error is '$(cat "$scratch/err")'"
  fi
  status=$(python3 - "$binary" "$option" 2>"$scratch/err" <<'PYTHON'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
print(subprocess.call(sys.argv[1:], stdout=write_end, stdin=subprocess.DEVNULL))
PYTHON
  )
  [ "$status" = 1 ] || fail "$option to a closed pipe: status $status"
  [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "^dravenix: .*standard output" "$scratch/err" ||
    fail "$option to a closed pipe: standard error is '$(cat "$scratch/err")'"
done

# A file size limit lets the first write through only in part (the text is
# longer than the limit): the rest is still owed, and its failure reported.
(ulimit -f 1 && exec "$binary" --help) </dev/null >"$scratch/help" 2>"$scratch/err"
status=$?
[ "$status" = 1 ] || fail "--help past a file size limit: status $status"
[ "$(cat "$scratch/err")" = "dravenix: cannot write to standard output: File too large" ] ||
  fail "--help past a file size limit: standard error is '$(cat "$scratch/err")'"
[ "$(head -c 16 "$scratch/help")" = "Usage: dravenix " ] && [ "$(wc -c <"$scratch/help")" = 1024 ] ||
  fail "--help past a file size limit wrote $(wc -c <"$scratch/help") bytes"

# A standard output the starting program closed is /dev/null to the game:
# the text goes nowhere, and nothing else takes its place.
"$binary" --version >&- 2>"$scratch/err"
status=$?
[ "$status" = 0 ] || fail "--version with standard output closed: status $status"
[ ! -s "$scratch/err" ] || fail "--version with standard output closed: standard error is '$(cat "$scratch/err")'"

# Without a terminal the game looks for a display: an empty DISPLAY or
# WAYLAND_DISPLAY is none, so it stays with the terminal (and says it has
# none); WAYLAND_DISPLAY alone is one, so it tries the window, Wayland
# included. Each row: the environment, then after | the pattern of the line
# standard error must hold.
no_terminal="dravenix: standard input is not a terminal"
if [ "$window_built" = 1 ]; then
  wayland_window="dravenix: no window can be opened (*wayland*"
else
  # A build without the window stays with the terminal.
  wayland_window=$no_terminal
fi
mkdir -m 700 "$scratch/runtime"  # for Wayland's client library, which wants one
display_rows=(
  "|$no_terminal"
  "DISPLAY=|$no_terminal"
  "WAYLAND_DISPLAY=|$no_terminal"
  "DISPLAY= WAYLAND_DISPLAY=|$no_terminal"
  "WAYLAND_DISPLAY=dravenix-test-no-such-socket|$wayland_window"
)
for row in "${display_rows[@]}"; do
  read -r -a settings <<<"${row%%|*}"
  expected=${row#*|}
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$scratch/runtime" "${settings[@]}" "$binary" \
    </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" = 1 ] || fail "${settings[*]:-no display}: status $status"
  # shellcheck disable=SC2053 # the expected line is a pattern
  [[ $(cat "$scratch/err") == $expected ]] || fail "${settings[*]:-no display}: standard error is '$(cat "$scratch/err")'"
  [ ! -s "$scratch/out" ] || fail "${settings[*]:-no display}: standard output is '$(cat "$scratch/out")'"
done


[ "$failures" = 0 ] && echo "all command line checks passed"
[ "$failures" = 0 ]
