#!/usr/bin/env bash
# Runs the built game with replay and recording files that will not do: each
# gets one line on standard error naming the file (and the line), status 1,
# and not a byte sent to the terminal; nothing waits on a pipe or a device.
# Then plays it briefly with --seed alone and with a recording that cannot be
# written.
# Usage: binary_test.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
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

# A folder the game may not write in refuses the recording the same way (as
# root every folder is writable, so only another user can see this).
if [ "$(id -u)" != 0 ]; then
  mkdir "$scratch/locked" && chmod 555 "$scratch/locked"
  "$binary" --record "$scratch/locked/game.rec" </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" = 1 ] || fail "--record in a locked folder: status $status"
  [ "$(cat "$scratch/err")" = "dravenix: $scratch/locked/game.rec: cannot create it: Permission denied" ] ||
    fail "--record in a locked folder: standard error is '$(cat "$scratch/err")'"
  [ -z "$(ls -A "$scratch/locked")" ] || fail "--record in a locked folder left a file"
fi

# play DIR ARGS...: the game in an 80x25 pseudo-terminal, started in DIR;
# it gets a key for the title, then Escape at car selection, which ends it
# with closing text 3. Standard error goes to the same terminal, so that the
# order of what the game shows there can be seen. Sets status and terminal.
play() {
  local dir=$1
  shift
  { sleep 1; printf x; sleep 1; printf '\033'; sleep 1; } |
    TERM=xterm timeout 20 script -qec "stty rows 25 cols 80; cd $(printf '%q' "$dir") && $(printf '%q ' "$binary" "$@"); echo \$? >$scratch/status" \
      /dev/null >"$scratch/terminal"
  status=$(cat "$scratch/status" 2>/dev/null || echo "none (it hung)")
  rm -f "$scratch/status"
  # The bytes after the terminal was handed back (it leaves the alternate screen).
  # Control sequences are taken out; the text is left.
  terminal=$(sed -n 's/.*\x1b\[?1049l//p; T; :rest; n; p; b rest' "$scratch/terminal" | tr -d '\r' |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[=>]//g')
}
closing="Look at that loser crawl to die... I'm sorry people, but that's the end of
the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can
be proud of!"

# --seed alone: the game plays from that seed and ends as usual, writing no file.
mkdir "$scratch/seed-alone"
play "$scratch/seed-alone" --seed 42
[ "$status" = 0 ] || fail "--seed 42: status $status"
[[ $terminal == *"$closing"* ]] || fail "--seed 42: no closing text after the game: '$terminal'"
[[ $terminal != *dravenix:* ]] || fail "--seed 42: a note on standard error: '$terminal'"
[ -z "$(ls -A "$scratch/seed-alone")" ] || fail "--seed 42 wrote $(ls -A "$scratch/seed-alone")"

# A recording that cannot be written (a full disk): the game still plays to
# its end; the closing text is left on the terminal first, then one line on
# standard error says the recording failed, and the status is 1.
if [ -w /dev/full ]; then
  play "$scratch" --seed 42 --record /dev/full --force
  note="dravenix: /dev/full: the recording could not be written: No space left on device"
  [ "$status" = 1 ] || fail "--record /dev/full: status $status"
  [ "$terminal" = "$closing"$'\n\n'"$note" ] || [ "$terminal" = "$closing"$'\n'"$note" ] ||
    fail "--record /dev/full: after the game the terminal shows '$terminal'"
fi

[ "$failures" = 0 ] && echo "all replay and recording file checks passed"
[ "$failures" = 0 ]
