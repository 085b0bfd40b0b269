#!/usr/bin/env bash
# Headless runs of the task window demo scene: left alone it shows the start view with OK up after
# its pause; with --autoplay OK is pressed and the result view ticks the tasks the sample session met.
# Usage: task_window_demo.sh path/to/ironhaul (run from the repository root).
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# Runs the scene and prints its report's ui section; the checks read the parsed report.
run() {
  "$game" --headless --scene TaskWindowDemo --frames 120 --report "$out/r.json" "$@" >"$out/log.txt" 2>&1 ||
    fail "run $* exited with an error: $(cat "$out/log.txt")"
  report_section "$out/r.json" ui
}
q() { report_query "$out/r.json" "$1"; }
errors() { q '.log.error'; }
ok_clicks() { q '[.ui.buttons[] | select(.name == "OkButton") | .clicks] | map(tostring) | join(" ")'; }
ticks() { q "[.ui.toggles[] | select(.name == \"Done\" and .isOn == $1)] | length"; }

r="$(run)"
[ "$(errors)" = 0 ] || fail "start view: error lines logged: $r"
[ "$(ok_clicks)" = 0 ] || fail "start view: OK missing or pressed: $r"
[ "$(ticks false)" -eq 3 ] || fail "start view: not three clear ticks: $r"

r="$(run --autoplay)"
[ "$(errors)" = 0 ] || fail "result view: error lines logged: $r"
[ "$(ok_clicks)" = 1 ] || fail "result view: OK not pressed once: $r"
# Sample session: 4 enemies, 2450 m, 75 s against 3 enemies, 2000 m, 90 s.
[ "$(ticks true)" -eq 2 ] || fail "result view: not two ticks: $r"
[ "$(ticks false)" -eq 1 ] || fail "result view: not one clear tick: $r"

[ "$failed" -eq 0 ] && echo "task window demo: start view, then the result view after OK"
exit "$failed"
