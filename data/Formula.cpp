#include "data/Formula.h"

#include <QStringList>

namespace lumora {

QString AccessibleName(const HerbRow& row) {
    QStringList parts;
    if (!row.Herb.isEmpty())
        parts << row.Herb;
    if (!row.Dose.isEmpty())
        parts << row.Dose;
    if (!row.Remark.isEmpty())
        parts << QStringLiteral("备注：") + row.Remark;
    return parts.join(u' ');
}

} // namespace lumora
