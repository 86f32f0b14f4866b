#include "data/herbs/CombinationSearch.h"
#include "data/herbs/HerbCompletion.h"
#include "data/herbs/HerbVocabulary.h"
#include "data/herbs/Incompatibility.h"
#include "data/herbs/SimilarFormulas.h"
#include "data/uData.h"
#include "ui/combination/HerbFinder.h"
#include "ui/main/RecipeRecord.h"

namespace lumora {

namespace {

// The finder over the program's open database. The vocabulary is read once: the program
// never changes it while it runs.
class DatabaseHerbFinder final : public HerbFinder {
public:
    bool HasVocabulary() override { return !Vocabulary().IsEmpty(); }
    QStringList CompleteHerb(const QString& typed, int limit) override {
        return lumora::CompleteHerb(dmData->Database(), typed, limit);
    }
    CombinationResult FindByCombination(const CombinationQuery& query, int limit) override {
        return lumora::FindByCombination(dmData->Database(), query, limit);
    }
    std::vector<SimilarFormula> FindSimilar(qint32 id, int limit) override {
        return lumora::FindSimilar(dmData->Database(), id, limit);
    }
    std::optional<ComparedFormula> Sheet(qint32 id) override {
        dmData->GetRecipe(id, dmData->QueryRecipe());
        const std::optional<RecipeRecord> recipe = ReadRecipe(dmData->QueryRecipe());
        if (!recipe)
            return std::nullopt;
        dmData->GetDetails(id, dmData->QueryDetail());
        const QVector<HerbRecord> herbs = ReadHerbs(dmData->QueryDetail());
        ComparedFormula sheet{recipe->Id, recipe->Name, recipe->Source, {}};
        sheet.Herbs.assign(herbs.begin(), herbs.end());
        return sheet;
    }
    QString Canonical(const QString& asWritten) override {
        return Vocabulary().Canonical(asWritten);
    }
    std::vector<IncompatibilityFlag> Incompatibilities(const QStringList& herbs) override {
        return FindIncompatibilities(Vocabulary(), herbs);
    }

private:
    const HerbVocabulary& Vocabulary() {
        if (!m_vocabulary)
            m_vocabulary = HerbVocabulary::Load(dmData->Database());
        return *m_vocabulary;
    }

    std::optional<HerbVocabulary> m_vocabulary;
};

} // namespace

std::unique_ptr<HerbFinder> CreateDatabaseHerbFinder() {
    return std::make_unique<DatabaseHerbFinder>();
}

} // namespace lumora
