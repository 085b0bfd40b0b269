#pragma once
#include <string_view>

namespace ih {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). Strings
/// in the stream are UTF-8; anything else is damage.
bool IsValidUtf8(std::string_view text);

} // namespace ih
