#pragma once

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace lumora {

class Connection;

// One prepared statement, finalized when the object goes. Failures throw DatabaseError
// carrying SQLite's own message.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    // Takes the connection's kept statement of this text, or prepares it.
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int ParameterCount() const;
    // The name as SQLite spells it, marker included (":id"); empty for a "?" parameter.
    QString ParameterName(int index) const;
    // Binds text, a 32-bit or 64-bit integer, or NULL for an invalid variant; 1-based index.
    void Bind(int index, const QVariant& value);
    // Binds the parameter of that spelling, marker included (":id"); a statement without
    // it is left as it is.
    void Bind(const char* name, const QVariant& value);

    // Runs one step; true while a row is available.
    bool Step();

    int ColumnCount() const;
    QString ColumnName(int index) const;
    // The index of the result column of that name in any case; throws DatabaseError when
    // there is none.
    int ColumnIndex(const QString& name) const;
    // The current row's value: qint64, double, QString, QByteArray, or a null variant.
    QVariant Column(int index) const;
    // The current row's value as text: NULL is empty, a real number has 15 significant
    // digits, a blob is read as UTF-8.
    QString Text(int index) const;
    // The current row's value as a 32-bit number: NULL, text that is no number and any value
    // out of range read as 0, so that an id too large never passes for another one.
    qint32 Int32(int index) const;

    // Resets the statement and gives it to the connection it came from for the next run
    // of its text; the object is done with it. A statement that failed is not kept.
    void Keep() noexcept;

private:
    void Prepare(const QByteArray& text);
    [[noreturn]] void Fail() const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    Connection* m_keeper = nullptr;
    QByteArray m_text;
};

} // namespace lumora
