#pragma once
#include "engine/serial/NrbfObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace ih {

/// How loading a save file went.
enum class SaveLoadOutcome {
    Absent,     ///< neither the file nor any copy of it exists: a first launch
    Loaded,     ///< the file, or a complete leftover of the last save newer than it, was read
    Recovered,  ///< the file was damaged or missing and an intact copy was used and put back in its place
    Lost,       ///< the file (or its only copy) was damaged and no intact copy exists
    Unreadable, ///< the storage refused to read (permission, I/O): nothing was moved or written, and the
                ///< file is not saved for the rest of the run; an intact copy may still have been read
};

/// The save files' rules on top of the engine's file service: which of the file, its last good copy and a
/// leftover of an interrupted save is used, what is set aside, and when saving stops for the run.
class SaveFile {
public:
    /// Largest file read; the save records are well under a kilobyte.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    /// Takes a read object if it is a record of the file's kind; false with `why` otherwise.
    using Accept = std::function<bool(const NrbfObject& object, std::string& why)>;

    /// Reads `path` and, where it is damaged or missing, its copies. `accept` is offered each copy that
    /// reads as a stream, in order of age (the file, then a leftover of a save that never finished, then
    /// the last good copy only if nothing before it was taken); the last object it took is the record to
    /// use. A complete leftover is newer than the file and replaces it. A damaged file is set aside as
    /// "<file>.damaged-<UTC time>" and the copy used is written back in its place. A file whose record is
    /// whole but that has bytes after it or lacks its end marker is taken, with a warning.
    static SaveLoadOutcome Load(const std::string& path, const Accept& accept);

    /// Replaces `path` by `bytes` through the file service, keeping the replaced file as its last good
    /// copy. Refused while saving is off for `path`. When the file already holds exactly `bytes` (and
    /// no unfinished save lies beside it) nothing is written: the save is on disk already.
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

    /// True once a read of `path` failed for a reason other than damage; stays true for the run, so that
    /// nothing overwrites a save that may be healthy.
    static bool SavingOff(const std::string& path);
    /// Saving back on for every file, and warnings given once given again (a new run; tests).
    static void ResetSavingOff();
};

} // namespace ih
