#!/usr/bin/env bash
# Thirty seconds of the drive demo without a window: the bot holds the forward boost button and
# taps dummies in the fire area, so the truck must cover well over 100 m, its guns must fire and
# nothing may log an error.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/r.json" ] && cat "$out/r.json"; [ -f "$out/log.txt" ] && tail -20 "$out/log.txt"; exit 1; }

"$game" --headless --scene DriveDemo --autoplay --seconds 30 --report "$out/r.json" --data-dir "$out/data" \
    --log "$out/log.txt" || fail "the run failed"
[ -f "$out/r.json" ] || fail "no report"
section() { report_section "$out/r.json" "$1"; }
value() { report_value "$out/r.json" "$1" "$2"; }
[ -n "$(section drive)" ] || fail "the report has no drive section"

distance="$(value drive distance)"
shots="$(value drive shots)"
targeted="$(value drive targeted)"
errors="$(value log error)"
awk -v d="${distance:-0}" 'BEGIN { exit !(d > 100) }' || fail "only ${distance:-no} m driven"
[ "${shots:-0}" -gt 0 ] || fail "no shot fired"
[ "${targeted:-0}" -gt 0 ] || fail "no tap gave the player a target"
[ "${errors:-1}" -eq 0 ] || fail "$errors errors logged"
echo "ok: $distance m, $shots shots, $targeted taps on a target"
