#!/usr/bin/env bash
# Runs the built game with replay and recording files that will not do: each
# gets one line on standard error naming the file (and the line), status 1,
# and not a byte sent to the terminal; nothing waits on a pipe or a device.
# Then plays it briefly with --seed alone, with a recording that cannot be
# written, and records a race whose file, edited, is refused at the checkpoint
# it no longer meets.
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
header="dravenix-journal 2 dravenix $version"

: >"$scratch/empty.rec"
printf 'not a recording\n' >"$scratch/text.rec"
head -c 4096 /dev/urandom >"$scratch/binary.rec"
printf 'dravenix-journal 2 dravenix 0.0.1\nseed 1 0\n' >"$scratch/old.rec"
printf 'dravenix-journal 1 dravenix %s\nseed 1 0\n' "$version" >"$scratch/format1.rec"
{ echo "$header"; echo "seed 1 0"; head -c 100000 /dev/zero | tr '\0' k; } >"$scratch/long.rec"
printf '%s\nseed 1 0\nc 1e999\n' "$header" >"$scratch/huge.rec"
printf '%s\nseed 1 0\nc 5\n' "$header" >"$scratch/foreign.rec"
printf '%s\nseed 1 0\nk x 5\nk \\x1b 5\nend 0 00000000\n' "$header" >"$scratch/over.rec"
printf 'precious\n' >"$scratch/kept.rec"
mkfifo "$scratch/pipe"
ln -s "$scratch/gone.rec" "$scratch/dangling.rec"

