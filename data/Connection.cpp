#include "data/Connection.h"

#include "data/Failure.h"
#include "data/Statement.h"

#include <sqlite3.h>

namespace lumora {

namespace {

constexpr int BusyTimeoutMs = 5000;
// More texts than the program has statements; past it the kept ones are all dropped.
constexpr qsizetype MaxKeptStatements = 64;

} // namespace

QString EngineMessage(const QString& engineText) {
    return QStringLiteral("数据库错误：") + engineText;
}

QString NotConnectedMessage() {
    return EngineMessage(QStringLiteral("database is not open"));
}

Connection::~Connection() {
    Close();
}

void Connection::Open(const QString& path) {
    Close();
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(EngineMessage(text));
    }
    m_db = db;
    try {
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
        // LIKE keeps the engine's ASCII-only case folding; said out loud so that no build
        // option of the library can change what a search finds.
        // The builder suggests a cache of 2 MB, sized for searches that read the whole
        // formula table; on a file with its search aid a search reads a covering index and
        // the rows it keeps, and 8 MB keeps those of the narrow scopes from one search to
        // the next (SQLite drops them when the file changes).
        for (const char* pragma :
             {"pragma foreign_keys = on", "pragma locking_mode = normal",
              "pragma case_sensitive_like = off", "pragma cache_size = -8192"}) {
            Statement statement(m_db, QString::fromLatin1(pragma));
            while (statement.Step()) {
            }
        }
        // After the pragma above, which registers the engine's own like() anew.
        m_like.Register(m_db);
        // Opening is lazy in SQLite; reading the header here makes a file that is no database,
        // or one that another process keeps locked, fail now and not at the first search.
        Statement probe(m_db, QStringLiteral("pragma schema_version"));
        while (probe.Step()) {
        }
    } catch (...) {
        Close();
        throw;
    }
}

void Connection::Close() noexcept {
    FinalizeKept();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::Execute(const QString& sql, const QVariantList& values) {
    Statement statement(m_db, sql);
    const int count = statement.ParameterCount();
    for (int i = 0; i < count && i < values.size(); ++i)
        statement.Bind(i + 1, values.at(i));
    while (statement.Step()) {
    }
}

bool Connection::HasTable(const QString& name) {
    Statement statement(
        m_db, QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"));
    statement.Bind(1, name);
    return statement.Step();
}

sqlite3_stmt* Connection::TakeKept(const QByteArray& sql) noexcept {
    return m_kept.take(sql);
}

void Connection::Keep(const QByteArray& sql, sqlite3_stmt* stmt) noexcept {
    if (!m_db || m_kept.size() >= MaxKeptStatements)
        FinalizeKept();
    // A statement of a connection closed since goes with it.
    if (!m_db || sqlite3_db_handle(stmt) != m_db) {
        sqlite3_finalize(stmt);
        return;
    }
    // A text kept twice (two runs at once) keeps the later statement.
    if (sqlite3_stmt* old = m_kept.value(sql))
        sqlite3_finalize(old);
    m_kept.insert(sql, stmt);
}

void Connection::FinalizeKept() noexcept {
    for (sqlite3_stmt* stmt : std::as_const(m_kept))
        sqlite3_finalize(stmt);
    m_kept.clear();
}

} // namespace lumora
