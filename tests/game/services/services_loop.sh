#!/usr/bin/env bash
# The whole game with the bots for twenty minutes, from a fresh data folder: the consent question is
# answered and stored, the player signs in once, interstitials show at Play, one leaderboard is
# opened from the statistics, and leaderboards.db ends with each board's best equal to the save's
# record.
# Usage: services_loop.sh path/to/ironhaul path/to/player_data_tool (run from the repository root).
set -uo pipefail
game="$1"
tool="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
json() { /usr/bin/python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$out/r.json" "$1"; }
member() { "$tool" "$out/data/player.data" | awk -v m="$1" '$1 == m { print $2 }'; }

"$game" --headless --autoplay --seed 7 --seconds 1200 --data-dir "$out/data" --settings config/settings.example.json \
  --report "$out/r.json" --log "$out/log.txt" >/dev/null 2>&1 || fail "the run exited with an error: $(tail -5 "$out/log.txt")"
[ "$(json "r['log']['error']")" -eq 0 ] || fail "error lines: $(grep -F '[error]' "$out/log.txt" | head -3)"
[ "$(json "len(r['sessions'])")" -ge 2 ] || fail "fewer than two sessions ended"
[ "$(json "r['services_autoplay']['consentAnswers']")" -eq 1 ] || fail "the consent question was not answered once"
[ -f "$out/data/adconsent.data" ] || fail "the consent answer was not stored"
[ "$(json "r['ads']['interstitials_shown']")" -ge 1 ] || fail "no interstitial was shown"
[ "$(json "r['ads']['interstitials_shown']")" -le "$(json "r['menu_autoplay']['playPresses'] // 2")" ] ||
  fail "more interstitials than every second Play press"
[ "$(json "r['services']['signed_in']")" = "True" ] || fail "not signed in"
[ "$(json "r['services_autoplay']['signInPresses']")" -eq 1 ] || fail "not one sign-in from the menu"
grep -q "Leaderboard with ID max_traveled_distance_per_session was showed" "$out/log.txt" || fail "no board opened"
[ -f "$out/data/gpgsautoent.data" ] || fail "the automatic sign-in flag was not stored"

for pair in max_traveled_distance_per_session:maxTraveledDistancePerSession \
            max_defeated_enemies_per_session:maxDefeatedEnemiesPerSession \
            max_traveled_distance_in_1_minute:maxTraveledDistance_1Minute \
            max_traveled_distance_in_3_minutes:maxTraveledDistance_3Minutes \
            max_traveled_distance_in_5_minutes:maxTraveledDistance_5Minutes; do
  board="${pair%%:*}"
  best="$(/usr/bin/python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute('SELECT MAX(score) FROM best WHERE board=?', (sys.argv[2],)).fetchone()[0])" "$out/data/leaderboards.db" "$board")"
  [ "$best" = "$(member "${pair##*:}")" ] || fail "$board: database best $best, save record $(member "${pair##*:}")"
done

[ "$failed" -eq 0 ] && echo "services loop: consent, sign-in, interstitials and the five boards as the save holds them"
exit "$failed"
