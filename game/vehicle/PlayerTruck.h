#pragma once
#include <memory>

namespace ih {

class TruckData;

/// The truck the player owns and drives: read when the player's truck is built and by the enemy
/// difficulty rules; the session fills it from the save file (PlayerStaticRunTimeData names the
/// same slot). Null until the first load; process-wide.
struct PlayerTruck {
    static inline std::shared_ptr<TruckData> data;
};

} // namespace ih
