#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace lumora {

class Connection;

// A pair of herbs the classical verses say must not stand together, or (HerbB empty) a herb
// forbidden or to be used with care in pregnancy. Kind is "十八反", "十九畏", "妊娠禁忌" or
// "妊娠慎用"; the herbs are canonical names.
struct IncompatibleHerbs {
    QString Kind;
    QString HerbA;
    QString HerbB;
};

// The herb vocabulary a database file carries (formulas/vocabulary/herbs.json, written in by
// lumora-db): one canonical name per herb, with its aliases, classical names and processed
// forms, the classical names that stand for several of today's herbs, and the classical lists
// of incompatible herbs. Empty for a file built without it.
class HerbVocabulary {
public:
    // Reads the vocabulary tables; an empty vocabulary when the file has none. Throws
    // DatabaseError when the file cannot be read.
    static HerbVocabulary Load(Connection& connection);

    bool IsEmpty() const { return m_canonical.isEmpty(); }

    // The canonical name of a herb as written in a formula, an alias or a processed form
    // (炙甘草 → 甘草); the text itself, trimmed, when the vocabulary does not know it.
    QString Canonical(const QString& asWritten) const;
    bool Knows(const QString& asWritten) const;

    // The canonical names a query for this herb finds: the herb itself, the herbs a classical
    // name stands for (芍药 → 白芍, 赤芍) and the classical names that stand for it
    // (白芍 → 芍药). A herb the vocabulary does not know finds itself only.
    QStringList Related(const QString& canonical) const;

    // Every canonical name, in the vocabulary's order.
    const QStringList& Names() const { return m_names; }

    const std::vector<IncompatibleHerbs>& Incompatibilities() const { return m_incompatible; }

    // Builds a vocabulary in memory (for callers that hold one already, and for tests):
    // written name → canonical name, classical name → the herbs it stands for.
    void AddName(const QString& written, const QString& canonical);
    void AddCover(const QString& broad, const QString& narrow);
    void AddIncompatibility(const IncompatibleHerbs& pair);

private:
    QHash<QString, QString> m_canonical;
    QHash<QString, QStringList> m_covers;    // classical name → the herbs it stands for
    QHash<QString, QStringList> m_coveredBy; // herb → the classical names standing for it
    QStringList m_names;
    std::vector<IncompatibleHerbs> m_incompatible;
};

} // namespace lumora
