#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

struct sqlite3;

namespace lumora {

class Connection;

// One named parameter of a statement. A name that occurs several times in the text is
// one parameter, bound to every occurrence.
class TParam {
public:
    explicit TParam(QString name) : m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }
    void SetAsString(const QString& value) { m_value = value; }
    void SetAsInteger(qint32 value) { m_value = value; }
    void SetValue(const QVariant& value) { m_value = value; }
    const QVariant& Value() const { return m_value; } // null until set: binds SQL NULL

private:
    QString m_name;
    QVariant m_value;
};

// A statement with named parameters (":name") whose complete result is read into memory
// when it is opened. NULL reads as "" or 0. Every value reaches SQLite as a bound parameter.
class TQuery {
public:
    explicit TQuery(Connection& connection);
    ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    // Statement text; every change re-derives the parameter list.
    void Close();
    void ClearSQL();
    void SetSQL(const QString& text);
    void AddSQL(const QString& line); // appends one line
    const QString& SQL() const { return FSQL; }

    TParam* FindParam(const QString& name);   // nullptr when the text has no such marker
    TParam& ParamByName(const QString& name); // throws DatabaseError when absent
    const QVector<TParam>& Params() const { return m_params; }

    // Runs the statement and reads every row. On failure throws DatabaseError and stays closed.
    void Open();
    bool Active() const { return m_active; }

    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecordCount() const { return int(m_rows.size()); }
    void First() { m_row = 0; }
    void Next() {
        if (m_row < m_rows.size())
            ++m_row;
    }
    bool Eof() const { return m_row >= m_rows.size(); }

    int FieldCount() const { return int(m_columns.size()); }
    QString FieldAsString(const QString& column) const;
    QString FieldAsString(int index) const;
    qint32 FieldAsInteger(const QString& column) const;
    qint32 FieldAsInteger(int index) const;

private:
    int ColumnIndex(const QString& column) const; // throws DatabaseError for an unknown column
    const QVariant& Cell(int index) const;

    Connection& m_connection;
    QString FSQL;
    QVector<TParam> m_params;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_row = 0;
    bool m_active = false;
};

} // namespace lumora
