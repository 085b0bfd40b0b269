#pragma once
#include <string_view>

namespace ih {

/// The volume groups sounds belong to: the settings screen turns music and effects up and down
/// apart. An AudioSource names its group in its `group` field ("effects" or "music").
enum class AudioGroup { Effects = 0, Music = 1 };

inline constexpr int kAudioGroupCount = 2;

/// "effects" or "music"; false for any other name.
inline bool ParseAudioGroup(std::string_view name, AudioGroup& out) {
    if (name == "effects") {
        out = AudioGroup::Effects;
        return true;
    }
    if (name == "music") {
        out = AudioGroup::Music;
        return true;
    }
    return false;
}

} // namespace ih
