/*
 * Buys at most one item per menu visit for the automatic player and keeps a process-wide ledger of
 * purchases, sessions and rewards. Visit runs the policy in ShopOnce on the live player data, and
 * a session is worked out as the difference between two snapshots of the totals. A change of coins
 * made in the menu therefore needs a fresh snapshot before the chase starts, or it would be
 * counted as session earnings. Report hands the run report a function that builds its section from
 * the ledger.
 */
#include "game/menu/AutoplayShopping.h"

#include "engine/core/RunReport.h"
#include "game/menu/ShopPurchases.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

#include <nlohmann/json.hpp>

namespace ih {
namespace {

using R = PlayerStaticRunTimeData;
using L = GameEnums::GunLocation;

const GunStat kStats[] = {GunStat::RateOfFire, GunStat::Damage, GunStat::TargetingSpeed};

// What the save said when the bot last looked: coins and the totals a session adds to.
struct Totals {
    std::int32_t coins = 0, seconds = 0, metres = 0, enemies = 0, experience = 0;
};

// The values fill Totals by position, so their order must match its fields.
Totals Now() {
    return {R::coins, R::totalTraveledTime, R::totalTraveledDistance, R::totalDefeatedEnemies, R::experience};
}

// One bot per process: its ledger outlives the menu scenes it passes through.
struct Ledger {
    bool started = false;
    std::int32_t startCoins = 0;
    Totals last;
    std::vector<AutoplayShopping::Purchase> purchases;
    std::vector<AutoplayShopping::Session> sessions;
    std::vector<std::int32_t> rewards;
};
Ledger& ledger() {
    static Ledger l;
    return l;
}

} // namespace

// Tries the three steps in order and returns at the first purchase the rules confirm; a step that
// buys nothing falls through to the next. The coins in the result are read after the buying call
// has returned.
std::optional<AutoplayShopping::Purchase> AutoplayShopping::ShopOnce(ShopPurchases& rules,
                                                                     const std::vector<L>& gunPoints) {
    if (!R::playerTruckData || !R::playerTruckData->firePointData) return std::nullopt;
    TruckData& truck = *R::playerTruckData;

    // 1. The next level.
    if (truck.firePointType != GameEnums::FirePointType::DCMP_FPType) {
        const GameEnums::FirePointType next = ShopPurchases::NextLevel(truck.firePointType);
        const std::int32_t price = rules.Price(EnumToName(next));
        // Both limits are inclusive: at a price of 500, exactly 500 coins are enough. BuyFirePoint
        // is called only when both hold.
        if (R::experience >= rules.ExperienceThreshold(next) && R::coins >= price &&
            rules.BuyFirePoint(next) == PurchaseResult::Bought)
            return Purchase{std::string(EnumToName(next)), "", 0, price, R::coins};
    }

    // 2. A gun on the first empty gun point.
    for (L at : gunPoints) {
        const GunConfiguration* c = ShopPurchases::PlayerGunConfig(at);
        // Passes over points with no configuration or with a gun already mounted.
        if (!c || c->gunType != GameEnums::Gun::None) continue;
        std::optional<GameEnums::Gun> best;
        std::int32_t bestPrice = -1;
        for (const auto& m : EnumMembers<GameEnums::Gun>()) {
            if (m.value == GameEnums::Gun::None) continue;
            const std::int32_t price = rules.Price(m.name);
            // Starting bestPrice at -1 lets a gun priced 0 be chosen. With 250 coins and prices
            // 100, 300 and 200, the 100 is taken, the 300 is over the limit and the 200 replaces
            // the 100; at equal prices the earlier gun stays.
            if (price <= R::coins && price > bestPrice) {
                best = m.value;
                bestPrice = price;
            }
        }
        if (best && rules.BuyGun(at, *best) == PurchaseResult::Bought)
            return Purchase{std::string(EnumToName(*best)), std::string(EnumToName(at)), 0, bestPrice, R::coins};
        break; // nothing affordable for the first empty point: on to the upgrades
    }

    // 3. The cheapest upgrade.
    std::optional<L> where;
    GunStat which = GunStat::RateOfFire;
    GunUpgrade cheapest;
    for (L at : gunPoints) {
        const GunConfiguration* c = ShopPurchases::PlayerGunConfig(at);
        if (!c || c->gunType == GameEnums::Gun::None) continue;
        for (GunStat stat : kStats) {
            const GunUpgrade up = ShopPurchases::NextUpgrade(c->gunDataType, stat);
            // `where` is tested first because `cheapest` holds no real price until something is
            // chosen. Only a strictly lower price replaces the choice, so with 300, 200 and 200
            // the second is kept.
            if (up.atTop || (where && up.price >= cheapest.price)) continue;
            where = at;
            which = stat;
            cheapest = up;
        }
    }
    // If the cheapest upgrade costs more than the coins at hand, no other can be afforded either,
    // so one test is enough.
    if (where && cheapest.price <= R::coins && rules.UpgradeStat(*where, which) == PurchaseResult::Bought)
        return Purchase{"Upgrade", std::string(EnumToName(*where)), std::int32_t(cheapest.next), cheapest.price,
                        R::coins};
    return std::nullopt;
}

const std::vector<AutoplayShopping::Purchase>& AutoplayShopping::purchases() {
    return ledger().purchases;
}
const std::vector<AutoplayShopping::Session>& AutoplayShopping::sessions() {
    return ledger().sessions;
}

const std::vector<std::int32_t>& AutoplayShopping::rewards() {
    return ledger().rewards;
}

// Coming back with unchanged totals adds no session. If the last snapshot had 100 coins and there
// are now 160, the new entry runs from 100 to 160 and Report shows 60 earned.
void AutoplayShopping::ArriveInMenu() {
    Ledger& l = ledger();
    const Totals now = Now();
    if (!l.started) {
        l.started = true;
        l.startCoins = now.coins;
    } else if (now.seconds != l.last.seconds || now.metres != l.last.metres || now.enemies != l.last.enemies ||
               now.coins != l.last.coins || now.experience != l.last.experience) {
        l.sessions.push_back({l.last.coins, now.coins, now.seconds - l.last.seconds, now.metres - l.last.metres,
                              now.enemies - l.last.enemies, now.experience - l.last.experience});
    }
    l.last = now;
    Report();
}

std::optional<AutoplayShopping::Purchase> AutoplayShopping::Visit(ShopPurchases& rules,
                                                                  const std::vector<L>& gunPoints) {
    std::optional<Purchase> bought = ShopOnce(rules, gunPoints);
    if (bought) ledger().purchases.push_back(*bought);
    // Taken after the purchase, so that its price is not booked as a loss of the next session: 500
    // coins less a purchase of 200 make 300 the next starting point.
    ledger().last = Now();
    return bought;
}

// Picks up coin changes made in the menu since the last snapshot.
void AutoplayShopping::LeaveForChase() {
    ledger().last = Now();
}

void AutoplayShopping::BookReward(std::int32_t coins) {
    ledger().rewards.push_back(coins);
    // The next session starts from the coins with the reward in them.
    ledger().last = Now();
    Report();
}

void AutoplayShopping::Report() {
    RunReport::SetSection("shop", [] {
        const Ledger& l = ledger();
        nlohmann::json purchases = nlohmann::json::array(), sessions = nlohmann::json::array();
        for (const Purchase& p : l.purchases)
            purchases.push_back({{"item", p.item},
                                 {"location", p.location},
                                 {"gunDataType", p.gunDataType},
                                 {"price", p.price},
                                 {"coinsAfter", p.coinsAfter}});
        // The sums are 64-bit, so adding up many 32-bit amounts does not overflow. A balanced
        // ledger looks like this: start 100, earned 60, rewarded 50 and spent 120 leave 90 coins.
        std::int64_t earned = 0, spent = 0;
        for (const Session& s : l.sessions) {
            earned += s.coinsAfter - s.coinsBefore;
            sessions.push_back({{"coinsBefore", s.coinsBefore},
                                {"coinsAfter", s.coinsAfter},
                                {"earned", s.coinsAfter - s.coinsBefore},
                                {"seconds", s.seconds},
                                {"metres", s.metres},
                                {"enemies", s.enemies},
                                {"experience", s.experience}});
        }
        for (const Purchase& p : l.purchases)
            spent += p.price;
        std::int64_t rewarded = 0;
        for (std::int32_t r : l.rewards)
            rewarded += r;
        return nlohmann::json{{"startCoins", l.startCoins}, {"earned", earned},   {"rewarded", rewarded},
                              {"spent", spent},             {"coins", R::coins},  {"purchases", purchases},
                              {"sessions", sessions},       {"rewards", l.rewards}};
    });
}

void AutoplayShopping::Clear() {
    // This also resets `started`, so the next ArriveInMenu records new starting coins instead of
    // closing a session.
    ledger() = Ledger{};
    RunReport::RemoveSection("shop");
}

} // namespace ih
