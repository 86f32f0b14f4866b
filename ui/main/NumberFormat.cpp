#include "ui/main/NumberFormat.h"

#include <QLocale>

namespace lumora {

QString FormatGrouped(qint64 value) {
    QString separator = QLocale().groupSeparator();
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    const bool negative = value < 0;
    QString digits = QString::number(value).remove(u'-');
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, separator);
    return negative ? u'-' + digits : digits;
}

qint32 StrToIntDef(const QString& text, qint32 fallback) {
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace lumora
