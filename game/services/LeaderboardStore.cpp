/*
 * Keeps leaderboard scores in an SQLite file, which Submit, Top and HistoryCount each open through
 * EnsureOpen before touching a table. Opening checks the file, compares its schema version and
 * creates the tables when the version is too low. SQLite errors go to Failed, which closes the
 * database, so a later call starts again from opening. A newer schema is the exception:
 * m_newerSchema stays set and refuses each later call.
 */
#include "game/services/LeaderboardStore.h"

#include "engine/core/Debug.h"

#include <filesystem>

namespace ih {

namespace {

// The (board, player) key is the conflict target of the upsert in Submit. IF NOT EXISTS leaves a
// table that is already there as it is, so changed columns would not reach an existing file
// through this script.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS best (
    board TEXT NOT NULL,
    player TEXT NOT NULL,
    score INTEGER NOT NULL,
    achieved_at INTEGER NOT NULL,
    PRIMARY KEY (board, player)
);
CREATE TABLE IF NOT EXISTS submissions (
    id INTEGER PRIMARY KEY,
    board TEXT NOT NULL,
    player TEXT NOT NULL,
    score INTEGER NOT NULL,
    submitted_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS submissions_by_board ON submissions (board, submitted_at);
)sql";

} // namespace

// The flag belongs to the caller's kind of trouble and is not reset here, so a second lock later
// in the run is silent.
void LeaderboardStore::LogOnce(bool& said, bool warning, const std::string& line) {
    if (said) return;
    said = true;
    if (warning)
        Debug::LogWarning(line);
    else
        Debug::LogError(line);
}

// The checks below run once per opening; while the database stays open, calls return early.
bool LeaderboardStore::EnsureOpen() {
    if (m_newerSchema) return false;
    if (m_db.isOpen()) return true;
    std::error_code ec;
    // The error code is ignored on purpose: without a usable directory, Open fails next and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    if (!m_db.Open(m_path)) return Failed("opening");
    // A damaged header shows here (the first read); damaged pages show in the check.
    const int version = m_db.UserVersion();
    if (version < 0 || !m_db.QuickCheck()) return Failed("opening");
    // With kSchemaVersion 1, a file at 2 is closed unread, one at 1 is ready for use, and one at 0
    // goes on to CreateSchema.
    if (version > kSchemaVersion) {
        m_newerSchema = true;
        m_db.Close();
        LogOnce(m_saidNewer, true,
                "leaderboards: " + m_path + " was written by a newer version of the game (schema " +
                    std::to_string(version) + ", this one knows " + std::to_string(kSchemaVersion) +
                    "); it is left untouched and scores are not kept this run");
        return false;
    }
    if (version < kSchemaVersion && !CreateSchema()) return false;
    return true;
}

bool LeaderboardStore::CreateSchema() {
    if (!m_db.Exec("BEGIN IMMEDIATE")) return Failed("creating the tables in");
    // The version is set in the same transaction as the tables, so a failure part-way cannot leave
    // a file that claims a schema it lacks.
    if (!m_db.Exec(kSchema) || !m_db.SetUserVersion(kSchemaVersion)) {
        const bool result = Failed("creating the tables in");
        m_db.Exec("ROLLBACK");
        return result;
    }
    if (!m_db.Exec("COMMIT")) {
        const bool result = Failed("creating the tables in");
        m_db.Exec("ROLLBACK");
        return result;
    }
    return true;
}

void LeaderboardStore::SetAsideDamaged() {
    // Closed first, so that the file is not moved while this connection still holds it.
    m_db.Close();
    std::string error;
    // Stays false when the move fails, which keeps Submit from trying the same damaged file again
    // at once.
    m_setAside = false;
    const std::string aside = SqliteDatabase::MoveAside(m_path, error);
    if (aside.empty()) {
        LogOnce(m_saidDamaged, false,
                "leaderboards: " + m_path + " is damaged and could not be set aside (" + error +
                    "); scores are not kept");
    } else {
        m_setAside = true;
        LogOnce(m_saidDamaged, true,
                "leaderboards: " + m_path + " is damaged; kept as " + aside +
                    ", the leaderboards start afresh");
    }
}

