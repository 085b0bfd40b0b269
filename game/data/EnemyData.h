#pragma once
#include "game/data/Data.h"

namespace ih {

/// A data asset kind for enemies; it has no fields yet and nothing reads it.
class EnemyData final : public Data {
    IH_ASSET(EnemyData)
};

} // namespace ih
