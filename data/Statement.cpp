#include "data/Statement.h"

#include "data/Connection.h"
#include "data/Failure.h"

#include <QByteArray>
#include <sqlite3.h>

namespace lumora {

Statement::Statement(sqlite3* db, const QString& sql) : FDb(db) {
    if (!db)
        throw DatabaseError(NotConnectedMessage());
    Prepare(sql.toUtf8());
}

Statement::Statement(Connection& connection, const QString& sql)
    : FDb(connection.Handle()), FText(sql.toUtf8()) {
    if (!FDb)
        throw DatabaseError(NotConnectedMessage());
    FStmt = connection.TakeKept(FText);
    if (!FStmt)
        Prepare(FText);
    FKeeper = &connection;
}

void Statement::Prepare(const QByteArray& text) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(FDb, text.constData(), int(text.size()), &FStmt, &tail) != SQLITE_OK)
        Fail();
    if (!FStmt) // the text held nothing but comments or blanks
        throw DatabaseError(EngineMessage(QStringLiteral("empty statement")));
}

Statement::~Statement() {
    sqlite3_finalize(FStmt);
}

void Statement::Keep() noexcept {
    if (!FKeeper || !FStmt)
        return;
    // reset() answers with the last step's failure; such a statement starts afresh.
    if (sqlite3_reset(FStmt) != SQLITE_OK)
        return;
    sqlite3_clear_bindings(FStmt);
    FKeeper->Keep(FText, FStmt);
    FStmt = nullptr;
}

int Statement::ParameterCount() const {
    return sqlite3_bind_parameter_count(FStmt);
}

QString Statement::ParameterName(int index) const {
    return QString::fromUtf8(sqlite3_bind_parameter_name(FStmt, index));
}

void Statement::Bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(FStmt, index);
        break;
    case QMetaType::Int:
    case QMetaType::Bool:
        rc = sqlite3_bind_int(FStmt, index, value.toInt());
        break;
    case QMetaType::LongLong:
    case QMetaType::UInt:
        rc = sqlite3_bind_int64(FStmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(FStmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(FStmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(FStmt, index, text.constData(), sqlite3_uint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        Fail();
}

bool Statement::Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(FStmt);
}

QString Statement::ColumnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(FStmt, index));
}

QVariant Statement::Column(int index) const {
    switch (sqlite3_column_type(FStmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(FStmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(FStmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(FStmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(FStmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(FStmt, index)));
    }
    default:
        return QVariant();
    }
}

void Statement::Fail() const {
    throw DatabaseError(EngineMessage(QString::fromUtf8(sqlite3_errmsg(FDb))));
}

} // namespace lumora
