#include "data/Statement.h"

#include "data/Connection.h"
#include "data/Failure.h"

#include <QByteArray>
#include <limits>
#include <sqlite3.h>

namespace lumora {

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    if (!db)
        throw DatabaseError(NotConnectedMessage());
    Prepare(sql.toUtf8());
}

Statement::Statement(Connection& connection, const QString& sql)
    : m_db(connection.Handle()), m_text(sql.toUtf8()) {
    if (!m_db)
        throw DatabaseError(NotConnectedMessage());
    m_stmt = connection.TakeKept(m_text);
    if (!m_stmt)
        Prepare(m_text);
    m_keeper = &connection;
}

void Statement::Prepare(const QByteArray& text) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK)
        Fail();
    if (!m_stmt) // the text held nothing but comments or blanks
        throw DatabaseError(EngineMessage(QStringLiteral("empty statement")));
    // One object runs one statement: a second one after it would silently never run.
    sqlite3_stmt* next = nullptr;
    const int rest = int(text.constData() + text.size() - tail);
    const int rc = sqlite3_prepare_v2(m_db, tail, rest, &next, nullptr);
    sqlite3_finalize(next);
    if (rc != SQLITE_OK || next) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError(EngineMessage(QStringLiteral("more than one statement")));
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::Keep() noexcept {
    if (!m_keeper || !m_stmt)
        return;
    // reset() answers with the last step's failure; such a statement starts afresh.
    if (sqlite3_reset(m_stmt) != SQLITE_OK)
        return;
    sqlite3_clear_bindings(m_stmt);
    m_keeper->Keep(m_text, m_stmt);
    m_stmt = nullptr;
}

int Statement::ParameterCount() const {
    return sqlite3_bind_parameter_count(m_stmt);
}

QString Statement::ParameterName(int index) const {
    return QString::fromUtf8(sqlite3_bind_parameter_name(m_stmt, index));
}

void Statement::Bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case QMetaType::Int:
    case QMetaType::Bool:
        rc = sqlite3_bind_int(m_stmt, index, value.toInt());
        break;
    case QMetaType::LongLong:
    case QMetaType::UInt:
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        Fail();
}

void Statement::Bind(const char* name, const QVariant& value) {
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index > 0)
        Bind(index, value);
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::ColumnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

QVariant Statement::Column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return QVariant();
    }
}

int Statement::ColumnIndex(const QString& name) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        if (ColumnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DatabaseError(EngineMessage(QStringLiteral("column '%1' not found").arg(name)));
}

QString Statement::Text(int index) const {
    // Straight from the engine's bytes: a search reads hundreds of texts per run.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(m_stmt, index), 'g', 15);
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                                 sqlite3_column_bytes(m_stmt, index));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                 sqlite3_column_bytes(m_stmt, index));
    }
}

qint32 Statement::Int32(int index) const {
    const QVariant value = Column(index);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        if (number < std::numeric_limits<qint32>::min() ||
            number > std::numeric_limits<qint32>::max())
            return 0;
        return qint32(number);
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!(number > -2147483649.0 && number < 2147483648.0)) // NaN fails too
            return 0;
        return qint32(number);
    }
    default: {
        bool ok = false;
        const qint32 number = value.toString().trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    }
}

void Statement::Fail() const {
    throw DatabaseError(EngineMessage(QString::fromUtf8(sqlite3_errmsg(m_db))));
}

} // namespace lumora
