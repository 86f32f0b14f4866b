#pragma once

#include "ui/combination/HerbFinder.h"

#include <QHash>
#include <map>

namespace lumora::test {

// A herb finder over fixed tables: formulas by id, a small vocabulary, canned answers for the
// searches, and two classical rules (甘草 with 甘遂 is 十八反, 附子 is forbidden in pregnancy).
class FakeHerbFinder final : public HerbFinder {
public:
    bool Vocabulary = true;
    QHash<QString, QString> CanonicalNames; // as written -> vocabulary name
    QStringList Completions;                // answered for any typed text
    CombinationResult Combination;
    std::vector<SimilarFormula> Similar;
    std::map<qint32, ComparedFormula> Sheets;
    // What the dialogs asked.
    std::vector<CombinationQuery> Queries;
    QStringList Typed;

    bool HasVocabulary() override { return Vocabulary; }
    QStringList CompleteHerb(const QString& typed, int limit) override {
        Typed << typed;
        return Completions.mid(0, limit);
    }
    CombinationResult FindByCombination(const CombinationQuery& query, int limit) override {
        Queries.push_back(query);
        CombinationResult result = Combination;
        if (int(result.hits.size()) > limit)
            result.hits.resize(std::size_t(limit));
        return result;
    }
    std::vector<SimilarFormula> FindSimilar(qint32, int limit) override {
        auto result = Similar;
        if (int(result.size()) > limit)
            result.resize(std::size_t(limit));
        return result;
    }
    std::optional<ComparedFormula> Sheet(qint32 id) override {
        const auto it = Sheets.find(id);
        if (it == Sheets.end())
            return std::nullopt;
        return it->second;
    }
    QString Canonical(const QString& asWritten) override {
        return CanonicalNames.value(asWritten, asWritten);
    }
    std::vector<IncompatibilityFlag> Incompatibilities(const QStringList& herbs) override {
        QStringList canonical;
        for (const QString& herb : herbs)
            canonical << Canonical(herb);
        std::vector<IncompatibilityFlag> flags;
        if (canonical.contains(QStringLiteral("甘草")) &&
            canonical.contains(QStringLiteral("甘遂")))
            flags.push_back(
                {QStringLiteral("甘草"), QStringLiteral("甘遂"), QStringLiteral("十八反")});
        if (canonical.contains(QStringLiteral("附子")))
            flags.push_back({QStringLiteral("附子"), QString(), QStringLiteral("妊娠禁忌")});
        return flags;
    }
};

inline ComparedFormula MakeSheet(qint32 id, const QString& name, const QString& source,
                                 const std::vector<HerbRow>& herbs) {
    return {id, name, source, herbs};
}

} // namespace lumora::test
