#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ih {

/// What reading a whole file found. Absent and TooLarge say something about the file; Failed says the
/// storage could not be asked (permission, I/O), so the file may be perfectly healthy.
enum class FileReadStatus {
    Absent,   ///< no such file
    Read,     ///< bytes hold the whole file
    TooLarge, ///< larger than the reader's limit; nothing was read
    Failed,   ///< the file is there (or may be) but could not be read; error says why
};

/// The outcome of FileStore::Read.
struct FileRead {
    FileReadStatus status = FileReadStatus::Absent;
    std::vector<std::uint8_t> bytes; ///< the whole file when status is Read, else empty
    std::string error;               ///< one line for the log when status is Failed or TooLarge
};

/// Every persistent file of the game (saves, settings, leaderboards) goes through this one service.
/// Writes replace a file whole and atomically: the new bytes go to TemporaryPathFor(path), reach the
/// disk, and only then take the file's place, so a crash at any point leaves the old or the new file.
/// The file a write replaces is kept as LastGoodPathFor(path). A caller that finds a file damaged sets
/// it aside with MoveAside before writing, so that the damage never becomes the last good copy.
/// A phone build backs this with its own storage; Instance() is the POSIX one unless replaced.
class FileStore {
public:
    virtual ~FileStore() = default;

    /// Replaces `path` by `bytes` (creating it if absent) and keeps the replaced file as the last good
    /// copy. On failure `path` and its last good copy are as they were, no temporary file is left and
    /// `error` says what failed.
    virtual bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) = 0;
    /// The whole file, if it is at most `maxBytes` long.
    virtual FileRead Read(const std::string& path, std::size_t maxBytes) = 0;
    /// Renames `path` to "<path>.damaged-<UTC time>" (with "-N" if that is taken) and returns the new
    /// path, or "" with `error`.
    virtual std::string MoveAside(const std::string& path, std::string& error) = 0;
    /// Deletes `path`; true if it is gone afterwards (also when it never existed).
    virtual bool Remove(const std::string& path, std::string& error) = 0;

    /// Where Write puts the new bytes before they replace the file. A crash can leave it behind, whole
    /// or cut short; whoever reads the file decides whether a leftover is a complete newer copy.
    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }
    /// Where the file a successful Write replaced is kept.
    static std::string LastGoodPathFor(const std::string& path) { return path + ".last-good"; }

    /// The process-wide service.
    static FileStore& Instance();
    /// Replaces the service (a phone's storage; a test's failing storage); null restores the POSIX one.
    /// The caller keeps `store` alive while it is installed.
    static void SetInstance(FileStore* store);
};

} // namespace ih
