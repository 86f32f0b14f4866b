#include "ui/print/ReadFormula.h"

#include "data/uData.h"

namespace lumora {

std::optional<FormulaSheet> ReadFormulaSheet(TdmData& data, qint32 id) {
    data.GetRecipe(id, data.QueryRecipe());
    std::optional<RecipeRecord> recipe = ReadRecipe(data.QueryRecipe());
    if (!recipe)
        return std::nullopt;
    data.GetDetails(id, data.QueryDetail());
    return FormulaSheet{std::move(*recipe), ReadHerbs(data.QueryDetail())};
}

} // namespace lumora
