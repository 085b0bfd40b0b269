#include "engine/platform/SdlServices.h"

#include "engine/core/Debug.h"

#include <SDL2/SDL.h>

namespace ih {

std::vector<std::string> SdlServices::PreferredLocales() {
    std::vector<std::string> out;
    // Needs no initialised subsystem, so headless runs ask it too.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(locales);
    return out;
}

std::string SdlServices::DataFolder() {
    // No organisation part: on Linux that keeps the folder where the desktop build has always
    // kept it; Android ignores both names and answers the app's files folder.
    char* p = SDL_GetPrefPath("", "ironhaul");
    if (!p) return {};
    std::string out(p);
    SDL_free(p);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool SdlServices::OpenURL(const std::string& uri) {
    if (SDL_OpenURL(uri.c_str()) == 0) return true;
    Debug::LogWarning("Could not open " + uri + ": " + SDL_GetError());
    return false;
}

} // namespace ih
