#!/usr/bin/env bash
# Twenty seeds of ten headless chase minutes each with the bot: on none of them may the truck go
# 20 seconds without moving on (it backs off and takes another lane, or gives a hopeless chase up),
# and none logs an error. Prints each seed's longest stand-still.
set -euo pipefail
game="$1"
jobs="${2:-4}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
seeds="$(seq 31 50)"
run() {
    "$game" --headless --seed "$1" --scene GeneralGameState --autoplay --seconds 600 \
        --report "$out/r$1.json" --data-dir "$out/d$1" --log "$out/l$1.txt" >/dev/null 2>&1 ||
        echo "seed $1: the run failed" >"$out/failed$1"
}
export -f run
export game out
printf '%s\n' $seeds | xargs -P "$jobs" -I{} bash -c 'run {}'
status=0
worst=0
for s in $seeds; do
    if [ -f "$out/failed$s" ]; then cat "$out/failed$s"; status=1; continue; fi
    # The report is indented JSON; the bot's section and the log counts are read by key.
    stuck="$(sed -n 's/^ *"longest_stuck_s": \([0-9.e+-]*\),\{0,1\}$/\1/p' "$out/r$s.json")"
    errors="$(sed -n '/^  "log": {/,/^  }/p' "$out/r$s.json" | sed -n 's/^ *"error": \([0-9]*\),\{0,1\}$/\1/p')"
    echo "seed $s: longest_stuck_s $stuck, errors ${errors:-?}"
    if [ -z "$stuck" ] || awk -v s="$stuck" 'BEGIN { exit !(s >= 20) }'; then
        echo "seed $s: the truck stood still ${stuck:-?} s"; status=1
    fi
    [ "${errors:-1}" -eq 0 ] || { echo "seed $s: $errors errors logged"; tail -5 "$out/l$s.txt"; status=1; }
    worst="$(awk -v a="$worst" -v b="${stuck:-0}" 'BEGIN { print (b > a ? b : a) }')"
done
echo "longest stand-still over the sweep: $worst s"
exit "$status"