bool LeaderboardStore::Failed(std::string_view doing) {
    // Copied before the branches below close the database, because the last one logs it after
    // closing.
    const std::string reason = m_db.lastError();
    switch (m_db.lastFailure()) {
    case SqliteFailure::Busy:
        // Another program holds the file: try again at the next submission.
        m_db.Close();
        LogOnce(m_saidBusy, true,
                "leaderboards: " + m_path + " is locked by another program; scores are not kept while it is");
        break;
    case SqliteFailure::Damaged:
        SetAsideDamaged();
        break;
    default:
        m_db.Close();
        LogOnce(m_saidOther, false,
                "leaderboards: " + std::string(doing) + " " + m_path + " failed (" + reason + ")");
    }
    return false;
}

// The history row and the best score are committed together or not at all. A score of 500 against
// a stored best of 500 adds a history row but leaves the best and its date alone; 620 replaces
// both score and date.
bool LeaderboardStore::Submit(std::string_view board, std::string_view player, std::int32_t score,
                              std::int64_t unixTime) {
    // A file found damaged is set aside on the first try; the second one starts the fresh file.
    if (!EnsureOpen() && !(m_setAside && EnsureOpen())) return false;
    // IMMEDIATE takes the write lock here, so a file locked by another writer fails before any row
    // is written.
    if (!m_db.Exec("BEGIN IMMEDIATE")) return Failed("writing to");
    SqliteStatement history =
        m_db.Prepare("INSERT INTO submissions (board, player, score, submitted_at) VALUES (?1, ?2, ?3, ?4)");
    SqliteStatement best =
        m_db.Prepare("INSERT INTO best (board, player, score, achieved_at) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, achieved_at = "
                     "excluded.achieved_at "
                     "WHERE excluded.score > best.score");
    bool ok = history && best;
    // Both statements take the same four parameters in the same order, which lets one loop bind
    // and run them. Once ok is false, the remaining steps and the COMMIT are skipped.
    for (SqliteStatement* s : {&history, &best}) {
        ok = ok && s->Bind(1, board) && s->Bind(2, player) && s->Bind(3, std::int64_t(score)) &&
             s->Bind(4, unixTime) && s->Next() == SqliteStatement::Step::Done;
    }
    ok = ok && m_db.Exec("COMMIT");
    if (ok) return true;
    // The statements are released before Failed closes the connection, since SQLite does not fully
    // close one that still has unfinalised statements.
    history = {};
    best = {};
    const bool result = Failed("writing to");
    if (m_db.isOpen()) m_db.Exec("ROLLBACK");
    return result;
}

// Ranks follow the row order, so ties get different ranks: 900, 900 and 700 become 1, 2 and 3. A
// file found damaged here gives an empty list, and the next call opens the fresh one.
std::vector<LeaderboardStore::Entry> LeaderboardStore::Top(std::string_view board, int limit) {
    std::vector<Entry> rows;
    if (!EnsureOpen()) return rows;
    SqliteStatement s = m_db.Prepare("SELECT player, score, achieved_at FROM best WHERE board = ?1 "
                                     "ORDER BY score DESC, achieved_at ASC, player ASC LIMIT ?2");
    if (!s || !s.Bind(1, board) || !s.Bind(2, std::int64_t(limit))) return Failed("reading"), rows;
    SqliteStatement::Step step;
    while ((step = s.Next()) == SqliteStatement::Step::Row)
        rows.push_back({int(rows.size()) + 1, s.ColumnText(0), std::int32_t(s.ColumnInt(1)), s.ColumnInt(2)});
    // Rows read before the error are dropped, so callers get the whole result or none of it.
    if (step == SqliteStatement::Step::Error) {
        s = {};
        Failed("reading");
        rows.clear();
    }
    return rows;
}

// A failure also returns 0, so the result alone does not tell an empty board from an unreadable
// one.
int LeaderboardStore::HistoryCount(std::string_view board) {
    if (!EnsureOpen()) return 0;
    SqliteStatement s = m_db.Prepare("SELECT COUNT(*) FROM submissions WHERE board = ?1");
    if (!s || !s.Bind(1, board) || s.Next() != SqliteStatement::Step::Row) return Failed("reading"), 0;
    return int(s.ColumnInt(0));
}

} // namespace ih
