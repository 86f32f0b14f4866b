// A day's failure log that already holds arbitrary bytes (any byte-order mark, malformed
// UTF-8 and UTF-16, NUL bytes) gets one more line appended, as the program does it.
#include "data/FailureLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lumora;

namespace {

std::unique_ptr<QTemporaryDir> gDir;

const QDateTime FixedTime(QDate(2024, 1, 31), QTime(9, 5, 3));
const QString Message = QStringLiteral("查询失败：no such table: recipe");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A RAM-backed folder keeps the write-and-rename cycle fast where there is one.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    gDir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/lumora-fuzz-log-XXXXXX"));
    return gDir->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray old(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString logs = gDir->filePath(QStringLiteral("logs"));
    const QString path = logs + QStringLiteral("/log_20240131.txt");
    QDir().mkpath(logs);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(old) != old.size())
            std::abort();
    }

    AppendFailureLog(logs, Message, [] { return FixedTime; });
    const QByteArray now = ReadAll(path);

    const LogContent before = DecodeLog(old);
    const LogContent after = DecodeLog(now);
    if (before.Decoded) {
        // Every old line survives, in its encoding, and the new one follows as the last.
        if (!after.Decoded)
            std::abort();
        if (before.Encoding != LogEncoding::System && after.Encoding != before.Encoding)
            std::abort();
        QStringList expected = before.Lines;
        expected.append(QStringLiteral("09:05:03  ") + Message);
        if (after.Lines != expected)
            std::abort();
    } else {
        // Bytes that do not decode are kept exactly; the line is only added after them.
        if (!now.startsWith(old) || now.size() <= old.size())
            std::abort();
    }

    // The in-memory codec on its own: what decodes is written back to the same lines.
    if (before.Decoded) {
        const LogContent again = DecodeLog(EncodeLog(before.Encoding, before.Lines));
        if (!again.Decoded || again.Lines != before.Lines)
            std::abort();
    }
    QFile::remove(path);
    return 0;
}
