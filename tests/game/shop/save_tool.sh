#!/usr/bin/env bash
# `ironhaul-tools save show|set`: a tester reaches any state of the save without playing. The file it
# writes must be one the game reads as its own, fields not named must keep their values, and anything
# it cannot take (a wrong field or value, a damaged file) must leave the folder exactly as it was.
set -euo pipefail
tools="$1"
game="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
data="$out/data"
fail() { echo "FAIL: $1"; exit 1; }
# field FILE KEY: a top-level field of player.data from the tool's JSON on stdin.
field() { /usr/bin/python3 -c "import json,sys; print(json.load(sys.stdin)['player.data']['$1'])"; }
gun() { /usr/bin/python3 -c "import json,sys; g=[x for x in json.load(sys.stdin)['player.data']['guns'] if x['locationPath']=='$1'][0]; print(g['gunType'], g['gunDataType'])"; }

# An empty folder shows three absent files.
"$tools" save show --data-dir "$data" > "$out/show.json" || fail "show of an empty folder failed"
[ "$(/usr/bin/python3 -c "import json; print(sorted(k for k,v in json.load(open('$out/show.json')).items() if v is None))")" \
  = "['adconsent.data', 'gpgsautoent.data', 'player.data']" ] || fail "an empty folder does not show three absent files"

# A fresh folder gets the new player's truck with the given fields.
"$tools" save set --data-dir "$data" coins=100000 experience=25000 truck=GMC level=3 \
    gun.PlatformLeft=RocketLauncher2 gunData.PlatformLeft=HrMdLs maxTraveledDistancePerSession=1500 > /dev/null \
    || fail "set on a fresh folder failed"
[ -f "$data/player.data" ] || fail "set wrote no player.data"
"$tools" save show --data-dir "$data" > "$out/show.json"
[ "$(field coins < "$out/show.json")" = 100000 ] || fail "coins not set"
[ "$(field experience < "$out/show.json")" = 25000 ] || fail "experience not set"
[ "$(field truckType < "$out/show.json")" = GMC ] || fail "truck not set"
[ "$(field firePointType < "$out/show.json")" = DMP_FPType ] || fail "level 3 is not DMP_FPType"
[ "$(gun PlatformLeft < "$out/show.json")" = "RocketLauncher2 321" ] || fail "PlatformLeft gun: $(gun PlatformLeft < "$out/show.json")"
[ "$(gun DoorsRight < "$out/show.json")" = "TurretGun1_Level0 111" ] || fail "the new player's first gun is gone"
[ "$(field maxTraveledDistancePerSession < "$out/show.json")" = 1500 ] || fail "the distance record not set"

# A second set changes only what it names.
"$tools" save set --data-dir "$data" coins=7 gun.DoorsRight=None > /dev/null || fail "the second set failed"
"$tools" save show --data-dir "$data" > "$out/show.json"
[ "$(field coins < "$out/show.json")" = 7 ] || fail "coins not changed"
[ "$(field experience < "$out/show.json")" = 25000 ] || fail "experience lost by the second set"
[ "$(field truckType < "$out/show.json")" = GMC ] || fail "truck lost by the second set"
[ "$(gun PlatformLeft < "$out/show.json")" = "RocketLauncher2 321" ] || fail "PlatformLeft lost by the second set"
[ "$(gun DoorsRight < "$out/show.json")" = "None 111" ] || fail "DoorsRight not emptied"

# The game reads the file as its own: no damaged-file warning, and it keeps it.
cp "$data/player.data" "$out/good.data"
"$game" --headless --scene GeneralGameState --seconds 2 --data-dir "$data" --log "$out/log.txt" > /dev/null 2>&1 \
    || fail "the game did not run on the folder"
if grep -q "cannot be read" "$out/log.txt"; then fail "the game could not read the tool's file"; fi
cmp -s "$data/player.data" "$out/good.data" || fail "the game replaced the tool's file"

# Nothing it cannot take changes a byte, and the whole command is refused.
for bad in coins=-1 coins=abc coins=99999999999 experience= truck=TRUCK9 level=5 level=DX_FPType \
           gun.Roof=None gun.DoorsLeft=Cannon gunData.DoorsLeft=341 gunData.DoorsLeft=0 bogus=1 coins \
           "coins=5 truck=NOPE"; do
    # shellcheck disable=SC2086
    if "$tools" save set --data-dir "$data" $bad > /dev/null 2> "$out/err.txt"; then fail "set took \"$bad\""; fi
    [ -s "$out/err.txt" ] || fail "\"$bad\" was refused without a word"
    cmp -s "$data/player.data" "$out/good.data" || fail "\"$bad\" changed the file"
done

# A damaged file is shown as damaged and left where it is, by show and by set.
head -c 40 "$out/good.data" > "$data/player.data"
cp "$data/player.data" "$out/cut.data"
if "$tools" save show --data-dir "$data" > "$out/show.json"; then fail "show of a damaged file succeeded"; fi
grep -q '"damaged"' "$out/show.json" || fail "show does not say the file is damaged"
if "$tools" save set --data-dir "$data" coins=1 > /dev/null 2>&1; then fail "set wrote over a damaged file"; fi
cmp -s "$data/player.data" "$out/cut.data" || fail "the damaged file was changed"
if ls "$data" | grep -q damaged; then fail "the damaged file was moved aside: $(ls "$data")"; fi
echo "ok: save show and set"
