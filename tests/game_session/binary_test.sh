#!/usr/bin/env bash
# Runs the built game with replay and recording files that will not do: each
# gets one line on standard error naming the file (and the line), status 1,
# and not a byte sent to the terminal; nothing waits on a pipe or a device.
# Usage: binary_test.sh BINARY
set -uo pipefail
binary=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

version=$("$binary" --version </dev/null)
version=${version#dravenix }
header="dravenix-journal 1 dravenix $version"

: >"$scratch/empty.rec"
printf 'not a recording\n' >"$scratch/text.rec"
head -c 4096 /dev/urandom >"$scratch/binary.rec"
printf 'dravenix-journal 1 dravenix 0.0.1\nseed 1 0\n' >"$scratch/old.rec"
{ echo "$header"; echo "seed 1 0"; head -c 100000 /dev/zero | tr '\0' k; } >"$scratch/long.rec"
printf '%s\nseed 1 0\nc 1e999\n' "$header" >"$scratch/huge.rec"
printf '%s\nseed 1 0\nc 5\n' "$header" >"$scratch/foreign.rec"
printf 'precious\n' >"$scratch/kept.rec"
mkfifo "$scratch/pipe"

# Each row: the arguments, then after | the start of the line standard error must hold.
rows=(
  "--replay $scratch/missing.rec|dravenix: $scratch/missing.rec: cannot open it: No such file or directory"
  "--replay $scratch/empty.rec|dravenix: $scratch/empty.rec: the file is empty"
  "--replay $scratch/text.rec|dravenix: $scratch/text.rec:1: not a Dravenix recording"
  "--replay $scratch/binary.rec|dravenix: $scratch/binary.rec:1: "
  "--replay $scratch/old.rec|dravenix: $scratch/old.rec:1: recorded by dravenix '0.0.1'; this is dravenix $version"
  "--replay $scratch/long.rec|dravenix: $scratch/long.rec:3: longer than 200 bytes"
  "--replay $scratch/huge.rec|dravenix: $scratch/huge.rec:3: '1e999' is not a clock reading"
  "--replay $scratch/foreign.rec|dravenix: $scratch/foreign.rec:3: the game read a key where line 3 holds a clock reading"
  "--replay $scratch/pipe|dravenix: $scratch/pipe: not a regular file"
  "--replay /dev/zero|dravenix: /dev/zero: not a regular file"
  "--replay $scratch|dravenix: $scratch: not a regular file"
  "--record $scratch/kept.rec|dravenix: $scratch/kept.rec: already exists; add --force to write over it"
  "--record $scratch/no/such/dir.rec|dravenix: $scratch/no/such/dir.rec: cannot create it: No such file or directory"
)
for row in "${rows[@]}"; do
  read -r -a arguments <<<"${row%%|*}"
  expected=${row#*|}
  # Inside a pseudo-terminal, so that any byte the game sent to it shows.
  timeout 20 script -qec "$(printf '%q ' "$binary" "${arguments[@]}") 2>$scratch/err; echo \$? >$scratch/status" /dev/null \
    </dev/null >"$scratch/terminal"
  status=$(cat "$scratch/status" 2>/dev/null || echo "none (it hung)")
  err=$(cat "$scratch/err")
  [ "$status" = 1 ] || fail "${arguments[*]}: status $status"
  [ "$(wc -l <"$scratch/err")" = 1 ] || fail "${arguments[*]}: standard error is not one line: '$err'"
  [[ $err == "$expected"* ]] || fail "${arguments[*]}: standard error is '$err'"
  [ ! -s "$scratch/terminal" ] || fail "${arguments[*]}: the terminal got $(wc -c <"$scratch/terminal") bytes"
  rm -f "$scratch/status"
done
[ "$(cat "$scratch/kept.rec")" = precious ] || fail "the kept file was changed"

[ "$failures" = 0 ] && echo "all replay and recording file checks passed"
[ "$failures" = 0 ]
