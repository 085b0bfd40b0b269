#pragma once
#include "game/framework/GameEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ih {

class ShopPurchases;

/// The bot's shopping between chase sessions (--autoplay), and the ledger that proves where every
/// coin went. One visit buys at most one thing, by a plain policy:
///   1. the next fire-point level, when experience and coins allow;
///   2. else the dearest gun model the coins allow, on the first empty gun point;
///   3. else the cheapest upgrade of a mounted gun (first gun point, rate before damage before speed).
class AutoplayShopping {
public:
    struct Purchase {
        /// The item bought: a fire point type, a gun or "Upgrade" by its GameEnums name.
        std::string item;
        /// The gun point for guns and upgrades, "" for a level.
        std::string location;
        /// The new gun data code of an upgrade, 0 otherwise.
        std::int32_t gunDataType = 0;
        std::int32_t price = 0;
        std::int32_t coinsAfter = 0;
    };
    /// One chase session as the save shows it: coins before it (after the purchases of the visit
    /// before) and after it, and what it added to the totals.
    struct Session {
        std::int32_t coinsBefore = 0, coinsAfter = 0;
        std::int32_t seconds = 0, metres = 0, enemies = 0, experience = 0;
    };

    /// The visit's one purchase, if any. `gunPoints` are the gun locations the player's truck has
    /// (its fire point and body), in their order.
    static std::optional<Purchase> ShopOnce(ShopPurchases& rules,
                                            const std::vector<GameEnums::GunLocation>& gunPoints);

    /// The menu opened: the run-time data has just been read from the save. The first call records
    /// the starting coins; every later one whose totals moved closes the session played meanwhile.
    static void ArriveInMenu();
    /// Buys by the policy and books the purchase.
    static std::optional<Purchase> Visit(ShopPurchases& rules,
                                         const std::vector<GameEnums::GunLocation>& gunPoints);
    /// The bot leaves for the chase: the coins it takes along open the next session.
    static void LeaveForChase();
    /// A rewarded video in the menu paid `coins` (already in the run-time coins): booked apart from
    /// the sessions' earnings, so that start + earned + rewarded - spent = coins.
    static void BookReward(std::int32_t coins);

    static const std::vector<Purchase>& purchases();
    static const std::vector<Session>& sessions();
    /// Coins of every booked reward, oldest first.
    static const std::vector<std::int32_t>& rewards();
    /// Adds the "shop" section (startCoins, earned, rewarded, spent, coins, purchases, sessions,
    /// rewards) to the run report.
    static void Report();
    /// Forgets everything (tests).
    static void Clear();
};

} // namespace ih
