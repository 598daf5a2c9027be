#!/usr/bin/env bash
# Every game kept, end to end in tmux: --scores with no data folder, a file
# in its place, a full disk and a read-only folder (the game still plays and
# ends, and says it was not kept); two games ending at the same moment both enter; a game hung up
# mid-race goes on with --resume to its closing text and then stands in the
# table; --watch 1 shows the best game; an edited kept recording never
# enters; --verify, --link and --from-link on a kept game.
# Usage: keep_e2e_test.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
scratch=$(mktemp -d)
socket="$scratch/tmux.sock"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

export DRAVENIX_KEEP=1 XDG_DATA_HOME="$scratch/data" HOME="$scratch/home" TERM=xterm-256color LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY TMUX
folder="$XDG_DATA_HOME/dravenix"
tmux -S "$socket" -f /dev/null new-session -d -s idle -x 80 -y 25 "sleep 600"

# play NAME ARGS...: starts the game in its own tmux window; its status goes
# to $scratch/NAME.status and what it prints after the closing text stays on
# the window.
play() {
  local name=$1
  shift
  tmux -S "$socket" new-window -d -n "$name" \
    "env ${PLAY_ENV:-} $(printf '%q ' "$binary" "$@") 2>$scratch/$name.err; echo \$? >$scratch/$name.status; sleep 600"
}
keys() { tmux -S "$socket" send-keys -t "idle:=$1" "${@:2}"; }
screen() { tmux -S "$socket" capture-pane -p -t "idle:=$1"; }
# wait_for NAME TEXT: until the window shows TEXT (10 s at most).
wait_for() {
  for _ in $(seq 100); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1 never showed '$2'; it shows:"
  screen "$1" >&2
  return 1
}
wait_status() {
  for _ in $(seq 100); do
    [ -s "$scratch/$1.status" ] && return 0
    sleep 0.1
  done
  fail "$1 did not end"
  return 1
}
# A race begun and a few turns driven, at the command prompt.
into_race() {
  wait_for "$1" "Press any key" && keys "$1" x
  wait_for "$1" "0" && keys "$1" 0
  for _ in 1 2 3; do
    wait_for "$1" "ENTER COMMAND" && keys "$1" 5
    sleep 0.3
    keys "$1" Space
  done
  wait_for "$1" "ENTER COMMAND"
}
closing="Look at that loser crawl to die"

# No data folder yet.
out=$("$binary" --scores)
[ $? = 0 ] && [ "$out" = "no games kept yet" ] || fail "--scores with no data folder: '$out'"
[ ! -e "$folder" ] || fail "--scores made the data folder"

# A file where the folder should be: the game plays and ends all the same.
mkdir -p "$XDG_DATA_HOME" && : >"$folder"
play blocked --seed 1
into_race blocked && keys blocked Escape
wait_for blocked "$closing"
wait_for blocked "This game was not kept: $folder is not a folder."
wait_status blocked && [ "$(cat "$scratch/blocked.status")" = 0 ] || fail "a blocked data folder: status $(cat "$scratch/blocked.status")"
rm "$folder"

# A full disk: the game plays and ends all the same, and says it was not
# kept (in a mount namespace of its own, on a small full tmpfs; skipped
# where none can be made).
if unshare -m true 2>/dev/null; then
  full="$scratch/full"
  mkdir -p "$full"
  (sleep 1; printf x; sleep 0.5; printf 0; sleep 0.5; printf 5; sleep 0.5; printf ' '; sleep 0.5; printf '\033'; sleep 2) |
    timeout 30 unshare -m sh -c "mount -t tmpfs -o size=64k tmpfs '$full' && { dd if=/dev/zero of='$full/filler' bs=1k 2>/dev/null; true; } &&
      XDG_DATA_HOME='$full' script -qec 'stty rows 25 cols 80; $(printf '%q ' "$binary" --seed 4); echo status \$?' /dev/null; umount '$full'" \
      >"$scratch/full.out" 2>&1
  grep -q "$closing" "$scratch/full.out" || fail "a full disk: no closing text: $(tail -c 300 "$scratch/full.out")"
  grep -q "This game was not kept: the recording could not be written (No space left on device)." "$scratch/full.out" ||
    fail "a full disk: no word that the game was not kept: $(tail -c 300 "$scratch/full.out")"
  grep -q "status 0" "$scratch/full.out" || fail "a full disk: status $(grep -a status "$scratch/full.out")"
else
  echo "skipped: a full disk (no mount namespace to be had)"
fi

# Two games ending at the same moment both enter.
play first --seed 11
play second --seed 12
into_race first
into_race second
tmux -S "$socket" send-keys -t "idle:=first" Escape \; send-keys -t "idle:=second" Escape
wait_for first "in the hall of fame (dravenix --scores)."
wait_for second "in the hall of fame (dravenix --scores)."
table=$("$binary" --scores)
[ "$(grep -cE '^  [12] ' <<<"$table")" = 2 ] || fail "two games ending at once: the table is
$table"
grep -qE ' 11 +[0-9]' <<<"$table" && grep -qE ' 12 +[0-9]' <<<"$table" || fail "both seeds are not in
$table"

