#include "engine/platform/SdlAssetReader.h"

#include <SDL2/SDL_rwops.h>

namespace ih {

bool SdlReadAsset(const std::string& path, std::string& bytes, std::string& reason) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        reason = SDL_GetError();
        return false;
    }
    bool ok = true;
    const Sint64 size = SDL_RWsize(rw);
    if (size >= 0) {
        // Compressed APK entries know their size too; read it in one go.
        bytes.resize(size_t(size));
        if (size > 0 && SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) {
            reason = "read failed";
            ok = false;
        }
    } else {
        // A stream that cannot tell its size: read until it ends.
        char chunk[16384];
        size_t n = 0;
        while ((n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0)
            bytes.append(chunk, n);
    }
    SDL_RWclose(rw);
    return ok;
}

} // namespace ih
