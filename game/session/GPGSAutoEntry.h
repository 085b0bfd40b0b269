#pragma once
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfResult.h"

#include <string_view>

namespace ih {

/// Whether to sign in to the leaderboard service automatically at start, as stored in "/gpgsautoent.data".
struct GPGSAutoEntry {
    static constexpr std::string_view kClassName = "GPGSAutoEntry";

    bool enabled = false;

    bool operator==(const GPGSAutoEntry&) const = default;

    NrbfObject ToNrbf() const;
    /// Fails for another class or a missing or non-boolean member.
    static NrbfResult<GPGSAutoEntry> FromNrbf(const NrbfObject& object);
};

} // namespace ih