# Each row: the arguments, then after | the start of the line standard error must hold.
rows=(
  "--replay $scratch/missing.rec|dravenix: $scratch/missing.rec: cannot open it: No such file or directory"
  "--replay $scratch/empty.rec|dravenix: $scratch/empty.rec: the file is empty"
  "--replay $scratch/text.rec|dravenix: $scratch/text.rec:1: not a Dravenix recording"
  "--replay $scratch/binary.rec|dravenix: $scratch/binary.rec:1: "
  "--replay $scratch/old.rec|dravenix: $scratch/old.rec:1: recorded by dravenix '0.0.1'; this is dravenix $version"
  "--replay $scratch/long.rec|dravenix: $scratch/long.rec:3: longer than 200 bytes"
  "--replay $scratch/format1.rec|dravenix: $scratch/format1.rec:1: a recording in format 1, made by dravenix '$version'; this game reads format 2"
  "--replay $scratch/huge.rec|dravenix: $scratch/huge.rec:3: '1e999' is not a time in milliseconds"
  "--replay $scratch/foreign.rec|dravenix: $scratch/foreign.rec:3: the game read a key where line 3 holds a clock reading"
  "--replay $scratch/pipe|dravenix: $scratch/pipe: not a regular file"
  "--replay /dev/zero|dravenix: /dev/zero: not a regular file"
  "--replay $scratch|dravenix: $scratch: not a regular file"
  "--record $scratch/kept.rec|dravenix: $scratch/kept.rec: already exists; add --force to write over it"
  "--record $scratch/no/such/dir.rec|dravenix: $scratch/no/such/dir.rec: cannot create it: No such file or directory"
  "--record $scratch/pipe|dravenix: $scratch/pipe: not a regular file; a recording is written only into a regular file"
  "--record /dev/null --force|dravenix: /dev/null: not a regular file; a recording is written only into a regular file"
  "--record $scratch --force|dravenix: $scratch: not a regular file; a recording is written only into a regular file"
  "--record $scratch/dangling.rec --force|dravenix: $scratch/dangling.rec: a symbolic link to '$scratch/gone.rec', which does not exist; a recording follows a link only to a file that is there"
  "--continue $scratch/missing.rec|dravenix: $scratch/missing.rec: cannot open it: No such file or directory"
  "--continue $scratch/over.rec|dravenix: $scratch/over.rec: that game is over; replay it with --replay"
  "--continue $scratch/foreign.rec|dravenix: $scratch/foreign.rec:3: the game read a key where line 3 holds a clock reading"
  "--continue $scratch/pipe|dravenix: $scratch/pipe: not a regular file"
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
[ -p "$scratch/pipe" ] || fail "the pipe was replaced"
[ -L "$scratch/dangling.rec" ] && [ ! -e "$scratch/gone.rec" ] || fail "the link to nothing was written through or replaced"
[ "$(ls -A "$scratch" | grep -c '^\.')" = 0 ] || fail "a file was left beside a refused recording: $(ls -A "$scratch")"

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
# it gets the keys in the array keys, a second apart: by default a key for
# the title, then Escape at car selection, which ends it with closing text 3. Standard error goes to the same terminal, so that the
# order of what the game shows there can be seen. Sets status and terminal.
play() {
  local dir=$1
  shift
  local limit=""
  if [[ ${*: -1} == --ulimit-for-test=* ]]; then
    local blocks=${*: -1}
    blocks=${blocks#*=}
    set -- "${@:1:$#-1}"
    # SIGXFSZ ignored, as it is inherited: a write past the limit fails instead.
    limit="trap '' XFSZ; ulimit -f $blocks; "
  fi
  local key
  for key in "${keys[@]}"; do sleep "${key_delay:-1}"; printf '%s' "$key"; done | { cat; sleep 1; } |
    TERM=xterm timeout 20 script -qec "stty rows 25 cols 80; cd $(printf '%q' "$dir") && ($limit$(printf '%q ' "$binary" "$@")); echo \$? >$scratch/status" \
      /dev/null >"$scratch/terminal"
  status=$(cat "$scratch/status" 2>/dev/null || echo "none (it hung)")
  rm -f "$scratch/status"
  # The bytes after the terminal was handed back (it leaves the alternate screen).
  # Control sequences are taken out; the text is left.
  terminal=$(sed -n 's/.*\x1b\[?1049l//p; T; :rest; n; p; b rest' "$scratch/terminal" | tr -d '\r' |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[=>]//g')
}
keys=(x $'\033')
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

# A recording that cannot be written (a disk that is full, here a file size
# limit of nothing): the game still plays to its end; the closing text is
# left on the terminal first, then one line on standard error says the
# recording failed before it held anything, and the status is 1. No file
# takes the name, and nothing is left beside it.
mkdir "$scratch/full"
play "$scratch/full" --seed 42 --record game.rec --ulimit-for-test=0
note="dravenix: game.rec: the recording could not be written (File too large); nothing was recorded, and no file was made"
[ "$status" = 1 ] || fail "--record on a full disk: status $status"
[ "$terminal" = "$closing"$'\n\n'"$note" ] || [ "$terminal" = "$closing"$'\n'"$note" ] ||
  fail "--record on a full disk: after the game the terminal shows '$terminal'"
[ -z "$(ls -A "$scratch/full")" ] || fail "--record on a full disk left $(ls -A "$scratch/full")"

# An edited recording is refused before the terminal opens, naming the file
# and the line of the first checkpoint the game no longer meets: a real
# recording (the second car, two turns on the first track, Escape), its seed
# changed, and separately one key.
mkdir "$scratch/edited"
keys=(x 2 0 6 ' ' 9 ' ' $'\033')
play "$scratch/edited" --seed 42 --record game.rec
keys=(x $'\033')
recorded=$scratch/edited/game.rec
[ "$status" = 0 ] || fail "recording a race: status $status"
prompts=($(grep -n '^p ' "$recorded" | cut -d: -f1))
[ "${#prompts[@]}" -ge 3 ] || fail "the recorded race has ${#prompts[@]} command prompts: $(cat "$recorded")"
accelerate=$(grep -n '^k 6 ' "$recorded" | cut -d: -f1)
[ -n "$accelerate" ] && [ "$accelerate" -gt "${prompts[0]}" ] && [ "$accelerate" -lt "${prompts[1]}" ] ||
  fail "no key 6 between the first two prompts: $(cat "$recorded")"
sed 's/^seed 42 /seed 43 /' "$recorded" >"$scratch/edited/seed.rec"
sed "${accelerate}s/^k 6 /k 8 /" "$recorded" >"$scratch/edited/key.rec"
# Each row: the file, then the line the refusal names.
for row in "game.rec|" "seed.rec|${prompts[0]}" "key.rec|${prompts[1]}"; do
  file=$scratch/edited/${row%%|*}
  line=${row#*|}
  cmp -s "$file" "$recorded" && [ -n "$line" ] && fail "${row%%|*} was not edited"
  TERM=xterm timeout 20 script -qec "stty rows 25 cols 80; $(printf '%q ' "$binary" --replay "$file" --speed 0) 2>$scratch/err; echo \$? >$scratch/status" \
    /dev/null </dev/null >"$scratch/terminal"
  status=$(cat "$scratch/status" 2>/dev/null || echo "none (it hung)")
  rm -f "$scratch/status"
  err=$(cat "$scratch/err")
  if [ -z "$line" ]; then
    # The recording as written replays to its end.
    [ "$status" = 0 ] && [ -z "$err" ] || fail "the unedited recording: status $status, '$err'"
    continue
  fi
  [ "$status" = 1 ] || fail "--replay ${row%%|*}: status $status"
  [ "$(wc -l <"$scratch/err")" = 1 ] || fail "--replay ${row%%|*}: standard error is not one line: '$err'"
  [[ $err == "dravenix: $file:$line: the game differs from the recording at line $line "* ]] ||
    fail "--replay ${row%%|*}: standard error is '$err', not about line $line"
  [ ! -s "$scratch/terminal" ] || fail "--replay ${row%%|*}: the terminal got $(wc -c <"$scratch/terminal") bytes"
done

# A game killed at any instant of its start leaves what was there, or a
# recording that holds its header and seed (one that replays and goes on),
# never an empty file; what a killed game left beside the name goes with the
# next game that records there.
mkdir "$scratch/killed"
cp "$recorded" "$scratch/killed/old.rec"
for delay in 0 0.001 0.002 0.003 0.005 0.008 0.012 0.02 0.05; do
  for name in old.rec new.rec; do
    rm -f "$scratch/pid" "$scratch/killed/new.rec"
    cp "$scratch/killed/old.rec" "$scratch/before"
    force=$([ "$name" = old.rec ] && echo --force)
    sleep 0.5 | TERM=xterm script -qec "stty rows 25 cols 80; echo \$\$ >$scratch/pid; exec $(printf '%q ' "$binary" --seed 7 --record "$scratch/killed/$name" $force)" \
      /dev/null >/dev/null &
    for _ in $(seq 200); do [ -s "$scratch/pid" ] && break; sleep 0.005; done
    sleep "$delay"
    # (Should the game not have started, its terminal goes instead.)
    kill -KILL "$(cat "$scratch/pid" 2>/dev/null)" 2>/dev/null || kill -HUP "$!" 2>/dev/null
    wait
    file=$scratch/killed/$name
    if [ "$name" = old.rec ] && cmp -s "$file" "$scratch/before"; then continue; fi
    [ "$name" = new.rec ] && [ ! -e "$file" ] && continue
    [ "$(head -n 1 "$file")" = "$header" ] && [[ $(sed -n 2p "$file") =~ ^seed\ 7\ [0-9]+$ ]] ||
      fail "killed after ${delay}s, $name holds '$(head -c 200 "$file")'"
  done
done
keys=(x $'\033')
play "$scratch/killed" --seed 7 --record old.rec --force
[ "$status" = 0 ] || fail "recording after the killed games: status $status"
[ "$(ls -A "$scratch/killed")" = "$(printf 'new.rec\nold.rec')" ] || [ "$(ls -A "$scratch/killed")" = old.rec ] ||
  fail "left beside the recordings of killed games: $(ls -A "$scratch/killed")"

# A file size limit reached later (1 kB, in a race of 40 turns): what the
# note promises holds, the file replays up to its last whole record.
mkdir "$scratch/limited"
keys=(x 2 0)
for _ in $(seq 40); do keys+=(6 ' '); done
keys+=($'\033')
key_delay=0.1 play "$scratch/limited" --seed 42 --record game.rec --ulimit-for-test=1
keys=(x $'\033')
note="dravenix: game.rec: the recording could not be written (File too large); it holds the game up to its last whole record, and --continue goes on from there"
[ "$status" = 1 ] || fail "--record past a file size limit: status $status"
[[ $terminal == *"$closing"*"$note" ]] || fail "--record past a file size limit: the terminal shows '$terminal'"
[ "$(wc -c <"$scratch/limited/game.rec")" -le 1024 ] && [ "$(tail -c 1 "$scratch/limited/game.rec" | od -An -c | tr -d ' ')" = '\n' ] ||
  fail "--record past a file size limit left $(wc -c <"$scratch/limited/game.rec") bytes, not whole lines"
TERM=xterm timeout 20 script -qec "stty rows 25 cols 80; $(printf '%q ' "$binary" --replay "$scratch/limited/game.rec" --speed 0) 2>$scratch/err; echo \$? >$scratch/status" \
  /dev/null </dev/null >/dev/null
[ "$(cat "$scratch/status")" = 0 ] && [[ $(cat "$scratch/err") == *": the recording ends here, before the game did" ]] ||
  fail "the recording cut by a file size limit does not replay to its end: status $(cat "$scratch/status"), '$(cat "$scratch/err")'"
rm -f "$scratch/status"

# A disk that is really full (a small tmpfs, filled up): --force leaves the
# old recording as it was, a new name gets no file, and each says that
# nothing was recorded. Mounting needs root; elsewhere this says it skips.
mkdir "$scratch/tiny"
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the full disk: mounting a small tmpfs needs root"
elif ! mount -t tmpfs -o size=64k,mode=0755 tmpfs "$scratch/tiny" 2>"$scratch/err"; then
  echo "SKIP: the full disk: no tmpfs could be mounted ($(cat "$scratch/err"))"
else
  trap 'umount -l "$scratch/tiny"; rm -rf "$scratch"' EXIT
  cp "$recorded" "$scratch/tiny/old.rec"
  cat /dev/zero >"$scratch/tiny/filler" 2>/dev/null
  play "$scratch/tiny" --seed 42 --record old.rec --force
  note="dravenix: old.rec: the recording could not be written (No space left on device); nothing was recorded, and the file there is as it was"
  [ "$status" = 1 ] || fail "--force on a full disk: status $status"
  [[ $terminal == *"$closing"*"$note" ]] || fail "--force on a full disk: after the game the terminal shows '$terminal'"
  cmp -s "$recorded" "$scratch/tiny/old.rec" || fail "--force on a full disk changed the old recording"
  play "$scratch/tiny" --seed 42 --record new.rec
  note="dravenix: new.rec: the recording could not be written (No space left on device); nothing was recorded, and no file was made"
  [ "$status" = 1 ] || fail "a new recording on a full disk: status $status"
  [[ $terminal == *"$closing"*"$note" ]] || fail "a new recording on a full disk: the terminal shows '$terminal'"
  [ "$(ls -A "$scratch/tiny")" = "$(printf 'filler\nold.rec')" ] || fail "the full disk holds $(ls -A "$scratch/tiny")"
  # Unmounted at once, so that a test stopped later leaves no mount behind.
  umount "$scratch/tiny"
  trap 'rm -rf "$scratch"' EXIT
fi

[ "$failures" = 0 ] && echo "all replay and recording file checks passed"
[ "$failures" = 0 ]
