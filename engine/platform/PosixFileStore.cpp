/*
 * Replaces files through two temporary names and renames, using POSIX calls. Write first puts the
 * new bytes in a synced temporary, then gives the old file a second, pending name, renames the
 * temporary over the path and at last renames the pending name to the last good copy. Until that
 * first rename succeeds, a failure only has temporaries to delete. Read checks its limit against
 * both the reported size and the bytes that really arrive, and also serves Write where hard links
 * cannot be made.
 */
#include "engine/platform/PosixFileStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ih {
namespace {

// A single write may accept only part of the data: if 4096 of 5000 bytes go through, the next turn
// offers the remaining 904. An interrupted call is simply repeated.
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

std::string Failure(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/save" the text before the slash is empty, so the root has to be named explicitly.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Exists(const std::string& path) {
    struct stat st {};
    // Looks at the name itself, so a dangling symbolic link counts as present. An error other than
    // ENOENT counts too, which keeps MoveAside from choosing a name it could not check.
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

} // namespace

PosixFileStore::PosixFileStore(ByteWriter writer) : writer_(writer ? writer : &WriteAllBytes) {}

bool PosixFileStore::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                               std::string& error) {
    // Truncation discards whatever an interrupted earlier write left under this name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Failure("cannot create", path, errno);
        return false;
    }
    bool ok = writer_(fd, bytes.data(), bytes.size());
    // Saved at once, because the calls below can overwrite errno. The first failure is the one
    // reported; close still runs after it.
    int err = errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        error = Failure("cannot write", path, err);
        ::unlink(path.c_str());
    }
    return ok;
}

// The file about to be replaced gets a second name, so the rename that replaces it leaves it alive as
// the last good copy. Storage without hard links gets a copy instead.
bool PosixFileStore::KeepAsLastGood(const std::string& path, std::string& error) {
    // The link goes to a pending name, so the existing last good copy survives if the write fails
    // later. A stale pending file must go first, since link refuses a name that is taken.
    const std::string pending = TemporaryPathFor(LastGoodPathFor(path));
    ::unlink(pending.c_str());
    if (::link(path.c_str(), pending.c_str()) == 0) return true;
    const int err = errno;
    if (err == ENOENT) return true; // nothing to keep yet
    // These errors mean that a link cannot be made here, so a copy is tried; any other error stops
    // the write.
    if (err != EPERM && err != EOPNOTSUPP && err != EXDEV && err != EMLINK) {
        error = Failure("cannot keep a copy of", path, err);
        return false;
    }
    // The copy is held in memory, limited to 1 GiB; a larger old file makes the write fail.
    FileRead old = Read(path, std::size_t(1) << 30);
    if (old.status == FileReadStatus::Absent) return true;
    if (old.status != FileReadStatus::Read) {
        error = "cannot keep a copy of " + path + ": " + old.error;
        return false;
    }
    return WriteFile(pending, old.bytes, error);
}

bool PosixFileStore::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::string temp = TemporaryPathFor(path);
    if (!WriteFile(temp, bytes, error)) return false;
    if (!KeepAsLastGood(path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    const std::string pending = TemporaryPathFor(LastGoodPathFor(path));
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Failure("cannot replace " + path + " by", temp, errno);
        ::unlink(temp.c_str());
        ::unlink(pending.c_str());
        return false;
    }
    // The new file is in place; should this rename fail, the older last good copy simply stays.
    if (Exists(pending)) ::rename(pending.c_str(), LastGoodPathFor(path).c_str());
    // Both renames happened in this folder, so one sync covers them.
    SyncFolder(path);
    return true;
}

FileRead PosixFileStore::Read(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.status = FileReadStatus::Failed;
        result.error = Failure("cannot open", path, errno);
        return result;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be caught here. When fstat itself fails,
    // st is still zeroed and the stat message is chosen.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        result.status = FileReadStatus::Failed;
        result.error = S_ISDIR(st.st_mode) ? path + " is a folder" : Failure("cannot stat", path, errno);
        ::close(fd);
        return result;
    }
    if (std::uint64_t(st.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.error = path + " holds " + std::to_string(st.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " it may";
        ::close(fd);
        return result;
    }
    // Read to the end rather than trusting the size: one byte past the limit is enough to refuse.
    result.bytes.resize(std::size_t(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // The spare byte lets a file of unchanged size reach its end without growing the buffer.
        // With a limit of 100 and a file that was 40 bytes but keeps growing, the buffer goes 41,
        // 83, 101; once 101 bytes are in, the file is refused.
        if (have == result.bytes.size()) {
            if (have > maxBytes) break;
            result.bytes.resize(std::min(maxBytes + 1, have * 2 + 1));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileReadStatus::Failed;
            result.error = Failure("cannot read", path, errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        have += std::size_t(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.error = path + " holds more than the " + std::to_string(maxBytes) + " bytes it may";
        result.bytes.clear();
        return result;
    }
    // Drops the unused tail, which also covers a file that shrank after fstat.
    result.bytes.resize(have);
    result.status = FileReadStatus::Read;
    return result;
}

std::string PosixFileStore::MoveAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    // Rename would silently replace an existing file, so a free name is sought first: the plain
    // stamp, then "-1" up to "-1000".
    for (int i = 1; Exists(target); ++i) {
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

bool PosixFileStore::Remove(const std::string& path, std::string& error) {
    // A file that is already absent counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        SyncFolder(path);
        return true;
    }
    error = Failure("cannot remove", path, errno);
    return false;
}

namespace {
FileStore* g_store = nullptr;
}

FileStore& FileStore::Instance() {
    static PosixFileStore posix;
    // Checked on each call, so a replacement applies to the next Instance() but not to references
    // callers already hold.
    return g_store ? *g_store : posix;
}

void FileStore::SetInstance(FileStore* store) {
    g_store = store;
}

} // namespace ih
