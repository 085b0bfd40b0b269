#!/usr/bin/env bash
# The chase without a window. Two minutes of the bot: it confirms the task window, steers and picks
# targets, so the truck must cover well over 500 m with no error logged. Five minutes of it must
# see at least three enemies spawned and one defeated (the seed fixes the run). Then a run whose
# session ends through the menu button after a minute (the same end as a game over): the save must
# hold that session's distance record.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
tool="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }
section() { report_section "$out/r.json" "$1"; }
value() { report_value "$out/r.json" "$1" "$2"; }

"$game" --headless --seed 7 --scene GeneralGameState --autoplay --seconds 120 --report "$out/r.json" \
    --data-dir "$out/data" --log "$out/log.txt" || fail "the run failed"
[ -n "$(section session)" ] || fail "the report has no session section"
# A game over sends the bot through the menu into a fresh chase: the distance counts every session
# of the two minutes.
distance="$(report_query "$out/r.json" '[(.sessions // [])[].traveledDistance, (.session.traveledDistance // 0)] | add')"
awk -v d="${distance:-0}" 'BEGIN { exit !(d > 500) }' || fail "only ${distance:-no} m driven"
[ "$(value session taskWindowConfirmed)" = "true" ] || fail "the task window was not confirmed"
[ -n "$(value session traveledTime)" ] || fail "no traveledTime"
[ -n "$(value session defeatedEnemies)" ] || fail "no defeatedEnemies"
[ -n "$(value session complexity)" ] || fail "no complexity"
errors="$(value log error)"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
# The bot plays through the screen: it must have picked targets with taps. (Whether it steers
# depends on what the road lays in its lane; its lane choice has unit tests of its own.)
[ "$(value autoplay targetTaps)" -gt 0 ] || fail "the bot never tapped a target"

# Five minutes: the spawner keeps sending enemies from behind and the bot's fire must bring one
# down, all without an error. Spawned counts every launch, so one truck retired and sent again
# counts twice.
rm -rf "$out/data"
"$game" --headless --seed 7 --scene GeneralGameState --autoplay --seconds 300 --report "$out/r.json" \
    --data-dir "$out/data" --log "$out/log.txt" || fail "the five-minute run failed"
# A game over inside the five minutes sends the bot through the menu into a fresh chase: count
# every finished session, and the chase still running at exit.
every='[(.sessions // [])[] | {s: .enemiesSpawned, d: .defeatedEnemies, e: ([.events // {} | .[]] | add // 0)}]
  + (if .scene == "GeneralGameState" then [{s: .session.enemies_spawned, d: .session.defeatedEnemies,
      e: ([.session.events // {} | .[]] | add // 0)}] else [] end)'
spawned="$(report_query "$out/r.json" "$every"' | map(.s // 0) | add // 0')"
defeated="$(report_query "$out/r.json" "$every"' | map(.d // 0) | add // 0')"
events="$(report_query "$out/r.json" "$every"' | map(.e // 0) | add // 0')"
[ "${spawned:-0}" -ge 3 ] || fail "only ${spawned:-no} enemies spawned in five minutes"
[ "${defeated:-0}" -ge 1 ] || fail "no enemy defeated in five minutes"
# Shot-down helicopters and roadblock gun points count as defeated too: at most nine per event.
[ "$defeated" -le $((spawned + 9 * ${events:-0})) ] || fail "$defeated defeated of $spawned enemies and ${events:-0} road events"
errors="$(value log error)"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged in five minutes"

cat > "$out/menu.json" <<'JSON'
[{"time": 60, "type": "click", "on": "ReturnToMenu"}]
JSON
rm -rf "$out/data"
"$game" --headless --seed 7 --scene GeneralGameState --autoplay --seconds 65 --script "$out/menu.json" \
    --report "$out/r.json" --data-dir "$out/data" --log "$out/log.txt" || fail "the menu-button run failed"
[ -f "$out/data/player.data" ] || fail "the session's end wrote no player.data"
"$tool" "$out/data/player.data" > "$out/dump.txt" || fail "player.data is not a readable player record"
record="$(sed -n 's/^maxTraveledDistancePerSession //p' "$out/dump.txt")"
total="$(sed -n 's/^totalTraveledDistance //p' "$out/dump.txt")"
[ "${record:-0}" -gt 300 ] || fail "the saved distance record is ${record:-missing}"
[ "$record" = "$total" ] || fail "record $record and total $total differ after one session"
echo "ok: $distance m in two minutes; $spawned enemies spawned and $defeated defeated in five; $record m saved after one minute"
