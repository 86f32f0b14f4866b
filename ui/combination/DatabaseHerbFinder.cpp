#include "data/FormulaStore.h"
#include "data/herbs/CombinationSearch.h"
#include "data/herbs/HerbCompletion.h"
#include "data/herbs/HerbVocabulary.h"
#include "data/herbs/Incompatibility.h"
#include "data/herbs/SimilarFormulas.h"
#include "ui/combination/HerbFinder.h"

namespace lumora {

namespace {

// The finder over the program's open database. The vocabulary is read once: the program
// never changes it while it runs.
class DatabaseHerbFinder final : public HerbFinder {
public:
    explicit DatabaseHerbFinder(FormulaStore& store) : m_store(store) {}
    bool HasVocabulary() override { return !Vocabulary().IsEmpty(); }
    QStringList CompleteHerb(const QString& typed, int limit) override {
        return lumora::CompleteHerb(m_store.connection(), typed, limit);
    }
    CombinationResult FindByCombination(const CombinationQuery& query, int limit) override {
        return lumora::FindByCombination(m_store.connection(), query, limit);
    }
    std::vector<SimilarFormula> FindSimilar(qint32 id, int limit) override {
        return lumora::FindSimilar(m_store.connection(), id, limit);
    }
    std::optional<ComparedFormula> Sheet(qint32 id) override {
        const std::optional<Formula> recipe = m_store.Recipe(id);
        if (!recipe)
            return std::nullopt;
        return ComparedFormula{recipe->Id, recipe->Name, recipe->Source, m_store.Herbs(id)};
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
            m_vocabulary = HerbVocabulary::Load(m_store.connection());
        return *m_vocabulary;
    }

    FormulaStore& m_store;
    std::optional<HerbVocabulary> m_vocabulary;
};

} // namespace

std::unique_ptr<HerbFinder> CreateDatabaseHerbFinder(FormulaStore& store) {
    return std::make_unique<DatabaseHerbFinder>(store);
}

} // namespace lumora
