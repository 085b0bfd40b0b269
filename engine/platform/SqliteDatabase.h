#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ih {

class SqliteDatabase;

/// What went wrong with a database, in the few kinds a caller treats differently.
enum class SqliteFailure : uint8_t {
    None,
    Busy,    ///< another connection holds a lock
    Damaged, ///< not a database, or its pages are corrupt
    Other,   ///< anything else (permissions, full disk, bad SQL)
};

/// One prepared statement. Values go in only through Bind (never spliced into the SQL text).
/// Columns and parameters count from 0 and 1 respectively, as SQLite's own calls do.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& o) noexcept : m_stmt(o.m_stmt), m_owner(o.m_owner) {
        o.m_stmt = nullptr;
    }
    SqliteStatement& operator=(SqliteStatement&& o) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    ~SqliteStatement();

    explicit operator bool() const { return m_stmt != nullptr; }
    bool Bind(int index, std::int64_t value);
    bool Bind(int index, std::string_view value);

    enum class Step : uint8_t { Row, Done, Error };
    /// Runs to the next row; Error leaves the reason in the database's lastError.
    Step Next();
    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3_stmt* s, SqliteDatabase* owner) : m_stmt(s), m_owner(owner) {}
    sqlite3_stmt* m_stmt = nullptr;
    SqliteDatabase* m_owner = nullptr;
};

/// A connection to one SQLite file. Opening does not read the file; the first statement does, so
/// damage or a lock shows up as the failure of that statement (see lastFailure). Waits at most
/// `busyTimeoutMs` for another connection's lock: the game's main thread must not stall on it.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    SqliteDatabase(SqliteDatabase&&) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    /// Opens (creating if missing) the file; false with lastError on failure.
    bool Open(const std::string& path, int busyTimeoutMs = 50);
    void Close();
    bool isOpen() const { return m_db != nullptr; }
    const std::string& path() const { return m_path; }

    /// Runs SQL without parameters (schema, transactions); false with lastError on failure.
    bool Exec(const char* sql);
    /// A prepared statement, empty (with lastError) when the SQL cannot be prepared.
    SqliteStatement Prepare(const char* sql);
    /// The schema version kept in the file's header (PRAGMA user_version), or -1 on failure.
    int UserVersion();
    bool SetUserVersion(int version);
    /// Checks every page; false (with lastError) when the file is damaged.
    bool QuickCheck();

    /// Text and kind of the last failure on this connection.
    const std::string& lastError() const { return m_error; }
    SqliteFailure lastFailure() const { return m_failure; }

    /// Sets a damaged database file aside through the file service ("<path>.damaged-<UTC time>"),
    /// its journal with it, and returns the new path, or "" with `error`. The connection must be
    /// closed.
    static std::string MoveAside(const std::string& path, std::string& error);

private:
    friend class SqliteStatement;
    void Fail(int code, std::string_view what);
    void Fail(int code);
    sqlite3* m_db = nullptr;
    std::string m_path, m_error;
    SqliteFailure m_failure = SqliteFailure::None;
};

} // namespace ih
