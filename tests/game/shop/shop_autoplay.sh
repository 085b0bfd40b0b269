#!/usr/bin/env bash
# Forty minutes of the bots from a fresh data folder: the bot shops between sessions, makes at least
# two purchases, the save's truck, level and guns are what it bought last, and its coins are the start
# plus what the sessions earned and the rewarded videos paid minus what the purchases cost, nothing
# lost or made up.
set -euo pipefail
game="$1"
tools="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
"$game" --headless --autoplay --seed 7 --seconds 2400 --data-dir "$out/data" --report "$out/r.json" \
    --log "$out/log.txt" > /dev/null 2>&1 || fail "the run failed"
"$tools" save show --data-dir "$out/data" > "$out/save.json" || fail "no readable save"
/usr/bin/python3 - "$out/r.json" "$out/save.json" <<'PY' || fail "the shop's ledger and the save disagree"
import json, sys
r = json.load(open(sys.argv[1])); save = json.load(open(sys.argv[2]))['player.data']
shop = r['shop']
assert r['log']['error'] == 0, r['log']
assert len(shop['purchases']) >= 2, shop['purchases']
assert len(shop['sessions']) >= 2, shop['sessions']
earned = sum(s['coinsAfter'] - s['coinsBefore'] for s in shop['sessions'])
spent = sum(p['price'] for p in shop['purchases'])
rewarded = sum(shop['rewards'])
assert rewarded == shop['rewarded'] and rewarded > 0, shop['rewards']
assert shop['startCoins'] + earned + rewarded - spent == save['coins'], (shop['startCoins'], earned, rewarded, spent,
                                                                        save['coins'])
guns = {g['locationPath']: g for g in save['guns']}
levels = [p['item'] for p in shop['purchases'] if p['item'].endswith('_FPType')]
if levels:
    assert save['firePointType'] == levels[-1], (save['firePointType'], levels)
for p in shop['purchases']:
    if p['item'] == 'Upgrade':
        continue
    if p['location']:
        bought_later = [q for q in shop['purchases'] if q['location'] == p['location'] and q is not p
                        and shop['purchases'].index(q) > shop['purchases'].index(p) and q['item'] != 'Upgrade']
        if not bought_later:
            assert guns[p['location']]['gunType'] == p['item'], (p, guns[p['location']])
last_upgrade = {}
for p in shop['purchases']:
    if p['location']:
        last_upgrade[p['location']] = p['gunDataType'] if p['item'] == 'Upgrade' else 111
for at, code in last_upgrade.items():
    assert guns[at]['gunDataType'] == code, (at, code, guns[at])
print("ok: %d purchases over %d sessions; %d + %d + %d - %d = %d coins" % (len(shop['purchases']),
      len(shop['sessions']), shop['startCoins'], earned, rewarded, spent, save['coins']))
PY
