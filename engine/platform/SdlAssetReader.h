#pragma once
#include <string>

namespace ih {

/// AssetReader's backend on SDL: reads through SDL_RWops, which on desktop opens the file and on
/// Android opens a relative path inside the APK's assets (and an absolute one on the file system).
/// Needs no SDL_Init. False with a short reason when the file is missing or a read fails.
bool SdlReadAsset(const std::string& path, std::string& bytes, std::string& reason);

} // namespace ih
