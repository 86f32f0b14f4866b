#include "ui/export/SafeFileWrite.h"

#include "data/Failure.h"

#include <QDir>
#include <QSaveFile>

namespace lumora {

void WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // Writing straight to the file is QSaveFile's fallback when the folder forbids a
    // temporary file; that could leave a half-written file, so it stays off.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(QStringLiteral("无法创建文件 %1：%2").arg(shown, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Failure(QStringLiteral("无法写入文件 %1：%2").arg(shown, reason));
    }
    if (!file.commit())
        throw Failure(QStringLiteral("无法保存文件 %1：%2").arg(shown, file.errorString()));
}

} // namespace lumora
