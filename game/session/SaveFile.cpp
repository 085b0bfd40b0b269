#include "game/session/SaveFile.h"

#include "engine/core/Debug.h"
#include "engine/platform/FileStore.h"
#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <set>

namespace ih {
namespace {

std::set<std::string>& OffPaths() {
    static std::set<std::string> paths;
    return paths;
}

// A file read again and again (the start, every menu visit) warns about the same fault once.
std::set<std::string>& Warned() {
    static std::set<std::string> lines;
    return lines;
}

enum class Copy { Absent, Good, Damaged };

/// Reads one copy; `why` says what is wrong with a damaged one. Only a whole, clean stream counts when
/// `strict` (a leftover of an interrupted save may be cut anywhere, including right before its end).
Copy Examine(const FileRead& file, const std::string& path, bool strict, const SaveFile::Accept& accept,
             std::string& why) {
    if (file.status == FileReadStatus::Absent) return Copy::Absent;
    if (file.status != FileReadStatus::Read) {
        why = file.error;
        return Copy::Damaged;
    }
    std::string fault;
    NrbfResult<NrbfObject> object = strict ? ReadNrbf(file.bytes) : ReadNrbfSalvaging(file.bytes, fault);
    if (!object) {
        why = object.error();
        return Copy::Damaged;
    }
    if (!accept(object.value(), why)) return Copy::Damaged;
    if (!fault.empty()) {
        std::string line = "saved data in " + path + " is not clean (" + fault + "); its record was read";
        if (Warned().insert(line).second) Debug::LogWarning(line);
    }
    return Copy::Good;
}

std::string SetAside(const std::string& path, const std::string& why) {
    std::string error;
    const std::string aside = FileStore::Instance().MoveAside(path, error);
    if (aside.empty())
        Debug::LogError("saved data in " + path + " cannot be read (" + why +
                        ") and could not be moved aside (" + error + ")");
    else
        Debug::LogWarning("saved data in " + path + " cannot be read (" + why + "); kept as " + aside);
    return aside;
}

void PutBack(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& from) {
    std::string error;
    if (FileStore::Instance().Write(path, bytes, error))
        Debug::LogWarning("saved data in " + path + " restored from " + from);
    else
        Debug::LogError("saved data from " + from + " is used but could not be written to " + path + ": " +
                        error);
}

// Play goes on with whatever intact copy can be read, and nothing on disk changes.
SaveLoadOutcome ReadOnly(const std::string& path, const FileRead& current, const FileRead& leftover,
                         const FileRead& lastGood, const SaveFile::Accept& accept) {
    const FileRead& failed = current.status == FileReadStatus::Failed    ? current
                             : leftover.status == FileReadStatus::Failed ? leftover
                                                                         : lastGood;
    if (OffPaths().insert(path).second)
        Debug::LogError("saved data in " + path + " cannot be read (" + failed.error +
                        "); nothing was changed and it will not be saved while the game runs");
    std::string why;
    if (Examine(leftover, FileStore::TemporaryPathFor(path), true, accept, why) != Copy::Good &&
        Examine(current, path, false, accept, why) != Copy::Good)
        Examine(lastGood, FileStore::LastGoodPathFor(path), false, accept, why);
    return SaveLoadOutcome::Unreadable;
}

} // namespace

SaveLoadOutcome SaveFile::Load(const std::string& path, const Accept& accept) {
    FileStore& files = FileStore::Instance();
    const std::string leftoverPath = FileStore::TemporaryPathFor(path);
    const std::string lastGoodPath = FileStore::LastGoodPathFor(path);
    const FileRead current = files.Read(path, kMaxBytes);
    const FileRead leftover = files.Read(leftoverPath, kMaxBytes);
    const FileRead lastGood = files.Read(lastGoodPath, kMaxBytes);
    for (const FileRead* f : {&current, &leftover, &lastGood})
        if (f->status == FileReadStatus::Failed) return ReadOnly(path, current, leftover, lastGood, accept);

    if (current.status == FileReadStatus::Absent) Debug::Log("saved data not found in" + path);
    std::string currentWhy, why;
    const Copy now = Examine(current, path, false, accept, currentWhy);
    // A leftover that is whole was written after the file and only missed its rename.
    if (Examine(leftover, leftoverPath, true, accept, why) == Copy::Good) {
        if (now == Copy::Damaged) SetAside(path, currentWhy);
        PutBack(path, leftover.bytes, leftoverPath);
        return now == Copy::Damaged ? SaveLoadOutcome::Recovered : SaveLoadOutcome::Loaded;
    }
    if (leftover.status != FileReadStatus::Absent)
        Debug::LogWarning("ignoring " + leftoverPath + ", an unfinished save (" + why + ")");
    if (now == Copy::Good) return SaveLoadOutcome::Loaded;

    if (now == Copy::Damaged) SetAside(path, currentWhy);
    const Copy old = Examine(lastGood, lastGoodPath, false, accept, why);
    if (old == Copy::Good) {
        PutBack(path, lastGood.bytes, lastGoodPath);
        return SaveLoadOutcome::Recovered;
    }
    if (old == Copy::Damaged) SetAside(lastGoodPath, why);
    if (now == Copy::Absent && old == Copy::Absent) return SaveLoadOutcome::Absent;
    Debug::LogWarning("no intact copy of " + path + " is left; going on without it");
    return SaveLoadOutcome::Lost;
}

bool SaveFile::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    if (SavingOff(path)) {
        error = "saving is off while the game runs, because " + path + " could not be read";
        return false;
    }
    FileStore& files = FileStore::Instance();
    // Writing a file durably costs milliseconds of syncing (Play saves on the frame it is pressed):
    // a save of exactly the bytes the file already holds is not written again. The file is read
    // back, not remembered, so a change from elsewhere is still seen; a leftover of an unfinished
    // save is a newer copy in waiting that the next load would take, so the save then goes ahead
    // and replaces it.
    const FileRead now = files.Read(path, kMaxBytes);
    if (now.status == FileReadStatus::Read &&
        std::equal(now.bytes.begin(), now.bytes.end(), bytes.begin(), bytes.end()) &&
        files.Read(FileStore::TemporaryPathFor(path), kMaxBytes).status == FileReadStatus::Absent)
        return true;
    return files.Write(path, bytes, error);
}

bool SaveFile::SavingOff(const std::string& path) {
    return OffPaths().count(path) != 0;
}

void SaveFile::ResetSavingOff() {
    OffPaths().clear();
    Warned().clear();
}

} // namespace ih
