#!/usr/bin/env bash
# Seeded headless chases must repeat exactly: two minutes with the bot on each seed of the table
# reach the distances, enemy counts, road events and bot actions recorded here. Anything that makes
# the frame cheaper (contact bookkeeping, collider lookups, scene lists) must leave these alone;
# content changes that move them mean re-recording the table from a run of the new content.
set -euo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# seed | figures of its two-minute run
expected=(
  "5|distance 1374 minute 562 defeated 7 spawned 7 events RoadBlock=1,StoneBlockage=1 taps 41/7/4/1/16 objects 58623"
  "8|distance 1967 minute 1099 defeated 5 spawned 7 events Helicopter=1,StoneBlockage=3 taps 67/4/7/0/37 objects 58623"
  "11|distance 521 minute 466 defeated 10 spawned 7 events RoadBlock=1 taps 24/9/1/1/4 objects 58623"
)
figures() {
  /usr/bin/python3 - "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
s, a = r["session"], r["autoplay"]
ev = ",".join(f"{k}={v}" for k, v in sorted(s.get("events", {}).items()))
print(f'distance {s["traveledDistance"]} minute {s.get("traveledDistance_1Minute", 0)} '
      f'defeated {s["defeatedEnemies"]} spawned {s["enemies_spawned"]} events {ev} '
      f'taps {a["steerTaps"]}/{a["targetTaps"]}/{a["boostTaps"]}/{a["brakeTaps"]}/{a["slowDowns"]} '
      f'objects {r["live_objects"]}')
PY
}
pids=()
for row in "${expected[@]}"; do
  seed="${row%%|*}"
  "$game" --headless --seed "$seed" --scene GeneralGameState --autoplay --seconds 120 \
      --report "$out/r$seed.json" --data-dir "$out/d$seed" --log "$out/l$seed.txt" >/dev/null 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ "$status" -eq 0 ] || { echo "a seeded run failed"; exit 1; }
failed=0
for row in "${expected[@]}"; do
  seed="${row%%|*}"
  want="${row#*|}"
  got="$(figures "$out/r$seed.json")"
  if [ "$got" != "$want" ]; then
    echo "seed $seed: expected: $want"
    echo "seed $seed: got:      $got"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "ok: ${#expected[@]} seeded runs repeat their figures"
exit "$failed"
