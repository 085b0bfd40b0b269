#!/usr/bin/env bash
# A window held upright shows the landscape game in a 16:9 band: the bot's taps land on the band's
# picture and the camera reads them through the band, so a seeded chase in a 720x1280 window must
# play exactly as the same chase at 1280x720 (every steering and target tap hitting the same
# ground and the same enemy). A touch read against the whole window instead would steer elsewhere.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/report.sh"
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
figures() {
  report_query "$1" '"\(.session.traveledDistance) m \(.session.defeatedEnemies) defeated, taps \(.autoplay.steerTaps)/\(.autoplay.targetTaps)"'
}
for size in 1280x720 720x1280; do
  "$game" --headless --seed 5 --scene GeneralGameState --autoplay --seconds 60 --window "$size" \
      --report "$out/$size.json" --data-dir "$out/d$size" >/dev/null 2>&1 || { echo "the $size run failed"; exit 1; }
done
landscape="$(figures "$out/1280x720.json")"
portrait="$(figures "$out/720x1280.json")"
[ "$(report_query "$out/720x1280.json" '.ui.window | join("x")')" = "720x1280" ] || { echo "the portrait run was not upright"; exit 1; }
[ "$(report_query "$out/1280x720.json" '.autoplay.targetTaps')" -gt 0 ] || { echo "the bot never aimed: nothing to compare"; exit 1; }
if [ "$landscape" != "$portrait" ]; then
  echo "landscape: $landscape"
  echo "portrait:  $portrait"
  exit 1
fi
echo "both: $landscape"
