/*
 * Passes messages for the player to one replaceable sink function, or writes their names to the
 * log while none is set.
 */
#include "game/services/ServicesMessages.h"

#include "engine/core/Debug.h"

#include <string>

namespace ih {

namespace {
ServicesMessages::Sink g_sink = nullptr;
} // namespace

void ServicesMessages::Show(ServiceMessage message) {
    if (g_sink)
        g_sink(message);
    else
        Debug::Log(std::string("message for the player (no message window here): ") + Name(message));
}

// Replaces the previous sink; null brings back logging.
void ServicesMessages::SetSink(Sink sink) {
    g_sink = sink;
}

ServicesMessages::Sink ServicesMessages::sink() {
    return g_sink;
}

// The names serve the log line in Show, not the player's screen.
const char* ServicesMessages::Name(ServiceMessage message) {
    switch (message) {
    case ServiceMessage::InternetConnectionWarning:
        return "InternetConnectionWarning";
    case ServiceMessage::LogInRequestWarning:
        return "LogInRequestWarning";
    case ServiceMessage::GooglePSLogInSuccessfully:
        return "GooglePSLogInSuccessfully";
    }
    // Reached by a value that no case names.
    return "?";
}

} // namespace ih
