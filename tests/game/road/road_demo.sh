#!/usr/bin/env bash
# Two minutes of the road demo without a window: the road must keep ahead of a truck at 30 m/s
# with no gap between tiles, props must be knocked over, the path grid must find paths and
# nothing may log an error.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }

"$game" --headless --scene RoadDemo --seconds 120 --report "$out/r.json" --data-dir "$out/data" \
    --log "$out/log.txt" || fail "the run failed"
[ -f "$out/r.json" ] || fail "no report"
section() { report_section "$out/r.json" "$1"; }
value() { report_value "$out/r.json" "$1" "$2"; }
road="$(section road)"
[ -n "$road" ] || fail "the report has no road section"

tiles="$(value road tiles_laid)"
gap="$(value road max_gap_m)"
knocked="$(value road props_knocked)"
paths="$(value road paths_found)"
errors="$(value log error)"
# 3600 m driven with the road 300 m ahead: at least 39 tiles.
[ "${tiles:-0}" -ge 39 ] || fail "only ${tiles:-no} tiles laid"
awk -v g="${gap:-1}" 'BEGIN { exit !(g == 0) }' || fail "a gap of ${gap:-?} m between tiles"
[ "${knocked:-0}" -gt 0 ] || fail "no prop was knocked over"
[ "${paths:-0}" -gt 0 ] || fail "no path was found"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $tiles tiles, gap $gap m, $knocked props knocked, $paths paths"
