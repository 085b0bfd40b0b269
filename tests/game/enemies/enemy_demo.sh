#!/usr/bin/env bash
# Two minutes of the enemy demo without a window: enemies must come (at least three launches), the
# player's turret must destroy at least one, and nothing but the known fire point message may log
# an error.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }

"$game" --headless --scene EnemyDemo --seconds 120 --seed 7 --report "$out/r.json" --data-dir "$out/data" \
    --log "$out/log.txt" || fail "the run failed"
[ -f "$out/r.json" ] || fail "no report"
section() { report_section "$out/r.json" "$1"; }
value() { report_value "$out/r.json" "$1" "$2"; }
[ -n "$(section enemies)" ] || fail "the report has no enemies section"

spawned="$(value enemies enemies_spawned)"
defeated="$(value enemies defeated)"
[ "${spawned:-0}" -ge 3 ] || fail "only ${spawned:-no} enemies spawned"
[ "${defeated:-0}" -ge 1 ] || fail "no enemy was defeated"
errors="$(grep -c '^\[error\]' "$out/log.txt" || true)"
[ "${errors:-0}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $spawned enemies spawned, $defeated defeated"
