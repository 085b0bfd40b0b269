#pragma once
#include <string>
#include <vector>

namespace ih {

/// The device services SDL answers for every platform it runs on: the preferred locales (the
/// environment's LANG and LANGUAGE on Linux, the system's list on a phone) and opening a URI with
/// the desktop's or the phone's handler. Registered with Application when this module loads.
class SdlServices {
public:
    /// Locales, most preferred first, as "ll" or "ll_CC"; empty when SDL knows none.
    static std::vector<std::string> PreferredLocales();
    /// Opens `uri` with the system's handler; false (with a warning naming the URI) on failure.
    static bool OpenURL(const std::string& uri);
    /// The app's private data folder as SDL finds it (Android: internal storage; Linux:
    /// $XDG_DATA_HOME/ironhaul), created, without a trailing slash; empty when SDL has none.
    static std::string DataFolder();
};

} // namespace ih
