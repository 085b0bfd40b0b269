#pragma once
#include <vector>

namespace ih {

/// Something about the save files the player must be told, posted where it happens (loading at start,
/// saving at a session's end) and shown by the menu in its message window when the player reaches it.
enum class SaveNotice {
    ProgressRecovered, ///< the current save was damaged; an intact copy was used
    ProgressLost,      ///< no intact copy existed; the game started afresh
    SavingFailed,      ///< a save could not be written; progress is kept in memory and retried
    SaveUnreadable,    ///< the save could not be read (permission or disk error, not damage): it was left
                       ///< untouched and nothing is saved until the game is started again
};

/// Process-wide list of notices not yet shown, oldest first. Main thread only.
class SaveNotices {
public:
    static void Post(SaveNotice notice) { pending().push_back(notice); }
    /// Every pending notice, oldest first; the list is empty afterwards.
    static std::vector<SaveNotice> TakeAll()
    {
        std::vector<SaveNotice> taken;
        taken.swap(pending());
        return taken;
    }

private:
    static std::vector<SaveNotice>& pending()
    {
        static std::vector<SaveNotice> list;
        return list;
    }
};

} // namespace ih
