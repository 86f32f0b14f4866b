#include "data/Query.h"

#include "data/Connection.h"
#include "data/Failure.h"
#include "data/SqlParams.h"
#include "data/Statement.h"

#include <limits>

namespace lumora {

namespace {

const QVariant& NullValue() {
    static const QVariant null;
    return null;
}

} // namespace

TQuery::TQuery(Connection& connection) : m_connection(connection) {
}

TQuery::~TQuery() = default;

void TQuery::Close() {
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_row = 0;
}

void TQuery::ClearSQL() {
    SetSQL(QString());
}

void TQuery::SetSQL(const QString& text) {
    Close();
    FSQL = text;
    // Values set before the text changed stay with the names that remain, so a statement
    // can be built line by line around parameters already given.
    QVector<TParam> params;
    for (const QString& name : ScanParamNames(FSQL)) {
        TParam param(name);
        if (const TParam* old = FindParam(name))
            param.SetValue(old->Value());
        params.append(param);
    }
    m_params = std::move(params);
}

void TQuery::AddSQL(const QString& line) {
    SetSQL(FSQL.isEmpty() ? line : FSQL + QLatin1Char('\n') + line);
}

TParam* TQuery::FindParam(const QString& name) {
    for (TParam& param : m_params) {
        if (param.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

TParam& TQuery::ParamByName(const QString& name) {
    if (TParam* param = FindParam(name))
        return *param;
    throw DatabaseError(EngineMessage(QStringLiteral("parameter '%1' not found").arg(name)));
}

void TQuery::Open() {
    Close();
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    {
        Statement statement(m_connection, FSQL);
        // SQLite numbers every occurrence of one name as one parameter, so binding each
        // number it reports reaches every occurrence.
        for (int i = 1; i <= statement.ParameterCount(); ++i) {
            const QString marker = statement.ParameterName(i);
            const TParam* param = marker.size() > 1 ? FindParam(marker.mid(1)) : nullptr;
            statement.Bind(i, param ? param->Value() : QVariant());
        }
        const int count = statement.ColumnCount();
        for (int c = 0; c < count; ++c)
            columns.append(statement.ColumnName(c));
        while (statement.Step()) {
            QVector<QVariant> row;
            row.reserve(count);
            for (int c = 0; c < count; ++c)
                row.append(statement.Column(c));
            rows.append(std::move(row));
        }
        statement.Keep();
    }
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_row = 0;
    m_active = true;
}

int TQuery::ColumnIndex(const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DatabaseError(EngineMessage(QStringLiteral("column '%1' not found").arg(column)));
}

const QVariant& TQuery::Cell(int index) const {
    if (index < 0 || index >= m_columns.size())
        throw DatabaseError(EngineMessage(QStringLiteral("column %1 out of range").arg(index)));
    // Past the last row every column reads as NULL, as an empty result does.
    if (m_row >= m_rows.size())
        return NullValue();
    return m_rows.at(m_row).at(index);
}

QString TQuery::FieldAsString(const QString& column) const {
    return FieldAsString(ColumnIndex(column));
}

QString TQuery::FieldAsString(int index) const {
    const QVariant& value = Cell(index);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

qint32 TQuery::FieldAsInteger(const QString& column) const {
    return FieldAsInteger(ColumnIndex(column));
}

qint32 TQuery::FieldAsInteger(int index) const {
    const QVariant& value = Cell(index);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::LongLong: {
        // Cut to 32 bits, 2^32 + 1 would pass for 1 and show another formula in its place.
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

} // namespace lumora
