/*
 * Converts the game enumerations to and from text for authored data. One pair of templates does
 * the work, and the macro at the end stamps out a ToName and FromName for each listed enumeration.
 * Numbers stand in for values without a name, and parsing accepts them back.
 */
#include "game/framework/GameEnums.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace ih {
namespace {

template <class E> const char* NameOrNumber(E v) {
    std::string_view n = EnumToName(v);
    if (!n.empty()) return n.data(); // table names are string literals
    // A value outside the enumeration keeps its number, so that rewriting a file loses nothing.
    thread_local char buffer[16];
    // The next unnamed value of the same enumeration on this thread overwrites the buffer, so
    // callers must copy the text before converting another.
    std::snprintf(buffer, sizeof buffer, "%d", int(v));
    return buffer;
}

template <class E> bool ParseNameOrNumber(std::string_view n, E& out) {
    if (auto m = EnumFromName<E>(n)) {
        out = *m;
        return true;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    // The whole text must be a number: "12x" and "" fail and leave out untouched, while "999"
    // passes although no member has it.
    if (ec != std::errc() || end != n.data() + n.size() || n.empty()) return false;
    out = E(value);
    return true;
}

} // namespace

const std::array<GameEnums::GunDataType, 27>& GunDataTypesByValue() {
    static const std::array<GameEnums::GunDataType, 27> sorted = [] {
        std::array<GameEnums::GunDataType, 27> a{};
        for (int i = 0; i < 27; ++i)
            a[size_t(i)] = EnumAt<GameEnums::GunDataType>(i);
        // Declaration order starts 111, 121, 131; sorted order starts 111, 112, 113.
        std::sort(a.begin(), a.end());
        return a;
    }();
    return sorted;
}

#define IH_GAME_ENUM_NAMES_IMPL(E, LIST)                                                                     \
    const char* EnumNames<GameEnums::E>::ToName(GameEnums::E v) {                                            \
        return NameOrNumber(v);                                                                              \
    }                                                                                                        \
    bool EnumNames<GameEnums::E>::FromName(std::string_view n, GameEnums::E& out) {                          \
        return ParseNameOrNumber(n, out);                                                                    \
    }
IH_GAME_ENUMS(IH_GAME_ENUM_NAMES_IMPL)
#undef IH_GAME_ENUM_NAMES_IMPL

} // namespace ih
