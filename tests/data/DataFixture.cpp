#include "DataFixture.h"

#include <sqlite3.h>

namespace lumora::test {

FixtureDir::FixtureDir() = default;

QString FixtureDir::Exec(const QString& sql) const {
    sqlite3* db = nullptr;
    const QByteArray path = DatabasePath().toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return message;
    }
    char* error = nullptr;
    // Fixtures need no durability; without it every test would wait for the disk.
    sqlite3_exec(db, "pragma synchronous = off", nullptr, nullptr, nullptr);
    const QByteArray text = sql.toUtf8();
    QString message;
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        message = QString::fromUtf8(error ? error : "error");
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

QStringList FixtureDir::Column(const QString& sql) const {
    QStringList values;
    sqlite3* db = nullptr;
    const QByteArray path = DatabasePath().toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                values.append(value ? QString::fromUtf8(value) : QStringLiteral("<null>"));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return values;
}

} // namespace lumora::test
