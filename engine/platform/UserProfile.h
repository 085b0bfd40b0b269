#pragma once
#include <string>

namespace ih {

/// Who is using this computer, as the system knows it.
class UserProfile {
public:
    /// The login name of the user running the game, or "" when the system does not say.
    static std::string LoginName();
};

} // namespace ih
