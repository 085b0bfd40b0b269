#pragma once
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfResult.h"

#include <string_view>

namespace ih {

/// The player's answer to the advertising consent question, as stored in "/adconsent.data".
struct AdvertisementConsentData {
    static constexpr std::string_view kClassName = "AdvertisementConsentData";

    /// True when the player chose non-personalised adverts.
    bool showNONPersonalizedAd = false;

    bool operator==(const AdvertisementConsentData&) const = default;

    NrbfObject ToNrbf() const;
    /// Fails for another class or a missing or non-boolean member.
    static NrbfResult<AdvertisementConsentData> FromNrbf(const NrbfObject& object);
};

} // namespace ih
