#include "ui/donate/PngResource.h"

#include "data/Failure.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace lumora {

namespace {
const QString compiledInRoot = QStringLiteral(":/lumora/qr");
QString currentRoot;
} // namespace

QString PngResourceRoot() {
    return currentRoot.isEmpty() ? compiledInRoot : currentRoot;
}

void SetPngResourceRoot(const QString& folder) {
    currentRoot = folder;
}

QImage LoadPngResource(const QString& AName) {
    // A name is one resource, never a path: nothing outside the resource folder is read.
    if (AName.isEmpty() || AName.contains(QLatin1Char('/')) || AName.contains(QLatin1Char('\\')) ||
        AName.startsWith(QLatin1Char('.')))
        throw Failure(QStringLiteral("资源名无效：%1").arg(AName));

    QFile file(PngResourceRoot() + QLatin1Char('/') + AName);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("找不到资源 %1").arg(AName));
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is named, so a picture of another kind is refused rather than guessed at.
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw Failure(QStringLiteral("资源 %1 不是有效的 PNG 图片").arg(AName));
    return image;
}

} // namespace lumora
