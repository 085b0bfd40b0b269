#!/usr/bin/env bash
# Headless runs of the start scene against a data folder: the first writes player.data, the second
# reads it back without rewriting it, a damaged file is kept aside and replaced, and a cut file or
# an interrupted save is recovered from the copies beside it.
set -euo pipefail
game="$1"
tool="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
data="$out/data"
fail() { echo "$1"; [ -f "$out/log.txt" ] && cat "$out/log.txt"; exit 1; }

"$game" --headless --frames 10 --data-dir "$data" --log "$out/log.txt" || fail "first run failed"
[ -f "$data/player.data" ] || fail "first run wrote no player.data"
"$tool" "$data/player.data" > "$out/dump.txt" || fail "player.data is not a readable player record"
grep -qx 'class PlayerSerializableData' "$out/dump.txt" || fail "wrong class: $(head -1 "$out/dump.txt")"
grep -qx 'members 18' "$out/dump.txt" || fail "not 18 members"
grep -qx 'truckType 0' "$out/dump.txt" || fail "first truck is not APACH"
grep -qx 'gunTypes 1,1,1,1,0,0,0,0,0,0,0,0' "$out/dump.txt" || fail "not the four start guns"
coins="$(sed -n 's/^coins //p' "$out/dump.txt")"
[ "$coins" -gt 0 ] || fail "first save holds no start coins"
grep -q "saved data not found in$data/player.data" "$out/log.txt" || fail "first run did not report the missing file"

cp "$data/player.data" "$out/first.data"
"$game" --headless --frames 10 --data-dir "$data" --log "$out/log.txt" || fail "second run failed"
if grep -q "saved data not found in$data/player.data" "$out/log.txt"; then fail "second run did not find the file"; fi
if grep -q 'cannot be read' "$out/log.txt"; then fail "second run could not read the file"; fi
cmp -s "$data/player.data" "$out/first.data" || fail "second run rewrote player.data"

printf 'damaged' > "$data/player.data"
"$game" --headless --frames 10 --data-dir "$data" --log "$out/log.txt" || fail "run with a damaged file failed"
aside=("$data"/player.data.damaged-*)
[ -f "${aside[0]}" ] || fail "the damaged file was not kept"
[ "$(cat "${aside[0]}")" = "damaged" ] || fail "the kept file is not the damaged one"
grep -q "kept as ${aside[0]}" "$out/log.txt" || fail "no log line names where the damaged file went"
"$tool" "$data/player.data" > /dev/null || fail "the damaged file was not replaced by a first save"

# A save cut short beside its last good copy: the copy comes back, the cut file is kept aside.
rm -f "$data"/player.data.damaged-*
cp "$out/first.data" "$data/player.data.last-good"
head -c 100 "$out/first.data" > "$data/player.data"
"$game" --headless --frames 10 --data-dir "$data" --log "$out/log.txt" || fail "run with a cut save failed"
cmp -s "$data/player.data" "$out/first.data" || fail "the last good copy did not take the cut file's place"
aside=("$data"/player.data.damaged-*)
[ "$(stat -c %s "${aside[0]}")" = 100 ] || fail "the cut file was not kept"
grep -q "restored from $data/player.data.last-good" "$out/log.txt" || fail "no log line names the copy used"

# A complete save left as player.data.tmp by a crash before its rename replaces a damaged file.
printf 'damaged' > "$data/player.data"
"$tool" "$data/player.data.last-good" > /dev/null || fail "no last good copy to leave behind"
cp "$data/player.data.last-good" "$data/player.data.tmp"
"$game" --headless --frames 10 --data-dir "$data" --log "$out/log.txt" || fail "run with a leftover failed"
cmp -s "$data/player.data" "$data/player.data.last-good" || fail "the complete leftover was not used"
[ ! -e "$data/player.data.tmp" ] || fail "the leftover stayed"
echo ok
