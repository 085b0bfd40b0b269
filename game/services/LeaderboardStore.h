#pragma once
#include "engine/platform/SqliteDatabase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// The desktop leaderboards: one SQLite file holding each player's best score per board and every
/// submission ever made. The file is opened on first use; its schema is created then and carries a
/// version number. Scores are not worth a crash: a damaged file is set aside and started afresh, a
/// locked one makes submissions fail until it is free, and a file from a newer version of the game
/// is left untouched (nothing is read or written). Each kind of trouble is logged once.
class LeaderboardStore {
public:
    /// Schema version this game writes.
    static constexpr int kSchemaVersion = 1;
    /// Rows the leaderboard window shows.
    static constexpr int kTopRows = 10;

    struct Entry {
        int rank = 0; ///< 1 = best
        std::string player;
        std::int32_t score = 0;
        std::int64_t achievedAt = 0; ///< Unix seconds (UTC) of the submission that set the best
        bool operator==(const Entry&) const = default;
    };

    explicit LeaderboardStore(std::string path) : m_path(std::move(path)) {}

    /// Records one submission and keeps it as the player's best when it beats the stored best
    /// (ties keep the older date), in one transaction. False when the store cannot take it now.
    bool Submit(std::string_view board, std::string_view player, std::int32_t score, std::int64_t unixTime);
    /// The best rows of a board, highest first, at most `limit`; earlier scores rank first on ties.
    std::vector<Entry> Top(std::string_view board, int limit = kTopRows);
    /// Number of submissions kept for the board (all players).
    int HistoryCount(std::string_view board);

    const std::string& path() const { return m_path; }
    /// False once the file has shown itself to be of a newer schema (for the rest of the run).
    bool usable() const { return !m_newerSchema; }
    /// Closes the file (it is opened again on next use).
    void Close() { m_db.Close(); }

private:
    bool EnsureOpen();
    bool CreateSchema();
    /// Deals with a failed statement; returns false so callers can `return Failed(...)`.
    bool Failed(std::string_view doing);
    void SetAsideDamaged();
    void LogOnce(bool& said, bool warning, const std::string& line);

    std::string m_path;
    SqliteDatabase m_db;
    bool m_newerSchema = false, m_setAside = false;
    bool m_saidBusy = false, m_saidDamaged = false, m_saidOther = false, m_saidNewer = false;
};

} // namespace ih
