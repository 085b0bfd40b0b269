#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace ih::mailtext {

/// True when `text` is valid UTF-8 holding no control character (C0, DEL or C1), so that it can
/// stand on one line of a mail header or body.
bool IsOneCleanLine(std::string_view text);
/// True for a bare ASCII address "local@domain": dot-atom on both sides, one at sign, nothing else
/// (no display name, no list, no spaces). Such an address can go into an address header as is.
bool IsPlainAddress(std::string_view address);
/// Base64 of `bytes`; with `lineLength` > 0 the output is broken into CRLF-ended lines of at most
/// that many characters.
std::string Base64(std::string_view bytes, size_t lineLength = 0);
/// A header value for unstructured text (Subject): printable ASCII short enough for one line goes
/// as is, anything else as UTF-8 encoded words, folded so that no line exceeds 76 characters.
std::string HeaderText(std::string_view utf8);
/// Turns every line break ("\n", "\r\n" or a lone "\r") into CRLF.
std::string CanonicalLineBreaks(std::string_view text);
/// "Fri, 25 Dec 2026 03:16:12 +0000" for a UTC time, independent of the locale.
std::string Rfc5322Date(std::time_t utc);

} // namespace ih::mailtext
