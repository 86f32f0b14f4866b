#include "ui/main/NumberFormat.h"

#include <QLocale>

namespace lumora {

QString FormatGrouped(qint64 AValue) {
    QString separator = QLocale().groupSeparator();
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    const bool negative = AValue < 0;
    QString digits = QString::number(AValue).remove(u'-');
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, separator);
    return negative ? u'-' + digits : digits;
}

qint32 StrToIntDef(const QString& AText, qint32 ADefault) {
    bool ok = false;
    const qint32 value = AText.toInt(&ok, 10);
    return ok ? value : ADefault;
}

} // namespace lumora
