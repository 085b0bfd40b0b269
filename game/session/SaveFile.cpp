#include "game/session/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ih {
namespace {

bool WriteAllBytes(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

SaveFile::Writer g_writer = &WriteAllBytes;

std::string Failure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool SaveFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                               std::string& error) {
    const std::string temp = TemporaryPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Failure("cannot create", temp, errno);
        return false;
    }
    bool ok = g_writer(fd, bytes.data(), bytes.size());
    int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        error = Failure("cannot write", temp, err);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Failure("cannot replace " + path + " by", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadAll(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxBytes) {
        error = path + " holds " + std::to_string(size) + " bytes, more than a save file can";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

std::string SaveFile::MoveAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec) || ec; ++i) {
        if (i > 1000) {
            error = "no free name next to " + path;
            return "";
        }
        target = base + "-" + std::to_string(i);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = Failure("cannot move aside", path, errno);
        return "";
    }
    SyncFolder(path);
    return target;
}

void SaveFile::SetWriterForTests(Writer writer) {
    g_writer = writer ? writer : &WriteAllBytes;
}

} // namespace ih
