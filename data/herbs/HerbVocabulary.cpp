#include "data/herbs/HerbVocabulary.h"

#include "data/Connection.h"
#include "data/Statement.h"

namespace lumora {

HerbVocabulary HerbVocabulary::Load(Connection& connection) {
    HerbVocabulary vocabulary;
    if (!connection.HasTable(QStringLiteral("herb")) ||
        !connection.HasTable(QStringLiteral("herb_name")))
        return vocabulary;
    {
        Statement names(connection.Handle(),
                        QStringLiteral("select n.name, h.name from herb_name n join herb h on "
                                       "h.id = n.herb_id order by h.id, n.name"));
        while (names.Step())
            vocabulary.AddName(names.Column(0).toString(), names.Column(1).toString());
    }
    if (connection.HasTable(QStringLiteral("herb_cover"))) {
        Statement covers(connection.Handle(),
                         QStringLiteral("select b.name, n.name from herb_cover c join herb b on "
                                        "b.id = c.broad_id join herb n on n.id = c.narrow_id "
                                        "order by c.rowid"));
        while (covers.Step())
            vocabulary.AddCover(covers.Column(0).toString(), covers.Column(1).toString());
    }
    if (connection.HasTable(QStringLiteral("herb_incompatibility"))) {
        Statement pairs(connection.Handle(),
                        QStringLiteral("select kind, herb_a, herb_b from herb_incompatibility "
                                       "order by rowid"));
        while (pairs.Step())
            vocabulary.AddIncompatibility({pairs.Column(0).toString(), pairs.Column(1).toString(),
                                           pairs.Column(2).toString()});
    }
    return vocabulary;
}

QString HerbVocabulary::Canonical(const QString& asWritten) const {
    const QString name = asWritten.trimmed();
    return m_canonical.value(name, name);
}

bool HerbVocabulary::Knows(const QString& asWritten) const {
    return m_canonical.contains(asWritten.trimmed());
}

QStringList HerbVocabulary::Related(const QString& canonical) const {
    QStringList related{canonical};
    for (const QString& narrow : m_covers.value(canonical))
        if (!related.contains(narrow))
            related.append(narrow);
    for (const QString& broad : m_coveredBy.value(canonical))
        if (!related.contains(broad))
            related.append(broad);
    return related;
}

void HerbVocabulary::AddName(const QString& written, const QString& canonical) {
    if (!m_canonical.contains(canonical)) {
        m_canonical.insert(canonical, canonical);
        m_names.append(canonical);
    }
    m_canonical.insert(written, canonical);
}

void HerbVocabulary::AddCover(const QString& broad, const QString& narrow) {
    m_covers[broad].append(narrow);
    m_coveredBy[narrow].append(broad);
}

void HerbVocabulary::AddIncompatibility(const IncompatibleHerbs& pair) {
    m_incompatible.push_back(pair);
}

} // namespace lumora
