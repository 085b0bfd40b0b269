#include "engine/core/Application.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Platform.h"
#include "engine/platform/SdlAssetReader.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlServices.h"

namespace ih {

namespace {
// Loading this module is what gives a build its window, its device language, its URL opener and
// its asset reader (the one a phone needs for assets inside the APK).
[[maybe_unused]] const bool kRegistered = [] {
    Platform::SetWindowedFactory(
        []() -> std::unique_ptr<PlatformBackend> { return std::make_unique<SdlPlatform>(); });
    Application::SetPreferredLocalesQuery(&SdlServices::PreferredLocales);
    Application::SetUrlOpener(&SdlServices::OpenURL);
    AssetReader::SetBackend(&SdlReadAsset);
#ifdef __ANDROID__
    // The desktop keeps $XDG_DATA_HOME/ironhaul; a phone has only the app's own storage.
    Application::SetDataFolderQuery(&SdlServices::DataFolder);
#endif
    return true;
}();
} // namespace

} // namespace ih
