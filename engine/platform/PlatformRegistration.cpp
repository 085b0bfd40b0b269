#include "engine/core/Application.h"
#include "engine/core/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlServices.h"

namespace ih {

namespace {
// Loading this module is what gives a build its window, its device language and its URL opener.
[[maybe_unused]] const bool kRegistered = [] {
    Platform::SetWindowedFactory(
        []() -> std::unique_ptr<PlatformBackend> { return std::make_unique<SdlPlatform>(); });
    Application::SetPreferredLocalesQuery(&SdlServices::PreferredLocales);
    Application::SetUrlOpener(&SdlServices::OpenURL);
    return true;
}();
} // namespace

} // namespace ih
