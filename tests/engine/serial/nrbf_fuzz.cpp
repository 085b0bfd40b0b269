// libFuzzer target for the save-stream reader. Besides not crashing, whatever the reader accepts must write
// and read back to the same bytes, and a save record taken from it must survive its own round trip.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

template <class Record> void CheckRecord(const ih::NrbfObject& object) {
    auto record = Record::FromNrbf(object);
    if (!record) {
        Require(!record.error().empty());
        return;
    }
    std::vector<std::uint8_t> bytes;
    Require(!ih::WriteNrbf(record.value().ToNrbf(), bytes).has_value());
    auto again = ih::ReadNrbf(bytes);
    Require(again.ok());
    auto record2 = Record::FromNrbf(again.value());
    Require(record2.ok() && record2.value() == record.value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = ih::ReadNrbf(std::span(data, size));
    // Salvaging takes all the strict reader takes, with no fault, and what it takes writes cleanly.
    std::string fault;
    auto salvaged = ih::ReadNrbfSalvaging(std::span(data, size), fault);
    Require(!read || (salvaged && fault.empty()));
    if (salvaged) {
        std::vector<std::uint8_t> clean;
        Require(!ih::WriteNrbf(salvaged.value(), clean).has_value());
        Require(ih::ReadNrbf(clean).ok());
    }
    if (!read) {
        Require(!read.error().empty());
        return 0;
    }
    // Compare written bytes rather than objects: NaN members never compare equal.
    std::vector<std::uint8_t> first, second;
    Require(!ih::WriteNrbf(read.value(), first).has_value());
    auto reread = ih::ReadNrbf(first);
    Require(reread.ok());
    Require(!ih::WriteNrbf(reread.value(), second).has_value());
    Require(first == second);

    CheckRecord<ih::PlayerSerializableData>(read.value());
    CheckRecord<ih::AdvertisementConsentData>(read.value());
    CheckRecord<ih::GPGSAutoEntry>(read.value());
    return 0;
}
