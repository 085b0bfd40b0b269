#pragma once

namespace ih {

/// A pooled object built from parts of other pools (enemy trucks, helicopters, roadblocks, stone
/// blockages).
class IPoolReturner {
public:
    virtual ~IPoolReturner() = default;
    /// Gives back everything taken from pools (guns, fire point, body) and switches the object off.
    virtual void ReturnObjectsToPool() = 0;
};

} // namespace ih
