#include "PdfText.h"

#include <QProcess>
#include <QTemporaryFile>

namespace lumora::test {

QString PdfText(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QString PdfText(const QByteArray& pdf) {
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    return PdfText(file.fileName());
}

int PdfPages(const QString& text) {
    // pdftotext ends every page with a form feed.
    return int(text.count(u'\f'));
}

} // namespace lumora::test
