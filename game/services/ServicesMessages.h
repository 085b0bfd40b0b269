#pragma once
#include <cstdint>

namespace ih {

/// The player messages the advertising and leaderboard handlers show.
enum class ServiceMessage : std::uint8_t {
    InternetConnectionWarning, ///< no advert loaded, or a sign-in failed
    LogInRequestWarning,       ///< a leaderboard asked for while signed out
    GooglePSLogInSuccessfully, ///< a sign-in from the button worked
};

/// Where those messages go: the menu's message window once it is connected (the handlers live
/// below the menu, so it plugs itself in); until then each message is written to the log.
class ServicesMessages {
public:
    using Sink = void (*)(ServiceMessage);
    static void Show(ServiceMessage message);
    /// Null goes back to the log.
    static void SetSink(Sink sink);
    static Sink sink();
    static const char* Name(ServiceMessage message);
};

} // namespace ih
