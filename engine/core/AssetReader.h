#pragma once
#include <string>

namespace ih {

/// Reads content files whole: data assets, templates, scenes, sound recipes, the project file,
/// fonts and sound files. Every such read goes through here so that a phone build, whose assets
/// sit inside the APK where no file stream can open them, serves them through its platform layer
/// (the SDL backend reads with SDL_RWops, which on Android opens relative paths inside the APK).
class AssetReader {
public:
    /// Fills `bytes` with the whole file; false with a one-line reason in `error` (naming the
    /// path) when it is missing, a folder or cannot be read. `bytes` is left empty on failure.
    static bool Read(const std::string& path, std::string& bytes, std::string* error = nullptr);

    /// The platform's reader: true with the bytes, or false with a short reason (no path).
    using Backend = bool (*)(const std::string& path, std::string& bytes, std::string& reason);
    /// nullptr puts back the plain file reader (tools, tests without the platform layer).
    static void SetBackend(Backend backend);
    static Backend backend();
};

} // namespace ih
