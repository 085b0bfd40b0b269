#include "engine/core/Platform.h"
#include "engine/platform/SdlPlatform.h"

namespace ih {

namespace {
// Loading this module is what gives a build its window.
[[maybe_unused]] const bool kRegistered = [] {
    Platform::SetWindowedFactory(
        []() -> std::unique_ptr<PlatformBackend> { return std::make_unique<SdlPlatform>(); });
    return true;
}();
} // namespace

} // namespace ih
