// Statement text of any shape: quotes left open, nested comments, names in odd scripts.
#include "data/SqlParams.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace lumora;

namespace {

void Check(const QString& sql) {
    const QStringList names = ScanParamNames(sql);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Every name is a real marker of the text, reported once whatever its case. The
        // comparison is the one parameter look-up uses; lower-casing would merge distinct
        // lone surrogates.
        const QString& name = names.at(i);
        if (name.isEmpty() || !sql.contains(QLatin1Char(':') + name, Qt::CaseInsensitive))
            std::abort();
        for (qsizetype j = 0; j < i; ++j)
            if (names.at(j).compare(name, Qt::CaseInsensitive) == 0)
                std::abort();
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
