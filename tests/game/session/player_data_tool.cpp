// Reads a "/player.data" file and prints its class, member count and members, one "name value" line
// each (arrays as comma-separated values); exit status 1 if the file is no readable player record.
// Used by the headless save check.
#include "engine/serial/NrbfReader.h"
#include "game/session/PlayerSerializableData.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: player_data_tool FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto object = ih::ReadNrbf(bytes);
    if (!object) {
        std::fprintf(stderr, "%s: %s\n", argv[1], object.error().c_str());
        return 1;
    }
    auto record = ih::PlayerSerializableData::FromNrbf(object.value());
    if (!record) {
        std::fprintf(stderr, "%s: %s\n", argv[1], record.error().c_str());
        return 1;
    }
    std::printf("class %s\nmembers %zu\n", object.value().className.c_str(), object.value().members.size());
    for (const ih::NrbfMember& m : object.value().members) {
        std::printf("%s ", m.name.c_str());
        if (const auto* v = std::get_if<std::int32_t>(&m.value)) {
            std::printf("%d\n", *v);
        } else if (const auto* a = std::get_if<std::vector<std::int32_t>>(&m.value)) {
            for (size_t i = 0; i < a->size(); ++i)
                std::printf(i ? ",%d" : "%d", (*a)[i]);
            std::printf("\n");
        } else {
            std::printf("?\n");
        }
    }
    return 0;
}
