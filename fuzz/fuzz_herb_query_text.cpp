// Herb lists and ranges of the number of herbs as typed into the combination search.
#include "data/herbs/HerbQueryText.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace lumora;

namespace {

bool IsSeparator(QChar c) {
    return c.isSpace() || c == u',' || c == u'，' || c == u'、' || c == u';' || c == u'；';
}

void CheckList(const QString& text) {
    const QStringList herbs = SplitHerbList(text);
    for (qsizetype i = 0; i < herbs.size(); ++i) {
        const QString& herb = herbs.at(i);
        // Each herb is a non-empty piece of the text without a separator, given once.
        if (herb.isEmpty() || !text.contains(herb))
            std::abort();
        for (const QChar c : herb)
            if (IsSeparator(c))
                std::abort();
        if (herbs.indexOf(herb) != i)
            std::abort();
    }
}

void CheckRange(const QString& text) {
    const std::optional<HerbCountRange> range = ParseHerbCountRange(text);
    if (!range)
        return;
    if (range->min < 0 || range->min > 999 || range->max < 0 || range->max > 999 ||
        (range->min == 0 && range->max == 0) || (range->max != 0 && range->min > range->max))
        std::abort();
    // What was understood reads back the same when written the plain way.
    const QString plain = (range->min ? QString::number(range->min) : QString()) +
                          QStringLiteral("..") +
                          (range->max ? QString::number(range->max) : QString());
    const std::optional<HerbCountRange> again = ParseHerbCountRange(plain);
    if (!again || again->min != range->min || again->max != range->max)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckList(text);
    CheckRange(text);
    return 0;
}
