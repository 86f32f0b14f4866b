#include "ui/print/ReadFormula.h"

#include "data/FormulaStore.h"

namespace lumora {

std::optional<FormulaSheet> ReadFormulaSheet(FormulaStore& store, qint32 id) {
    std::optional<Formula> recipe = store.Recipe(id);
    if (!recipe)
        return std::nullopt;
    return FormulaSheet{std::move(*recipe), store.Herbs(id)};
}

} // namespace lumora
