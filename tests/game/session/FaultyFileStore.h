#pragma once
#include "engine/platform/PosixFileStore.h"

#include <set>
#include <string>

namespace ih::test {

/// The real file service with storage faults switched on: files that refuse to be read and a folder
/// that refuses every change, as chmod makes them for a user that is not root. Tests that run as root
/// (where chmod stops nothing) install this instead of changing permissions.
class FaultyFileStore final : public FileStore {
public:
    std::set<std::string> unreadable; ///< full paths whose reads fail with a permission error
    bool readOnlyFolder = false;      ///< every write, move and removal fails with a permission error

    bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (readOnlyFolder) return Refuse("cannot create " + TemporaryPathFor(path), error);
        return real_.Write(path, bytes, error);
    }
    FileRead Read(const std::string& path, std::size_t maxBytes) override {
        if (unreadable.count(path))
            return {FileReadStatus::Failed, {}, "cannot open " + path + ": Permission denied"};
        return real_.Read(path, maxBytes);
    }
    std::string MoveAside(const std::string& path, std::string& error) override {
        if (readOnlyFolder) return Refuse("cannot move aside " + path, error), "";
        return real_.MoveAside(path, error);
    }
    bool Remove(const std::string& path, std::string& error) override {
        if (readOnlyFolder) return Refuse("cannot remove " + path, error);
        return real_.Remove(path, error);
    }

private:
    static bool Refuse(const std::string& what, std::string& error) {
        error = what + ": Permission denied";
        return false;
    }
    PosixFileStore real_;
};

} // namespace ih::test
