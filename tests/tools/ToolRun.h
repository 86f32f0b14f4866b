#pragma once

// Runs the built lumora-db (LUMORA_DB_TOOL, defined by the test's target) and keeps what it
// said: the command-line tests compare exit codes and both streams.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumora::test {

struct ToolRun {
    int Code = -1;
    QString Out;
    QString Err;
};

inline ToolRun RunLumoraDb(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(LUMORA_DB_TOOL), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace lumora::test
