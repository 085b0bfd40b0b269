#pragma once
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfResult.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ih {

/// Appends `object` to `out` as one complete stream, laid out as the platform's binary formatter lays out
/// such a class: stream header, library record, class record with member names and types, primitive members
/// inline, strings inline, arrays as references followed by their single-primitive array records, message
/// end. Object ids follow that formatter too: the object is 1, its library 2, then strings and arrays 3, 4,
/// ... in member order. An empty libraryName writes a core-library class record instead (no library record).
/// Returns an error, leaving `out` as it was, for an object no reader could take back: an empty class name,
/// an empty or repeated member name, text that is not UTF-8, a null of a non-reference kind, or a count past
/// 2^31 - 1.
std::optional<NrbfError> WriteNrbf(const NrbfObject& object, std::vector<std::uint8_t>& out);

} // namespace ih
