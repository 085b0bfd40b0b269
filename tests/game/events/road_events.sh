#!/usr/bin/env bash
# Ten minutes of the chase without a window: the bot must meet road events of at least two kinds
# (it brakes before roadblocks and shoots them open, steers round stones, shoots helicopters)
# without an error logged.
set -euo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }
# The report's events are the last session's: seed 8 keeps one chase going the whole ten minutes.
"$game" --headless --seed 8 --scene GeneralGameState --autoplay --seconds 600 --report "$out/r.json" \
    --data-dir "$out/data" --log "$out/log.txt" || fail "the run failed"
# The report is indented JSON: the session's "events" object, one kind per line.
events="$(sed -n '/^    "events": {/,/^    }/p' "$out/r.json" | sed -n 's/^ *"\([A-Za-z]*\)": \([0-9]*\),\{0,1\}$/\1 \2/p')"
kinds="$(printf '%s\n' "$events" | awk '$2 > 0' | wc -l)"
[ "$kinds" -ge 2 ] || fail "road events of only $kinds kind(s): $events"
errors="$(sed -n '/^  "log": {/,/^  }/p' "$out/r.json" | sed -n 's/^ *"error": \([0-9]*\),\{0,1\}$/\1/p')"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $(printf '%s' "$events" | tr '\n' ' ')"
