// The herb-list item text: split at "|" with the quoted-field rule, on any text.
#include "ui/main/HerbText.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace lumora;

namespace {

// A field the join can carry unchanged: no bar, and no leading quote that would make the
// split read it as a quoted field.
bool Plain(const QString& field) {
    return !field.contains(QLatin1Char('|')) && !field.startsWith(QLatin1Char('"'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = size % 2 == 0
                             ? QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2))
                             : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::array<QString, 3> fields = SplitHerbItem(text);
    qsizetype total = 0;
    for (const QString& field : fields)
        total += field.size();
    // Quotes only ever shrink a field; nothing is invented.
    if (total > text.size())
        std::abort();

    // Three plain fields cut from the text come back exactly from their joined item.
    const qsizetype third = text.size() / 3;
    const QString herb = text.left(third);
    const QString dose = text.mid(third, third);
    const QString remark = text.mid(2 * third);
    if (Plain(herb) && Plain(dose) && Plain(remark)) {
        const std::array<QString, 3> back = SplitHerbItem(JoinHerbItem(herb, dose, remark));
        if (back[0] != herb || back[1] != dose || back[2] != remark)
            std::abort();
    }
    return 0;
}
