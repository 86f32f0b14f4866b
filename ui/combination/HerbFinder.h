#pragma once

#include "data/Formula.h"
#include "data/herbs/CombinationSearch.h"
#include "data/herbs/Incompatibility.h"
#include "data/herbs/SimilarFormulas.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace lumora {

class FormulaStore;

// One formula as the comparison shows it: name and source above its column, its herb rows.
struct ComparedFormula {
    qint32 Id = 0;
    QString Name;
    QString Source;
    std::vector<HerbRow> Herbs;
};

// What the combination and similarity dialogs ask of the database. The window hands them
// the engine's answers through this; tests hand them a fixed table.
class HerbFinder {
public:
    virtual ~HerbFinder() = default;

    // False on a file without the herb vocabulary: herb names then match as written.
    virtual bool HasVocabulary() = 0;
    // Canonical herb names completing a typed prefix of a name or alias, or pinyin initials.
    virtual QStringList CompleteHerb(const QString& typed, int limit) = 0;
    virtual CombinationResult FindByCombination(const CombinationQuery& query, int limit) = 0;
    virtual std::vector<SimilarFormula> FindSimilar(qint32 id, int limit) = 0;
    // The formula with its herb rows; nothing when it does not exist.
    virtual std::optional<ComparedFormula> Sheet(qint32 id) = 0;
    // A herb as written mapped to its vocabulary entry (itself when unknown).
    virtual QString Canonical(const QString& asWritten) = 0;
    // Classical incompatibilities among herbs standing together in one formula.
    virtual std::vector<IncompatibilityFlag> Incompatibilities(const QStringList& herbs) = 0;
};

// The finder over the program's open database.
std::unique_ptr<HerbFinder> CreateDatabaseHerbFinder(FormulaStore& store);

} // namespace lumora
