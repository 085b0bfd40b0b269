#pragma once
#include "engine/core/RunReport.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ih {

/// One ended chase session as the player was paid for it: distance (metres along the road), time
/// (seconds), defeated enemies, the coins (tasks and lap) and experience it earned, and the enemies
/// launched and road events met (by kind) while it ran.
struct FinishedSession {
    std::int32_t traveledDistance = 0;
    std::int32_t traveledTime = 0;
    std::int32_t defeatedEnemies = 0;
    std::int32_t coins = 0;
    std::int32_t experience = 0;
    std::int64_t enemiesSpawned = 0;
    std::map<std::string, std::int64_t> events;
};

/// Every session ended in this process, oldest first (the run's "sessions" report). Main thread.
class FinishedSessions {
public:
    static void Add(const FinishedSession& s) {
        list().push_back(s);
        RunReport::SetSection("sessions", [] {
            nlohmann::json out = nlohmann::json::array();
            for (const FinishedSession& f : list())
                out.push_back({{"traveledDistance", f.traveledDistance},
                               {"traveledTime", f.traveledTime},
                               {"defeatedEnemies", f.defeatedEnemies},
                               {"coins", f.coins},
                               {"experience", f.experience},
                               {"enemiesSpawned", f.enemiesSpawned},
                               {"events", f.events}});
            return out;
        });
    }
    static const std::vector<FinishedSession>& all() { return list(); }
    static void Clear() { list().clear(); }

private:
    static std::vector<FinishedSession>& list() {
        static std::vector<FinishedSession> l;
        return l;
    }
};

} // namespace ih
