#!/usr/bin/env bash
# The road content checks of `ironhaul-tools validate` on broken copies of the shipped assets: an
# empty next-tile list, a list naming a tile the road pool lacks, a configuration the rules ask
# for that no tile has, a stored weight outside 1..100, and a path grid with fewer end points than enemies.
set -euo pipefail
tools="$1"
src="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "$1"; [ -f "$out/v.txt" ] && cat "$out/v.txt"; exit 1; }

fresh() { rm -rf "$out/assets"; cp -r "$src" "$out/assets"; }
# Runs the validator on the copy; it must fail and print the expected line.
expect_problem() {
    if "$tools" --assets "$out/assets" validate > "$out/v.txt" 2>&1; then fail "$1: validate passed"; fi
    grep -qF -- "$2" "$out/v.txt" || fail "$1: no line with: $2"
}

fresh
# Other modules' content is not this test's business: the copy must only be free of road problems.
"$tools" --assets "$out/assets" validate > "$out/v.txt" 2>&1 || true
if grep -E "assets/(data|templates)/road/|RoadPooler|RoadDemo.json|PathHandler" "$out/v.txt"; then
    fail "the shipped road content has problems"
fi

data="$out/assets/data/road"
printf '{"type": "RoadTileTransitionCapabilitiesData", "PossibleTilesForThis": []}\n' \
    > "$data/Desert_NoneRoad_End_NextTiles.json"
expect_problem "empty list" "Desert_NoneRoad_End offers no next tile"

fresh
sed -i 's/"TileName": "Town_DoubleRoad_Middle"/"TileName": "Town_DoubleRoad_Midle"/' "$data/TDR_Begin_1_NextTiles.json"
expect_problem "unknown tag" '"Town_DoubleRoad_Midle" is no tag of the RoadPooler'

# Stored weights outside the authored range 1..100: the starved 0 of a Middle list and a hand edit.
for weight in 0 101 -5; do
    fresh
    python3 - "$data/Town_NoneRoad_Middle_NextTiles.json" "$weight" <<'PY'
import json, sys
path, weight = sys.argv[1], int(sys.argv[2])
d = json.load(open(path))
d["PossibleTilesForThis"][-1]["TileWeight"] = weight
json.dump(d, open(path, "w"), indent=2)
PY
    expect_problem "weight $weight" "Town_NoneRoad_Middle_NextTiles.json: PossibleTilesForThis[3].TileWeight: $weight is outside 1..100"
done

fresh
rm "$out/assets/templates/road/tiles/FromTownToDesert_NoneRoad_Start.json"
expect_problem "missing configuration" "may be followed by FromTownToDesert NoneRoad Start, but no tile has that configuration"

fresh
sed -i 's/"pathsEndPoints": \["PathGrid\/EndLeft", /"pathsEndPoints": [/' "$out/assets/scenes/RoadDemo.json"
expect_problem "two end points" "2 end points for up to 3 enemies"
echo ok
