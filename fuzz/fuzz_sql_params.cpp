// Statement text of any shape: quotes left open, nested comments, names in odd scripts.
#include "data/SqlParams.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace lumora;

namespace {

void Check(const QString& sql) {
    const QStringList names = ScanParamNames(sql);
    QSet<QString> seen;
    for (const QString& name : names) {
        // Every name is a real marker of the text, reported once whatever its case.
        if (name.isEmpty() || !sql.contains(QLatin1Char(':') + name, Qt::CaseInsensitive))
            std::abort();
        const QString key = name.toLower();
        if (seen.contains(key))
            std::abort();
        seen.insert(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    Check(QString::fromUtf8(bytes, qsizetype(size)));
    // The same bytes as UTF-16, which reaches lone surrogates that valid UTF-8 cannot.
    Check(QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2)));
    return 0;
}
