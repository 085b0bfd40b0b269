// Writes a starting corpus for nrbf_fuzz into the folder given: the three save records and an object of
// every kept kind, so the fuzzer starts from well-formed streams instead of guessing the layout.
#include "engine/serial/NrbfWriter.h"
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The writer's result holds an error when it fails, so a set result returns false before a file is
// created. A folder that does not exist also gives false: the stream fails to open, and writing to
// it leaves it in a failed state.
bool Save(const std::string& folder, const char* name, const ih::NrbfObject& object) {
    std::vector<std::uint8_t> bytes;
    if (ih::WriteNrbf(object, bytes)) return false;
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    ih::PlayerSerializableData player;
    player.truckType = 2;
    player.firePointType = 5;
    // The unused entries are written out as zeros, so both arrays keep their twelve elements.
    player.gunTypes = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    player.gunDataTypes = {111, 222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    player.coins = 1500;
    player.experience = 70;

    ih::NrbfObject every{"Every", "", {}};
    every.Add("b", true);
    every.Add("i", std::int32_t{-3});
    // 2^40 does not fit in 32 bits, so this value needs the full 64-bit member.
    every.Add("l", std::int64_t{1} << 40);
    every.Add("f", 0.5f);
    every.Add("d", 2.5);
    every.Add("s", std::string("text"));
    // A null still carries the kind it stands for, here a 64-bit integer array, so it is a
    // separate case from the filled array in "ls".
    every.Add("n", ih::NrbfNull{ih::NrbfKind::Int64Array});
    every.Add("bs", std::vector<bool>{true, false});
    every.Add("is", std::vector<std::int32_t>{1, 2});
    every.Add("ls", std::vector<std::int64_t>{3});
    every.Add("fs", std::vector<float>{4.0f});
    every.Add("ds", std::vector<double>{5.0});

    // The chain stops at the first failure, and seeds already written stay in the folder. A failed
    // write exits with 1, wrong usage with 2.
    const bool ok = Save(folder, "player", player.ToNrbf()) &&
                    Save(folder, "consent", ih::AdvertisementConsentData{true}.ToNrbf()) &&
                    Save(folder, "autoentry", ih::GPGSAutoEntry{true}.ToNrbf()) &&
                    Save(folder, "every", every);
    if (!ok) std::fprintf(stderr, "nrbf_fuzz_seeds: could not write the seeds to %s\n", folder.c_str());
    return ok ? 0 : 1;
}
