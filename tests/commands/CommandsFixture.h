#pragma once

#include "RecordingSideEffects.h"
#include "data/FormulaStore.h"
#include "ui/main/MainWindow.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

struct sqlite3;

namespace lumora {

// A program folder with a small tcm.sqlite, the formula store connected to it, the
// recording side effects and the main window built on top. A second connection lets a
// test change or inspect the file behind the program's back.
class CommandsFixture {
public:
    // setupSql runs after the standard schema and rows; it may add, change or delete rows.
    explicit CommandsFixture(const QString& setupSql = QString());
    ~CommandsFixture();
    CommandsFixture(const CommandsFixture&) = delete;
    CommandsFixture& operator=(const CommandsFixture&) = delete;

    bool Ok() const { return m_ok; }
    QString Dir() const { return m_dir.path(); }

    void Exec(const QString& sql);      // on the side connection; QFAILs are left to callers
    QString Scalar(const QString& sql); // first column of the first row, "" when none
    QStringList Column(const QString& sql);
    QString TodaysLog() const; // the day's failure log, "" when none
    // Shows the window and gives the control the keyboard focus, as a user's key needs.
    bool Focus(QWidget* control);

    RecordingSideEffects Effects;
    std::unique_ptr<FormulaStore> Data;
    std::unique_ptr<MainWindow> Form;

private:
    QTemporaryDir m_dir;
    sqlite3* m_side = nullptr;
    bool m_ok = false;
};

} // namespace lumora
