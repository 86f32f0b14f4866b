#pragma once

#include "FixtureSchema.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace lumora::test {

// A program folder of its own with a tcm.sqlite made from SQL. The statements run on a
// connection of the test's own, outside the code under test.
class FixtureDir {
public:
    FixtureDir();
    bool IsValid() const { return m_dir.isValid(); }
    QString Path() const { return m_dir.path(); }
    QString DatabasePath() const { return m_dir.filePath(QStringLiteral("tcm.sqlite")); }
    QString LogsPath() const { return m_dir.filePath(QStringLiteral("logs")); }

    // Creates (or extends) tcm.sqlite with the given statements; empty string on success,
    // else SQLite's message.
    QString Exec(const QString& sql) const;
    // The first column of every row of a query, as text.
    QStringList Column(const QString& sql) const;

private:
    QTemporaryDir m_dir;
};

} // namespace lumora::test
