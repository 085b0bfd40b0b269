#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ih {

/// Whole-file access for the save files. A write goes to a temporary file in the same folder, is
/// flushed to disk and then renamed over the old file, so a crash or power loss at any point leaves
/// either the old or the new file, never a mix.
class SaveFile {
public:
    /// Largest file ReadAll accepts; the save records are well under a kilobyte.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    /// Replaces `path` by `bytes`. On failure the old file is untouched, the temporary file is gone and
    /// `error` says what failed.
    static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::string& error);
    /// The whole file, or nothing with `error` (unreadable, or larger than kMaxBytes).
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path, std::string& error);
    /// Renames `path` to "<path>.damaged-<UTC time>" (with a counter if taken) and returns the new path,
    /// or "" with `error`.
    static std::string MoveAside(const std::string& path, std::string& error);
    /// The temporary file WriteAtomically uses for `path`.
    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

    /// Writes all bytes to an open file; false on failure (errno set).
    using Writer = bool (*)(int fd, const std::uint8_t* data, std::size_t size);
    /// Replaces the low-level writer (tests simulate a full disk); null restores the real one.
    static void SetWriterForTests(Writer writer);
};

} // namespace ih
