#pragma once
#include "engine/serial/NrbfObject.h"
#include "engine/serial/NrbfResult.h"

#include <cstdint>
#include <span>
#include <string>

namespace ih {

/// Reads one stream holding a single class object whose members are Boolean, Int32, Int64, Single, Double,
/// strings and one-dimensional arrays of those primitives: what WriteNrbf writes, and what another writer
/// makes of the same object — any library name, any object ids, strings and arrays inline or referenced in
/// any order, null members, library records before any record. The class record must carry its member types.
/// Anything else (a damaged, cut-short or foreign stream, other member types, more than one class object,
/// bytes after the message end) yields an error naming what was wrong and where. Never throws; no allocation
/// exceeds what the remaining bytes can describe.
NrbfResult<NrbfObject> ReadNrbf(std::span<const std::uint8_t> bytes);

/// Reads like ReadNrbf, and also takes a stream whose one object is whole and that goes wrong only after
/// it: bytes after the message end, or no message end at all (a file cut exactly there). `fault` then says
/// what was wrong, and is empty for a clean stream. Anything that touches the object still fails.
NrbfResult<NrbfObject> ReadNrbfSalvaging(std::span<const std::uint8_t> bytes, std::string& fault);

} // namespace ih
