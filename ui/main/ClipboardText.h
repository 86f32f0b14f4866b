#pragma once

#include "ui/main/RecipeRecord.h"

#include <QString>
#include <QVector>

namespace lumora {

// The full text of one formula as "复制全文" puts it on the clipboard: labelled lines,
// each ending in CR LF, then one line per herb row.
QString FormulaClipboardText(const RecipeRecord& recipe, const QVector<HerbRecord>& herbs);

} // namespace lumora
