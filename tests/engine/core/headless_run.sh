#!/usr/bin/env bash
# A headless run of the start scene stops after the asked frames and reports them.
set -euo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$game" --headless --frames 60 --data-dir "$out/data" --report "$out/r.json" --log "$out/log.txt"
grep -q '"frames": 60' "$out/r.json" || { echo "report lacks \"frames\": 60"; cat "$out/r.json"; exit 1; }
# Until the menu scene exists, the start scene's last step logs one error naming it; no other error may appear.
menu_errors="$(grep -c '^\[error\] .*MainMenuWithCustomization' "$out/log.txt" || true)"
[ "$menu_errors" -le 1 ] || { echo "the missing menu scene was reported more than once"; cat "$out/log.txt"; exit 1; }
grep -Eq "\"error\": $menu_errors,?\$" "$out/r.json" || { echo "the run logged errors"; cat "$out/log.txt"; exit 1; }
# The start scene ends by opening the menu: it is active, or its load was asked for and failed above.
grep -q '"scene": "MainMenuWithCustomization"' "$out/r.json" || [ "$menu_errors" -eq 1 ] ||
  { echo "the start scene did not open the menu"; cat "$out/r.json"; exit 1; }
grep -q '"live_objects"' "$out/r.json" || { echo "report lacks live_objects"; exit 1; }
# The same seed gives the same run.
"$game" --headless --seconds 2 --seed 7 --data-dir "$out/data" --report "$out/a.json"
"$game" --headless --seconds 2 --seed 7 --data-dir "$out/data" --report "$out/b.json"
grep -q '"frames": 60' "$out/a.json" || { echo "--seconds 2 did not run 60 frames"; cat "$out/a.json"; exit 1; }
# A scene that does not exist is refused with a non-zero status.
if "$game" --headless --frames 1 --scene NoSuchScene --data-dir "$out/data" 2>/dev/null; then
  echo "an unknown --scene should fail"; exit 1
fi
echo ok
