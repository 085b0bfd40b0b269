/*
 * Wraps an SQLite connection and its prepared statements as move-only owners of their handles. A
 * database is opened, Prepare hands out statements, and these are bound, stepped with Next and
 * read by column. Errors from both classes end in SqliteDatabase::Fail, which sorts the result
 * code into a failure kind and keeps a message. A damaged file can be moved away together with its
 * journals.
 */
#include "engine/platform/SqliteDatabase.h"

#include "engine/platform/FileStore.h"

#include <sqlite3.h>

#include <filesystem>

namespace ih {

namespace fs = std::filesystem;

// The statement held so far is finalized first, and the source is emptied so that only one object
// finalizes the handle.
SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
    if (this != &o) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_stmt = o.m_stmt;
        m_owner = o.m_owner;
        o.m_stmt = nullptr;
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

bool SqliteStatement::Bind(int index, std::int64_t value) {
    const int rc = m_stmt ? sqlite3_bind_int64(m_stmt, index, value) : SQLITE_MISUSE;
    if (rc != SQLITE_OK && m_owner) m_owner->Fail(rc);
    return rc == SQLITE_OK;
}

// Indexes count from 1, as SQLite numbers its parameters. SQLITE_TRANSIENT makes SQLite copy the
// text, so the view need not outlive the call.
bool SqliteStatement::Bind(int index, std::string_view value) {
    const int rc = m_stmt
                       ? sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT)
                       : SQLITE_MISUSE;
    if (rc != SQLITE_OK && m_owner) m_owner->Fail(rc);
    return rc == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::Next() {
    if (!m_stmt) return Step::Error;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    if (m_owner) m_owner->Fail(rc);
    return Step::Error;
}

// Columns count from 0, unlike Bind's indexes. An SQL NULL reads as 0, the same as an empty
// statement.
std::int64_t SqliteStatement::ColumnInt(int column) const {
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!m_stmt) return {};
    // The text is fetched before its length because this call may convert the value to UTF-8, and
    // the byte count must be that of the converted text. An SQL NULL gives an empty string.
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              size_t(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& o) noexcept
    : m_db(o.m_db), m_path(std::move(o.m_path)), m_error(std::move(o.m_error)), m_failure(o.m_failure) {
    o.m_db = nullptr;
}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& o) noexcept {
    if (this != &o) {
        Close();
        m_db = o.m_db;
        m_path = std::move(o.m_path);
        m_error = std::move(o.m_error);
        m_failure = o.m_failure;
        o.m_db = nullptr;
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

// Any earlier connection and its recorded failure are dropped first. A missing file is created,
// but not a missing folder.
bool SqliteDatabase::Open(const std::string& path, int busyTimeoutMs) {
    Close();
    m_path = path;
    m_failure = SqliteFailure::None;
    m_error.clear();
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc, "cannot open");
        // SQLite usually hands back a handle even when opening fails, and it has to be released.
        Close();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    return true;
}

void SqliteDatabase::Close() {
    // With statements still unfinalized, sqlite3_close_v2 defers the real close until the last of
    // them is gone.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::Exec(const char* sql) {
    if (!m_db) return Fail(SQLITE_MISUSE, "not open"), false;
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Fail(rc, message ? message : "");
        // Fail has already copied the message into m_error, so SQLite's buffer can go.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Compiles only the first statement in `sql`; an empty SqliteStatement reports failure.
SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    if (!m_db) return Fail(SQLITE_MISUSE, "not open"), SqliteStatement();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        sqlite3_finalize(stmt);
        return SqliteStatement();
    }
    // The statement keeps this object's address for reporting errors, so moving the database does
    // not redirect it.
    return SqliteStatement(stmt, this);
}

// Returns -1 on failure, distinct from the 0 of a database whose version was never set.
int SqliteDatabase::UserVersion() {
    SqliteStatement s = Prepare("PRAGMA user_version");
    if (!s || s.Next() != SqliteStatement::Step::Row) return -1;
    return int(s.ColumnInt(0));
}

bool SqliteDatabase::SetUserVersion(int version) {
    // PRAGMA takes no parameters; the value is an integer of ours, never outside text.
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    return Exec(sql.c_str());
}

bool SqliteDatabase::QuickCheck() {
    SqliteStatement s = Prepare("PRAGMA quick_check");
    if (!s) return false;
    if (s.Next() != SqliteStatement::Step::Row) return false;
    const std::string verdict = s.ColumnText(0);
    if (verdict == "ok") return true;
    m_failure = SqliteFailure::Damaged;
    m_error = "integrity check: " + verdict;
    return false;
}

void SqliteDatabase::Fail(int code) {
    Fail(code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
}

void SqliteDatabase::Fail(int code, std::string_view what) {
    // Open turns on extended codes, which keep the primary code in the low byte:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_failure = SqliteFailure::Busy;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        m_failure = SqliteFailure::Damaged;
        break;
    default:
        m_failure = SqliteFailure::Other;
    }
    m_error = std::string(what);
    if (m_error.empty()) m_error = sqlite3_errstr(code);
}

std::string SqliteDatabase::MoveAside(const std::string& path, std::string& error) {
    const std::string target = FileStore::Instance().MoveAside(path, error);
    if (target.empty()) return "";
    // A journal left beside the damaged file belongs to it, not to the fresh database.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // Errors here are dropped: the database has already moved, so its new path is returned
        // even if a companion stays behind.
        std::error_code ec;
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

} // namespace ih
