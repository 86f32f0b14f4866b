#pragma once

#include <QStringList>

namespace lumora {

// The distinct ":name" markers of a statement in the order of their first occurrence,
// without the colon. Markers inside quoted strings, quoted identifiers and comments do not
// count. Names compare case-insensitively.
QStringList ScanParamNames(const QString& sql);

} // namespace lumora
