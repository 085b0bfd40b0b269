#!/usr/bin/env bash
# The whole game with the bots for twenty minutes, from a fresh data folder and with no service
# settings at all (an empty settings file: a fresh desktop install): the consent question is
# answered and stored, the player signs in once, interstitials show at Play, a rewarded video from
# the shop's coin button pays at every menu visit and the shop's ledger counts it, one leaderboard
# is opened from the statistics, and leaderboards.db ends with each board's best equal to the save's
# record under the desktop board names.
# Usage: services_loop.sh path/to/ironhaul path/to/ironhaul-tools (run from the repository root).
set -uo pipefail
game="$1"
tools="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

echo '{}' > "$out/settings.json"
"$game" --headless --autoplay --seed 7 --seconds 1200 --data-dir "$out/data" --settings "$out/settings.json" \
  --report "$out/r.json" --log "$out/log.txt" >/dev/null 2>&1 || fail "the run exited with an error: $(tail -5 "$out/log.txt")"
"$tools" save show --data-dir "$out/data" > "$out/save.json" || fail "no readable save"
grep -q "Leaderboard with ID max_traveled_distance_per_session was showed" "$out/log.txt" || fail "no board opened"

/usr/bin/python3 - "$out/r.json" "$out/save.json" "$out/data/leaderboards.db" <<'PY' || failed=1
import json, sqlite3, sys
r = json.load(open(sys.argv[1]))
save = json.load(open(sys.argv[2]))
player = save['player.data']
problems = []
def check(ok, what):
    if not ok:
        problems.append(what)

check(r['log']['error'] == 0 and r['log']['warning'] == 0, 'error or warning lines: %s' % r['log'])
check(len(r['sessions']) >= 2, 'fewer than two sessions ended')
bot, ads, menu = r['services_autoplay'], r['ads'], r['menu_autoplay']
check(bot['consentAnswers'] == 1, 'the consent question was not answered once')
# The bot answers Disagree: non-personalised adverts.
check(save.get('adconsent.data') == {'showNONPersonalizedAd': True}, 'consent file: %s' % save.get('adconsent.data'))
check(ads['interstitials_shown'] >= 1, 'no interstitial was shown')
check(ads['interstitials_shown'] <= menu['playPresses'] // 2, 'more interstitials than every second Play press')
# One video per menu visit, before its Play (the run may end in a visit), and each one paid.
check(ads['rewarded_paid'] >= 1, 'no rewarded video paid')
check(menu['playPresses'] <= bot['videosWatched'] <= menu['playPresses'] + 1
      and bot['videosWatched'] <= ads['rewarded_paid'] <= bot['videosWatched'] + 1,
      'videos %s, paid %s, Play presses %s' % (bot['videosWatched'], ads['rewarded_paid'], menu['playPresses']))
check(r['services']['signed_in'] is True, 'not signed in')
check(bot['signInPresses'] == 1, 'not one sign-in from the menu')
check(save.get('gpgsautoent.data') == {'enabled': True}, 'the automatic sign-in flag was not stored')

# The coins in the save are the start, the sessions' earnings and the rewards less the purchases.
shop = r['shop']
earned = sum(s['coinsAfter'] - s['coinsBefore'] for s in shop['sessions'])
spent = sum(p['price'] for p in shop['purchases'])
check(shop['rewards'] == [25] * bot['videosWatched'], 'rewards booked: %s' % shop['rewards'])
check(shop['startCoins'] + earned + sum(shop['rewards']) - spent == player['coins'],
      'ledger %d + %d + %d - %d, save %d' % (shop['startCoins'], earned, sum(shop['rewards']), spent, player['coins']))

db = sqlite3.connect(sys.argv[3])
for board, record in [('max_traveled_distance_per_session', 'maxTraveledDistancePerSession'),
                      ('max_defeated_enemies_per_session', 'maxDefeatedEnemiesPerSession'),
                      ('max_traveled_distance_in_1_minute', 'maxTraveledDistance_1Minute'),
                      ('max_traveled_distance_in_3_minutes', 'maxTraveledDistance_3Minutes'),
                      ('max_traveled_distance_in_5_minutes', 'maxTraveledDistance_5Minutes')]:
    best = db.execute('SELECT MAX(score) FROM best WHERE board=?', (board,)).fetchone()[0]
    check(best == player[record], '%s: database best %s, save record %s' % (board, best, player[record]))
for p in problems:
    print('FAIL:', p)
sys.exit(1 if problems else 0)
PY

# Without a network no video ever loads: the bot gives each visit's video up and still plays on.
IRONHAUL_ADS_PROVIDER=none "$game" --headless --autoplay --seed 2 --seconds 400 --data-dir "$out/offline" \
  --settings "$out/settings.json" --report "$out/offline.json" --log "$out/offline.txt" >/dev/null 2>&1 ||
  fail "the run without a network exited with an error"
/usr/bin/python3 - "$out/offline.json" <<'PY' || fail "the bot did not play on without a network"
import json, sys
r = json.load(open(sys.argv[1]))
assert r['log']['error'] == 0, r['log']
assert len(r['sessions']) >= 1 and r['menu_autoplay']['playPresses'] >= 2, r['menu_autoplay']
assert r['ads']['rewarded_paid'] == 0 and r['services_autoplay']['videosWatched'] == 0, r['ads']
assert r['ads']['load_failures'] >= 2, r['ads']
shop = r['shop']
assert shop['rewards'] == [] and shop['startCoins'] + shop['earned'] - shop['spent'] == shop['coins'], shop
PY

[ "$failed" -eq 0 ] && echo "services loop: consent, sign-in, interstitials, paid videos in the ledger and the five boards as the save holds them"
exit "$failed"
