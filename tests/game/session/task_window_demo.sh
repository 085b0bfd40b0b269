#!/usr/bin/env bash
# Headless runs of the task window demo scene: left alone it shows the start view with OK up after
# its pause; with --autoplay OK is pressed and the result view ticks the tasks the sample session met.
# Usage: task_window_demo.sh path/to/ironhaul (run from the repository root).
set -uo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# The report with blanks removed, so its parts can be looked for whatever the indentation.
run() {
  "$game" --headless --scene TaskWindowDemo --frames 120 --report "$out/r.json" "$@" >"$out/log.txt" 2>&1 ||
    fail "run $* exited with an error: $(cat "$out/log.txt")"
  tr -d ' \n' <"$out/r.json"
}
count() { grep -oF -- "$2" <<<"$1" | wc -l; }

r="$(run)"
[ "$(count "$r" '"error":0')" -ge 1 ] || fail "start view: error lines logged: $r"
[ "$(count "$r" '"clicks":0,"name":"OkButton"')" -eq 1 ] || fail "start view: OK missing or pressed: $r"
[ "$(count "$r" '{"isOn":false,"name":"Done"}')" -eq 3 ] || fail "start view: not three clear ticks: $r"

r="$(run --autoplay)"
[ "$(count "$r" '"error":0')" -ge 1 ] || fail "result view: error lines logged: $r"
[ "$(count "$r" '"clicks":1,"name":"OkButton"')" -eq 1 ] || fail "result view: OK not pressed once: $r"
# Sample session: 4 enemies, 2450 m, 75 s against 3 enemies, 2000 m, 90 s.
[ "$(count "$r" '{"isOn":true,"name":"Done"}')" -eq 2 ] || fail "result view: not two ticks: $r"
[ "$(count "$r" '{"isOn":false,"name":"Done"}')" -eq 1 ] || fail "result view: not one clear tick: $r"

[ "$failed" -eq 0 ] && echo "task window demo: start view, then the result view after OK"
exit "$failed"
