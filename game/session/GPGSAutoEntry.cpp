/*
 * Converts the automatic sign-in flag to a serializer record and back, refusing a record of
 * another class.
 */
#include "game/session/GPGSAutoEntry.h"

#include "game/session/PlayerSerializableData.h"

#include <string>

namespace ih {

NrbfObject GPGSAutoEntry::ToNrbf() const {
    NrbfObject object{std::string(kClassName), std::string(kSaveLibraryName), {}};
    object.Add("enabled", enabled);
    return object;
}

NrbfResult<GPGSAutoEntry> GPGSAutoEntry::FromNrbf(const NrbfObject& object) {
    if (object.className != kClassName)
        return NrbfError{"holds class '" + object.className + "', expected '" + std::string(kClassName) +
                         "'"};
    std::string error;
    const bool* value = object.Get<bool>("enabled", error);
    // Get returns null for a missing or non-boolean member, and its error text is passed on to the
    // caller.
    if (!value) return NrbfError{error};
    return GPGSAutoEntry{*value};
}

} // namespace ih
