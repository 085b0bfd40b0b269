#pragma once
#include "engine/platform/FileStore.h"

namespace ih {

/// The desktop's files: temporary file, fsync, hard link of the old file as its last good copy,
/// rename, folder fsync.
class PosixFileStore final : public FileStore {
public:
    /// Writes all bytes to an open descriptor; false with errno set. Tests pass one that fails halfway
    /// to play a full disk.
    using ByteWriter = bool (*)(int fd, const std::uint8_t* data, std::size_t size);

    explicit PosixFileStore(ByteWriter writer = nullptr);

    bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) override;
    FileRead Read(const std::string& path, std::size_t maxBytes) override;
    std::string MoveAside(const std::string& path, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;

private:
    bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    bool KeepAsLastGood(const std::string& path, std::string& error);

    ByteWriter writer_;
};

} // namespace ih
