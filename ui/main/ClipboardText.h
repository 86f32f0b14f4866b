#pragma once

#include "data/Formula.h"

#include <QString>
#include <vector>

namespace lumora {

// The full text of one formula as "复制全文" puts it on the clipboard: labelled lines,
// each ending in CR LF, then one line per herb row.
QString FormulaClipboardText(const Formula& recipe, const std::vector<HerbRow>& herbs);

} // namespace lumora
