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
    explicit TParam(QString name) : FName(std::move(name)) {}
    const QString& Name() const { return FName; }
    void SetAsString(const QString& value) { FValue = value; }
    void SetAsInteger(qint32 value) { FValue = value; }
    void SetValue(const QVariant& value) { FValue = value; }
    const QVariant& Value() const { return FValue; } // null until set: binds SQL NULL

private:
    QString FName;
    QVariant FValue;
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
    const QVector<TParam>& Params() const { return FParams; }

    // Runs the statement and reads every row. On failure throws DatabaseError and stays closed.
    void Open();
    bool Active() const { return FActive; }

    bool IsEmpty() const { return FRows.isEmpty(); }
    int RecordCount() const { return int(FRows.size()); }
    void First() { FRow = 0; }
    void Next() {
        if (FRow < FRows.size())
            ++FRow;
    }
    bool Eof() const { return FRow >= FRows.size(); }

    int FieldCount() const { return int(FColumns.size()); }
    QString FieldAsString(const QString& column) const;
    QString FieldAsString(int index) const;
    qint32 FieldAsInteger(const QString& column) const;
    qint32 FieldAsInteger(int index) const;

private:
    int ColumnIndex(const QString& column) const; // throws DatabaseError for an unknown column
    const QVariant& Cell(int index) const;

    Connection& FConnection;
    QString FSQL;
    QVector<TParam> FParams;
    QStringList FColumns;
    QVector<QVector<QVariant>> FRows;
    qsizetype FRow = 0;
    bool FActive = false;
};

} // namespace lumora
