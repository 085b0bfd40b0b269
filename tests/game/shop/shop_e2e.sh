#!/usr/bin/env bash
# The shop end to end. A player with 100000 coins and the experience for the second level only
# visits the customization screen by taps: he buys GMC, the second level, fails to buy the third
# (too little experience: a message, nothing changes), buys a RocketLauncher1 for the GMC's back
# and one rate-of-fire level for it. The save must hold exactly that and the coins must be the
# start minus the four prices. Then a chase with the bot: the truck that drives is the GMC with its
# second-level fire point and the rocket launcher mounted, and the guns fire.
set -euo pipefail
game="$1"
tools="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
data="$out/data"
fail() { echo "FAIL: $1"; [ -f "$out/log.txt" ] && grep -v "audio" "$out/log.txt" | tail -20; exit 1; }
json() { /usr/bin/python3 -c "import json,sys; d=json.load(open('$1')); print($2)"; }
price() { json assets/data/shop/ShopCoinCosts.json "[i['cost'] for g in d['itemsInShop'] for i in g['items'] if i['itemName']=='$1'][0]"; }

"$tools" save set --data-dir "$data" coins=100000 experience=9000 maxTraveledDistancePerSession=500 > /dev/null

# A data folder without a consent answer asks for one first.
cat > "$out/visit.json" <<'JSON'
[{"time": 1.2, "type": "click", "on": "AgreeButton"},
 {"time": 1.5, "type": "click", "on": "CustomizeButton"},
 {"time": 2.0, "type": "click", "on": "OkButton"},
 {"time": 2.5, "type": "click", "on": "TrucksSectionButton"},
 {"time": 3.0, "type": "click", "on": "ChangeTruckButton"},
 {"time": 3.5, "type": "click", "on": "ChangeTruckButton"},
 {"time": 4.0, "type": "click", "on": "ChangeTruckButton"},
 {"time": 4.5, "type": "click", "on": "BuyButton"},
 {"time": 5.0, "type": "click", "on": "UpgradeFirePointButton"},
 {"time": 5.5, "type": "click", "on": "BuyButton"},
 {"time": 6.0, "type": "click", "on": "UpgradeFirePointButton"},
 {"time": 6.5, "type": "click", "on": "BuyButton"},
 {"time": 7.0, "type": "click", "on": "OkButton"},
 {"time": 7.5, "type": "click", "on": "BackButton"},
 {"time": 8.0, "type": "click", "on": "BackButton"},
 {"time": 8.5, "type": "click", "on": "GunSectionButton"},
 {"time": 9.5, "type": "click", "on": "SelectGunBodyBack"},
 {"time": 11.0, "type": "click", "on": "ChangeGunButton"},
 {"time": 11.5, "type": "click", "on": "ChangeGunButton"},
 {"time": 12.0, "type": "click", "on": "ChangeGunButton"},
 {"time": 12.5, "type": "click", "on": "ChangeGunButton"},
 {"time": 13.0, "type": "click", "on": "ChangeGunButton"},
 {"time": 13.5, "type": "click", "on": "ChangeGunButton"},
 {"time": 14.0, "type": "click", "on": "ChangeGunButton"},
 {"time": 14.5, "type": "click", "on": "BuyButton"},
 {"time": 15.0, "type": "click", "on": "RateOfFireUpgrade"},
 {"time": 15.5, "type": "click", "on": "BackButton"},
 {"time": 16.5, "type": "click", "on": "BackButton"},
 {"time": 17.0, "type": "click", "on": "BackButton"}]
JSON
"$game" --headless --seed 3 --data-dir "$data" --script "$out/visit.json" --seconds 18 --report "$out/visit.report.json" \
    --log "$out/log.txt" > /dev/null 2>&1 || fail "the visit did not run"
[ "$(json "$out/visit.report.json" "d['log']['error']")" = 0 ] || fail "errors in the visit"
[ "$(json "$out/visit.report.json" "d['scene']")" = MainMenuWithCustomization ] || fail "the visit did not end in the menu"
[ "$(json "$out/visit.report.json" "d['menu']['entries'].get('CustomizationState', 0)")" = 1 ] || fail "the customization screen was not entered once"
"$tools" save show --data-dir "$data" > "$out/save.json"
p="d['player.data']"
[ "$(json "$out/save.json" "$p['truckType']")" = GMC ] || fail "the save's truck is $(json "$out/save.json" "$p['truckType']")"
[ "$(json "$out/save.json" "$p['firePointType']")" = DM_FPType ] || fail "the save's level is $(json "$out/save.json" "$p['firePointType']")"
[ "$(json "$out/save.json" "[(g['gunType'], g['gunDataType']) for g in $p['guns'] if g['locationPath']=='BodyBack'][0]")" \
  = "('RocketLauncher1', 211)" ] || fail "BodyBack holds $(json "$out/save.json" "[g for g in $p['guns'] if g['locationPath']=='BodyBack']")"
[ "$(json "$out/save.json" "$p['experience']")" = 9000 ] || fail "experience changed"
expected=$((100000 - $(price GMC) - $(price DM_FPType) - $(price RocketLauncher1) - 1000))
[ "$(json "$out/save.json" "$p['coins']")" = "$expected" ] || fail "coins $(json "$out/save.json" "$p['coins']"), expected $expected"

# The chase drives what was bought.
"$game" --headless --seed 3 --scene GeneralGameState --autoplay --seconds 90 --data-dir "$data" \
    --report "$out/chase.json" --log "$out/log.txt" > /dev/null 2>&1 || fail "the chase did not run"
t="d['player_truck']"
[ "$(json "$out/chase.json" "$t['truckType']")" = GMC ] || fail "the chase drives $(json "$out/chase.json" "$t")"
[ "$(json "$out/chase.json" "$t['firePointType']")" = DM_FPType ] || fail "the chase's fire point is $(json "$out/chase.json" "$t['firePointType']")"
[ "$(json "$out/chase.json" "{'location': 'BodyBack', 'gun': 'RocketLauncher1'} in $t['guns']")" = True ] \
    || fail "no RocketLauncher1 on BodyBack in the chase: $(json "$out/chase.json" "$t['guns']")"
[ "$(json "$out/chase.json" "$t['shots'] > 0")" = True ] || fail "nothing fired"
[ "$(json "$out/chase.json" "d['log']['error']")" = 0 ] || fail "errors in the chase"
echo "ok: GMC, DM_FPType and a RocketLauncher1 at 211 bought for $((100000 - expected)) coins; the chase drove them"