# A game hung up mid-race is kept unfinished; --resume goes on with it.
play cut --seed 13
into_race cut
tmux -S "$socket" kill-window -t "idle:=cut"
sleep 1
unfinished=$(grep -l . "$folder"/*.rec | while read -r f; do tail -n1 "$f" | grep -q '^end ' || echo "$f"; done)
[ -n "$unfinished" ] || fail "the hung-up game left no unfinished recording"
play resumed --resume
wait_for resumed "ENTER COMMAND" && keys resumed Escape
wait_for resumed "$closing"
wait_status resumed
err=$(cat "$scratch/resumed.err")
table=$("$binary" --scores)
grep -qE ' 13 +[0-9]' <<<"$table" || fail "the resumed game does not stand in
$table"
out=$("$binary" --resume 2>&1)
[ $? = 1 ] && [[ $out == "dravenix: no unfinished game is kept in $folder"* ]] || fail "a second --resume: '$out'"

# Colour on a terminal, never in a pipe.
"$binary" --scores | grep -q $'\x1b' && fail "--scores sent colour into a pipe"
play coloured --scores
wait_status coloured
tmux -S "$socket" capture-pane -e -p -t "idle:=coloured" | grep -q $'\x1b\\[1m *# *Score' ||
  fail "--scores on a terminal: no bold heading: $(tmux -S "$socket" capture-pane -e -p -t "idle:=coloured" | head -3 | cat -v)"

# --watch 1 replays the best game to its closing text.
play watched --watch 1 --speed 0
wait_for watched "$closing"
wait_status watched && [ "$(cat "$scratch/watched.status")" = 0 ] || fail "--watch 1: status"

# --verify, --link and --from-link on a kept game.
kept=$(ls "$folder"/*.rec | head -n1)
out=$("$binary" --verify "$kept")
[ $? = 0 ] && [[ $out == "$kept: complete, seed 1"* ]] || fail "--verify: '$out'"
link=$("$binary" --link "$kept")
[[ $link == "#dvx1."* ]] || fail "--link: '${link:0:40}'"
"$binary" --from-link "https://example.org/play$link" >"$scratch/from-link.rec" &&
  cmp -s "$kept" "$scratch/from-link.rec" || fail "--from-link does not give the kept recording back"

# An edited kept recording never enters: it is moved aside instead.
cp "$kept" "$scratch/edited.rec"
sed -i 's/^end [0-9]*/end 987654/' "$kept"
out=$("$binary" --verify "$kept" "$scratch/edited.rec")
[ $? = 1 ] && [[ $(head -n1 <<<"$out") == "$kept:"[0-9]*": the game differs"* ]] || fail "--verify of an edited game: '$out'"
table=$("$binary" --scores 2>"$scratch/scores.err")
grep -q '987,654' <<<"$table" && fail "the edited score entered: $table"
grep -q "1 damaged recording is set aside in $folder/damaged/" <<<"$table" || fail "the damaged one is not listed: $table"
grep -q "moved aside" "$scratch/scores.err" || fail "no word of the move: $(cat "$scratch/scores.err")"

# A game recorded with --record is kept too, and stays when the player's
# file goes; cut off and continued from the player's file, it is kept once.
play mine --seed 21 --record "$scratch/mine.rec"
into_race mine
tmux -S "$socket" kill-window -t "idle:=mine"
sleep 1
play mine2 --continue "$scratch/mine.rec"
wait_for mine2 "ENTER COMMAND" && keys mine2 Escape
wait_status mine2
rm "$scratch/mine.rec"
[ "$(grep -cE ' 21 +[0-9]' <<<"$("$binary" --scores)")" = 1 ] || fail "the --record game is not kept once: $("$binary" --scores)"

# A read-only data folder: --scores reads it all the same, and a game plays
# and ends, saying it was not kept (a read-only mount of the folder, in a
# mount namespace of its own).
if unshare -m true 2>/dev/null; then
  expected=$("$binary" --scores)
  readonly_scores=$(unshare -m sh -c "mount --bind '$folder' '$folder' && mount -o remount,bind,ro '$folder' &&
    '$binary' --scores")
  [ "$readonly_scores" = "$expected" ] || fail "--scores of a read-only folder: '$readonly_scores'"
  (sleep 1; printf x; sleep 0.5; printf 0; sleep 0.5; printf 5; sleep 0.5; printf ' '; sleep 0.5; printf '\033'; sleep 2) |
    timeout 30 unshare -m sh -c "mount --bind '$folder' '$folder' && mount -o remount,bind,ro '$folder' &&
      script -qec 'stty rows 25 cols 80; $(printf '%q ' "$binary" --seed 6); echo status \$?' /dev/null" \
      >"$scratch/ro.out" 2>&1
  grep -q "This game was not kept: cannot write in $folder: Read-only file system." "$scratch/ro.out" ||
    fail "a read-only folder: $(tail -c 300 "$scratch/ro.out")"
  grep -q "status 0" "$scratch/ro.out" || fail "a read-only folder: status $(grep -a status "$scratch/ro.out")"
else
  echo "skipped: a read-only data folder (no mount namespace to be had)"
fi

# --no-keep and DRAVENIX_KEEP=0 keep nothing.
before=$(ls -R "$folder")
play unkept --no-keep --seed 2
into_race unkept && keys unkept Escape
wait_status unkept
PLAY_ENV=DRAVENIX_KEEP=0 play unkept2 --seed 3
into_race unkept2 && keys unkept2 Escape
wait_status unkept2
[ "$(ls -R "$folder")" = "$before" ] || fail "a game was kept without keeping: $(ls -R "$folder")"
grep -q "hall of fame" <(screen unkept; screen unkept2) && fail "an unkept game was given a place"

if [ "$failures" != 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "every game kept: all cases pass"
