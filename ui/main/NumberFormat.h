#pragma once

#include <QString>

namespace lumora {

// A whole number with its digits grouped by thousands with the locale's separator
// ("#,##0"); a comma where the locale has none.
QString FormatGrouped(qint64 value);

// The text as a decimal 32-bit integer, or fallback when it is empty or not one.
qint32 StrToIntDef(const QString& text, qint32 fallback);

} // namespace lumora
