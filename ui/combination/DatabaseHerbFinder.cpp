#include "data/uData.h"
#include "ui/combination/HerbFinder.h"
#include "ui/main/RecipeRecord.h"

namespace lumora {

namespace {

// The finder over the program's open database.
class DatabaseHerbFinder final : public HerbFinder {
public:
    bool HasVocabulary() override { return false; }
    QStringList CompleteHerb(const QString&, int) override { return {}; }
    CombinationResult FindByCombination(const CombinationQuery&, int) override { return {}; }
    std::vector<SimilarFormula> FindSimilar(qint32, int) override { return {}; }
    std::optional<FormulaSheet> Sheet(qint32 id) override {
        dmData->GetRecipe(id, dmData->QueryRecipe());
        const std::optional<RecipeRecord> recipe = ReadRecipe(dmData->QueryRecipe());
        if (!recipe)
            return std::nullopt;
        dmData->GetDetails(id, dmData->QueryDetail());
        const QVector<HerbRecord> herbs = ReadHerbs(dmData->QueryDetail());
        FormulaSheet sheet{recipe->Id, recipe->Name, recipe->Source, {}};
        sheet.Herbs.assign(herbs.begin(), herbs.end());
        return sheet;
    }
    QString Canonical(const QString& asWritten) override { return asWritten; }
    std::vector<IncompatibilityFlag> Incompatibilities(const QStringList&) override { return {}; }
};

} // namespace

std::unique_ptr<HerbFinder> CreateDatabaseHerbFinder() {
    return std::make_unique<DatabaseHerbFinder>();
}

} // namespace lumora
