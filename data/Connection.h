#pragma once

#include "data/LikeFunction.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace lumora {

// The database layer's wording around an engine message.
QString EngineMessage(const QString& engineText);
// The failure of a statement run while no database is open.
QString NotConnectedMessage();

// The one connection to the database file, closed when the object goes.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file for reading and writing (read-only where the system allows only
    // reading) and never creates it. Closes first when open. Throws DatabaseError.
    void Open(const QString& path);
    void Close() noexcept;
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }

    // Runs one statement whose parameters take the values by position, in the order in which
    // they first occur in the text.
    void Execute(const QString& sql, const QVariantList& values);
    // Whether the file has a table of this name; a file another tool made may lack one.
    bool HasTable(const QString& name);

    // The connection's own LIKE, registered by Open.
    LikeFunction& Like() { return m_like; }

    // Statements kept prepared between runs, by their text, so that a search or look-up
    // that runs again skips SQLite's parser and planner (data/Statement.h). TakeKept hands
    // one over, or nullptr; Keep takes one back, reset. Close finalizes them.
    sqlite3_stmt* TakeKept(const QByteArray& sql) noexcept;
    void Keep(const QByteArray& sql, sqlite3_stmt* stmt) noexcept;

private:
    void FinalizeKept() noexcept;

    sqlite3* m_db = nullptr;
    LikeFunction m_like;
    QHash<QByteArray, sqlite3_stmt*> m_kept;
};

} // namespace lumora
