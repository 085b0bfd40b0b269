#!/usr/bin/env bash
# Ten minutes of the chase without a window: the bot must meet road events of at least two kinds
# (it brakes before roadblocks and shoots them open, steers round stones, shoots helicopters)
# without an error logged.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }
# The report's events are the last session's: seed 8 keeps one chase going the whole ten minutes.
"$game" --headless --seed 8 --scene GeneralGameState --autoplay --seconds 600 --report "$out/r.json" \
    --data-dir "$out/data" --log "$out/log.txt" || fail "the run failed"
# The session's "events" object: one count per kind.
events="$(report_query "$out/r.json" '.session.events // {} | to_entries[] | "\(.key) \(.value)"')"
kinds="$(report_query "$out/r.json" '[.session.events // {} | .[] | select(. > 0)] | length')"
[ "$kinds" -ge 2 ] || fail "road events of only $kinds kind(s): $events"
errors="$(report_value "$out/r.json" log error)"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $(printf '%s' "$events" | tr '\n' ' ')"
