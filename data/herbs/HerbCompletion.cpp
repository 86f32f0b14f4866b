#include "data/herbs/HerbCompletion.h"

#include "data/Connection.h"
#include "data/Statement.h"

#include <algorithm>
#include <vector>

namespace lumora {

namespace {

struct Match {
    int Rank; // 0: the whole name typed, 1: a canonical name begins so, 2: another name does
    qint64 Uses;
    QString Canonical;
};

bool IsLatin(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

} // namespace

QStringList CompleteHerb(Connection& connection, const QString& typed, int limit) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || limit <= 0)
        return {};
    {
        Statement has(connection.Handle(),
                      QStringLiteral("select count(1) from sqlite_master where type = 'table' "
                                     "and name in ('herb', 'herb_name')"));
        if (!has.Step() || has.Column(0).toLongLong() != 2)
            return {};
    }
    // Letters are pinyin: initials (gz) or the start of the spelling (guiz); anything else is
    // the start of a name as written.
    const bool latin = IsLatin(text);
    const QString upper = text.toUpper();
    const QString lower = text.toLower();
    Statement names(connection.Handle(),
                    QStringLiteral("select n.name, n.kind, n.initials, n.pinyin, h.name, h.uses "
                                   "from herb_name n join herb h on h.id = n.herb_id"));
    std::vector<Match> matches;
    while (names.Step()) {
        const QString name = names.Column(0).toString();
        const bool canonical = names.Column(1).toString() == QStringLiteral("name");
        bool found = false;
        int rank = canonical ? 1 : 2;
        if (latin) {
            found = names.Column(2).toString().startsWith(upper) ||
                    names.Column(3).toString().startsWith(lower);
            if (names.Column(2).toString() == upper || names.Column(3).toString() == lower)
                rank = 0;
        } else {
            found = name.startsWith(text);
            if (name == text)
                rank = 0;
        }
        if (found)
            matches.push_back({rank, names.Column(5).toLongLong(), names.Column(4).toString()});
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        if (a.Rank != b.Rank)
            return a.Rank < b.Rank;
        if (a.Uses != b.Uses)
            return a.Uses > b.Uses;
        return a.Canonical < b.Canonical;
    });
    QStringList completions;
    for (const Match& m : matches) {
        if (completions.size() >= limit)
            break;
        if (!completions.contains(m.Canonical))
            completions.append(m.Canonical);
    }
    return completions;
}

} // namespace lumora
