#include "ui/main/RecipeRecord.h"

#include "data/Query.h"

namespace lumora {

std::optional<RecipeRecord> ReadRecipe(const TQuery& query) {
    if (query.IsEmpty() || query.Eof())
        return std::nullopt;
    RecipeRecord recipe;
    recipe.Id = query.FieldAsInteger(QStringLiteral("id"));
    recipe.Name = query.FieldAsString(QStringLiteral("name"));
    recipe.Source = query.FieldAsString(QStringLiteral("source"));
    recipe.Ingredients = query.FieldAsString(QStringLiteral("ingredients"));
    recipe.Preparation = query.FieldAsString(QStringLiteral("preparation"));
    recipe.Effect = query.FieldAsString(QStringLiteral("effect"));
    recipe.Usage = query.FieldAsString(QStringLiteral("usage"));
    recipe.Caution = query.FieldAsString(QStringLiteral("caution"));
    return recipe;
}

QVector<HerbRecord> ReadHerbs(TQuery& query) {
    QVector<HerbRecord> herbs;
    herbs.reserve(query.RecordCount());
    for (query.First(); !query.Eof(); query.Next()) {
        herbs.push_back({query.FieldAsString(QStringLiteral("herb")),
                         query.FieldAsString(QStringLiteral("dose")),
                         query.FieldAsString(QStringLiteral("remark"))});
    }
    return herbs;
}

} // namespace lumora
