#!/usr/bin/env bash
# Headless runs of the services demo scene with --autoplay: the consent answer is stored, one
# interstitial is shown and one video paid into the save, the sign-in puts the five records into
# leaderboards.db; then, with nothing filling, failed loads are retried every 30 s and the next
# start signs in by itself.
# Usage: services_demo.sh path/to/ironhaul path/to/player_data_tool (run from the repository root).
set -uo pipefail
game="$1"
tool="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
json() { /usr/bin/python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }
member() { "$tool" "$out/data/player.data" | awk -v m="$1" '$1 == m { print $2 }'; }

"$game" --headless --scene ServicesDemo --autoplay --seconds 40 --data-dir "$out/data" \
  --settings config/settings.example.json --report "$out/r1.json" >"$out/log1.txt" 2>&1 ||
  fail "first run exited with an error: $(tail -5 "$out/log1.txt")"
[ "$(json "$out/r1.json" "r['ads']['interstitials_shown']")" -ge 1 ] || fail "no interstitial shown"
[ "$(json "$out/r1.json" "r['ads']['rewarded_paid']")" -eq 1 ] || fail "not one video paid"
[ "$(json "$out/r1.json" "r['log']['error']")" -eq 0 ] || fail "error lines: $(grep -i error "$out/log1.txt")"
[ "$(json "$out/r1.json" "r['services']['signed_in']")" = "True" ] || fail "not signed in"
[ "$(member coins)" = "25" ] || fail "the save holds $(member coins) coins, not the 25 of the video"
[ -f "$out/data/adconsent.data" ] || fail "the consent answer was not stored"
grep -q "Leaderboard with ID max_traveled_distance_per_session was showed" "$out/log1.txt" || fail "no board shown"

# Each board's best in the database is the save's record.
for pair in max_traveled_distance_per_session:maxTraveledDistancePerSession \
            max_defeated_enemies_per_session:maxDefeatedEnemiesPerSession \
            max_traveled_distance_in_1_minute:maxTraveledDistance_1Minute \
            max_traveled_distance_in_3_minutes:maxTraveledDistance_3Minutes \
            max_traveled_distance_in_5_minutes:maxTraveledDistance_5Minutes; do
  board="${pair%%:*}"
  best="$(/usr/bin/python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute('SELECT MAX(score) FROM best WHERE board=?', (sys.argv[2],)).fetchone()[0])" "$out/data/leaderboards.db" "$board")"
  [ "$best" = "$(member "${pair##*:}")" ] || fail "$board: database best $best, save record $(member "${pair##*:}")"
done

IRONHAUL_ADS_HOUSE_FILLRATE=0 "$game" --headless --scene ServicesDemo --seconds 70 --data-dir "$out/data" \
  --settings config/settings.example.json --report "$out/r2.json" >"$out/log2.txt" 2>&1 ||
  fail "second run exited with an error: $(tail -5 "$out/log2.txt")"
[ "$(json "$out/r2.json" "r['ads']['load_failures']")" -ge 6 ] || fail "fill rate 0: too few failed loads"
[ "$(json "$out/r2.json" "r['ads']['retries']")" -ge 4 ] || fail "fill rate 0: failed loads not retried"
[ "$(json "$out/r2.json" "r['services']['sign_ins']")" -eq 1 ] || fail "the later start did not sign in by itself"
[ "$(json "$out/r2.json" "r['log']['error']")" -eq 0 ] || fail "second run: error lines"

[ "$failed" -eq 0 ] && echo "services demo: consent, adverts, rewards and leaderboards as expected"
exit "$failed"
