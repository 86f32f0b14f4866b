#pragma once

#include "ui/main/RecipeRecord.h"

#include <QVector>
#include <optional>

namespace lumora {

class TdmData;

// A formula with its herb rows, read afresh from the database for a page.
struct FormulaSheet {
    RecipeRecord Recipe;
    QVector<HerbRecord> Herbs;
};

// Nothing when no formula has the id. Throws Failure when the database cannot be read.
std::optional<FormulaSheet> ReadFormulaSheet(TdmData& data, qint32 id);

} // namespace lumora
