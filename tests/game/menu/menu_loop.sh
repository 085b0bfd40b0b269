#!/usr/bin/env bash
# The whole game loop without a window, from a fresh data folder.
# 1. A player's path through a script: Start -> menu -> the advertising consent's Agree -> Play -> the tutorial's OK -> chase -> the
#    task window's OK -> return to menu -> the result's OK -> menu -> Statistics. The statistics
#    labels must show what the save file holds.
# 2. A save cut short: the menu tells the player, in the device's language, once it opens.
# 3. Fifteen minutes of the bots: scenes go Start, menu, chase, menu, chase..., at least two
#    sessions end, nothing is logged as an error, and the save's totals are the sums of the
#    sessions the report lists.
set -euo pipefail
game="$1"
tool="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && head -c 4000 "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }
json() { /usr/bin/python3 -c "import json,sys; r=json.load(open('$out/r.json')); $1"; }
saved() { sed -n "s/^$1 //p" "$out/dump.txt"; }

cat > "$out/loop.json" <<'JSON'
[{"time": 1.5, "type": "click", "on": "AgreeButton"},
 {"time": 2, "type": "click", "on": "PlayButton"},
 {"time": 3, "type": "click", "on": "BackButton"},
 {"time": 7, "type": "click", "on": "OkButton"},
 {"time": 40, "type": "click", "on": "ReturnToMenu"},
 {"time": 42, "type": "click", "on": "OkButton"},
 {"time": 45, "type": "click", "on": "ViewStatisticsButton"}]
JSON
LANG=en_US.UTF-8 "$game" --headless --seed 3 --seconds 47 --script "$out/loop.json" --data-dir "$out/data" \
    --report "$out/r.json" --log "$out/log.txt" || fail "the scripted loop failed"
scenes="$(json "print(' '.join(r['scenes']))")"
[ "$scenes" = "Start MainMenuWithCustomization GeneralGameState MainMenuWithCustomization" ] || fail "scenes: $scenes"
[ "$(json "print(r['menu']['entries'].get('ControlsTutorialState', 0))")" = 1 ] || fail "no tutorial on the first play"
"$tool" "$out/data/player.data" > "$out/dump.txt" || fail "player.data is not a readable player record"
label() { json "print(next(t['text'] for t in r['ui']['texts'] if t['path'] == 'MenuCanvas/StatisticsWindow/Panel/Rows/$1/Value'))"; }
best="$(saved maxTraveledDistancePerSession)"
[ "${best:-0}" -gt 50 ] || fail "the session drove only ${best:-no} m"
[ "$(label maxTraveledDistancePerSession)" = "$best m" ] || fail "best distance shows '$(label maxTraveledDistancePerSession)', saved $best"
[ "$(label totalTraveledDistance)" = "$(saved totalTraveledDistance) m" ] || fail "total distance differs from the save"
[ "$(label totalTraveledTime)" = "$(saved totalTraveledTime) sec" ] || fail "total time differs from the save"
[ "$(json "print(r['log']['error'])")" = 0 ] || fail "errors logged in the scripted loop"

head -c 100 "$out/data/player.data" > "$out/cut" && mv "$out/cut" "$out/data/player.data"
rm -f "$out/data/player.data".*
LANG=en_US.UTF-8 "$game" --headless --seconds 3 --data-dir "$out/data" --report "$out/r.json" --log "$out/log.txt" \
    || fail "the run with a damaged save failed"
json "
m = [t['text'] for t in r['ui']['texts'] if t['path'] == 'WarningWindow/Message']
assert m and 'damaged' in m[0], m
" || fail "the menu did not tell the player about the damaged save in English"

rm -rf "$out/data"
"$game" --headless --autoplay --seed 7 --seconds 900 --data-dir "$out/data" --report "$out/r.json" \
    --log "$out/log.txt" || fail "the fifteen-minute loop failed"
json "
s = r['scenes']
assert s[0] == 'Start', s
assert len(s) >= 5, s
for i, name in enumerate(s[1:]):
    assert name == ('MainMenuWithCustomization' if i % 2 == 0 else 'GeneralGameState'), s
assert len(r['sessions']) >= 2, r['sessions']
assert r['log']['error'] == 0, r['log']
assert r['menu_autoplay']['statisticsVisits'] >= 1, r['menu_autoplay']
assert r['opened_urls'] == [], r['opened_urls']
" || fail "the loop did not go menu, chase, menu, chase with two sessions and no error"
"$tool" "$out/data/player.data" > "$out/dump.txt" || fail "player.data is not readable after the loop"
sum() { json "print(sum(s['$1'] for s in r['sessions']))"; }
[ "$(saved totalTraveledDistance)" = "$(sum traveledDistance)" ] || fail "saved distance $(saved totalTraveledDistance), sessions $(sum traveledDistance)"
[ "$(saved totalTraveledTime)" = "$(sum traveledTime)" ] || fail "saved time differs from the sessions"
[ "$(saved totalDefeatedEnemies)" = "$(sum defeatedEnemies)" ] || fail "saved enemies differ from the sessions"
start="$(sed -n 's/.*"startCoins": *\([0-9]*\).*/\1/p' assets/scenes/Start.json)"
# The bot shops between sessions and watches a rewarded video at every visit: what it spent and what
# the videos paid are in the report's shop section.
spent="$(json "print(r['shop']['spent'])")"
rewarded="$(json "print(r['shop']['rewarded'])")"
[ "$(saved coins)" = "$((start + $(sum coins) + rewarded - spent))" ] ||
  fail "saved coins $(saved coins), start $start + sessions $(sum coins) + rewards $rewarded - spent $spent"
[ "$(saved experience)" = "$(sum experience)" ] || fail "saved experience differs from the sessions"
echo "ok: scripted loop saved $best m and showed it; $(json "print(len(r['sessions']))") sessions in fifteen minutes"
