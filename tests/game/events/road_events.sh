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
# Every session counts: the finished ones list their events, the one running at exit is "session".
"$game" --headless --seed 8 --scene GeneralGameState --autoplay --seconds 600 --report "$out/r.json" \
    --data-dir "$out/data" --log "$out/log.txt" || fail "the run failed"
# Events of every session of the run, added up by kind.
all='[(.sessions // [])[].events // {}, .session.events // {}] | map(to_entries[]) | group_by(.key) | map({key: .[0].key, value: (map(.value) | add)}) | from_entries'
events="$(report_query "$out/r.json" "$all"' | to_entries[] | "\(.key) \(.value)"')"
kinds="$(report_query "$out/r.json" "$all"' | [.[] | select(. > 0)] | length')"
[ "$kinds" -ge 2 ] || fail "road events of only $kinds kind(s): $events"
errors="$(report_value "$out/r.json" log error)"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $(printf '%s' "$events" | tr '\n' ' ')"
