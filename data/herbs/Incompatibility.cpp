#include "data/herbs/Incompatibility.h"

#include <algorithm>

namespace lumora {

namespace {

// The herbs as written that the list's herb stands for: itself, its aliases and forms, and
// the herbs a classical name covers (the 芍药 of 十八反 is 白芍 and 赤芍 alike).
QStringList Matching(const HerbVocabulary& vocabulary, const QString& listed,
                     const QStringList& herbs, const QStringList& canonical) {
    const QStringList related = vocabulary.Related(listed);
    QStringList found;
    for (qsizetype i = 0; i < herbs.size(); ++i)
        if (related.contains(canonical[i]) && !found.contains(herbs[i]))
            found.append(herbs[i]);
    return found;
}

} // namespace

std::vector<IncompatibilityFlag> FindIncompatibilities(const HerbVocabulary& vocabulary,
                                                       const QStringList& herbsAsWritten) {
    QStringList herbs;
    for (const QString& herb : herbsAsWritten)
        if (!herb.trimmed().isEmpty() && !herbs.contains(herb.trimmed()))
            herbs.append(herb.trimmed());
    QStringList canonical;
    for (const QString& herb : herbs)
        canonical.append(vocabulary.Canonical(herb));

    std::vector<IncompatibilityFlag> flags;
    const auto add = [&flags](const IncompatibilityFlag& flag) {
        if (std::find(flags.begin(), flags.end(), flag) == flags.end())
            flags.push_back(flag);
    };
    for (const IncompatibleHerbs& entry : vocabulary.Incompatibilities()) {
        const QStringList first = Matching(vocabulary, entry.HerbA, herbs, canonical);
        if (entry.HerbB.isEmpty()) {
            for (const QString& a : first)
                add({a, QString(), entry.Kind});
            continue;
        }
        const QStringList second = Matching(vocabulary, entry.HerbB, herbs, canonical);
        for (const QString& a : first)
            for (const QString& b : second)
                if (a != b)
                    add({a, b, entry.Kind});
    }
    return flags;
}

} // namespace lumora
