#pragma once
#include "engine/serial/NrbfCursor.h"
#include "engine/serial/NrbfObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ih {

/// The string and array objects of one stream, kept by object id so that members may refer to them before
/// or after they appear. Also keeps every id in use, so that no id is given to two objects.
class NrbfObjectTable {
public:
    /// Reads the rest of a string, single-primitive array or general array record (its kind byte already
    /// read) into `value` and keeps it under its id. On failure `error` says why; the cursor is then left
    /// where reading stopped.
    bool Read(NrbfCursor& in, std::uint8_t recordType, NrbfValue& value, std::string& error);
    /// Marks an id as taken by an object that is not kept here (the class object).
    bool Claim(std::int32_t id, std::string& error);
    /// Null when no string or array has this id.
    const NrbfValue* Find(std::int32_t id) const;

private:
    bool ReadElements(NrbfCursor& in, std::int32_t length, std::uint8_t primitive, NrbfValue& value,
                      std::string& error);
    template <class T>
    bool ReadElementsOf(NrbfCursor& in, std::size_t length, NrbfValue& value, std::string& error);

    std::unordered_set<std::int32_t> ids_;
    std::unordered_map<std::int32_t, NrbfValue> objects_;
};

} // namespace ih
