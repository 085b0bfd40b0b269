#include "engine/platform/UserProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace ih {

std::string UserProfile::LoginName() {
    // The password database first: USER may be missing or stale under sudo and in services.
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    for (const char* name : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

} // namespace ih
