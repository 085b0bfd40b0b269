/*
 * Packs the advert-consent flag into a named serializer record and unpacks it again. Both
 * directions use the same class and member names, so renaming either makes records written earlier
 * fail to load.
 */
#include "game/session/AdvertisementConsentData.h"

#include "game/session/PlayerSerializableData.h"

#include <string>

namespace ih {

NrbfObject AdvertisementConsentData::ToNrbf() const {
    NrbfObject object{std::string(kClassName), std::string(kSaveLibraryName), {}};
    object.Add("showNONPersonalizedAd", showNONPersonalizedAd);
    return object;
}

NrbfResult<AdvertisementConsentData> AdvertisementConsentData::FromNrbf(const NrbfObject& object) {
    if (object.className != kClassName)
        return NrbfError{"holds class '" + object.className + "', expected '" + std::string(kClassName) +
                         "'"};
    std::string error;
    // Null covers both a missing member and one of another type.
    const bool* value = object.Get<bool>("showNONPersonalizedAd", error);
    if (!value) return NrbfError{error};
    return AdvertisementConsentData{*value};
}

} // namespace ih
