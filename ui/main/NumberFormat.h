#pragma once

#include <QString>

namespace lumora {

// A whole number with its digits grouped by thousands with the locale's separator
// ("#,##0"); a comma where the locale has none.
QString FormatGrouped(qint64 AValue);

// The text as a decimal 32-bit integer, or ADefault when it is empty or not one.
qint32 StrToIntDef(const QString& AText, qint32 ADefault);

} // namespace lumora
