#include "data/SearchStatement.h"

#include "data/SearchAid.h"

namespace lumora {

namespace {

QString ConditionLine(SearchScope scope) {
    switch (scope) {
    case SearchScope::All:
        return QStringLiteral(" and r.search_text like :kw");
    case SearchScope::Name:
        return QStringLiteral(" and (r.name like :kw or r.initials like :init)");
    case SearchScope::Herb:
        return QStringLiteral(
            " and (r.ingredients like :kw or exists(select 1 from recipe_detail d where "
            "d.recipe_id = r.id and (d.herb like :kw or d.herb_initials like :init)))");
    case SearchScope::Effect:
        return QStringLiteral(" and r.effect like :kw");
    case SearchScope::Source:
        return QStringLiteral(" and r.source like :kw");
    case SearchScope::Favorite:
        return QStringLiteral(" and (r.search_text like :kw or r.initials like :init)");
    }
    return QString();
}

// The condition of a scope where no initials can match: "x or initials like :init" is
// then x, NULL or false alike, which is all the statement asks of it.
QString ConditionWithoutInitials(SearchScope scope) {
    switch (scope) {
    case SearchScope::Name:
        return QStringLiteral(" and r.name like :kw");
    case SearchScope::Herb:
        return QStringLiteral(" and (r.ingredients like :kw or exists(select 1 from recipe_detail "
                              "d where d.recipe_id = r.id and d.herb like :kw))");
    case SearchScope::Favorite:
        return QStringLiteral(" and r.search_text like :kw");
    default:
        return ConditionLine(scope);
    }
}

} // namespace

QStringList PlainSearchLines(SearchScope scope, bool hasKeyword) {
    QStringList lines{
        QStringLiteral("select r.id, r.name, r.source, r.effect, r.ingredients, r.initials,"),
        QStringLiteral(
            " (select count(1) from recipe_detail d where d.recipe_id = r.id) as herb_count"),
        QStringLiteral("from recipe r"),
        QStringLiteral("where 1 = 1"),
    };
    if (scope == SearchScope::Favorite)
        lines.append(
            QStringLiteral(" and exists(select 1 from favorite f where f.recipe_id = r.id)"));
    if (hasKeyword)
        lines.append(ConditionLine(scope));
    lines.append(QStringLiteral("order by case when r.name like :namekw then 0 else 1 end, r.id"));
    lines.append(QStringLiteral("limit :lim"));
    return lines;
}

QStringList AidedSearchLines(SearchScope scope, bool hasKeyword, bool herbTextLiteral,
                             bool initialsMayMatch, bool namesByChunk) {
    QString condition;
    if (hasKeyword) {
        if (scope == SearchScope::Herb && herbTextLiteral)
            condition = QStringLiteral(" and (r.ingredients like :kw or r.herb_text like :kw)");
        else if (!initialsMayMatch)
            condition = ConditionWithoutInitials(scope);
        else
            condition = ConditionLine(scope);
    }
    // The first hits in id order, as many as the limit, from a covering index of lumora-db
    // whose first column is the id: the scan stops at the limit without sorting, and
    // without a limit's worth of hits it has them all. Then only the names after the last
    // of them can still change the answer, as a name that matches ranks first: when the
    // first hits are as many as the limit, the rest of the first band is looked for among
    // the names, in their own index, the narrowest, reading the scope's texts only where a
    // name matches. search_text is in no index: the table itself, in id order. The
    // favourites are looked up by id.
    const QString nameIndex = QStringLiteral(" indexed by recipe_name_search");
    QString scopeIndex = nameIndex;
    QString laterNamesIndex = nameIndex;
    switch (hasKeyword ? scope : SearchScope::Name) {
    case SearchScope::All:
        scopeIndex = QStringLiteral(" not indexed");
        break;
    case SearchScope::Herb:
        scopeIndex = laterNamesIndex = QStringLiteral(" indexed by recipe_herb_search");
        break;
    case SearchScope::Effect:
        scopeIndex = QStringLiteral(" indexed by recipe_effect_search");
        break;
    case SearchScope::Source:
        // Sources are short: their index, name included, is barely wider than the names'.
        scopeIndex = laterNamesIndex = QStringLiteral(" indexed by recipe_source_search");
        break;
    case SearchScope::Favorite:
        scopeIndex.clear();
        laterNamesIndex.clear();
        break;
    case SearchScope::Name:
        break;
    }
    // favorite.recipe_id and recipe.id are integers in the builder's schema, so "in"
    // finds what the correlated exists() finds, and the engine visits the favourites only.
    const QString favourites =
        scope == SearchScope::Favorite
            ? QStringLiteral(" and r.id in (select f.recipe_id from favorite f)")
            : QString();
    // The names after the first hits are looked at only in the chunks whose names can
    // match (search_aid::NameChunkTable), chunk after chunk, each in id order: the order by
    // is the scan's own. The favourites are few and read by id, without chunks.
    QString laterNames;
    if (namesByChunk && scope != SearchScope::Favorite)
        laterNames = QStringLiteral("later_names as materialized (select r.id from name_chunk c "
                                    "cross join recipe r") +
                     laterNamesIndex +
                     QStringLiteral(" where c.last_id > (select max(id) from first_hits) and "
                                    "c.names like :namekw and r.id between c.first_id and "
                                    "c.last_id and r.id > (select max(id) from first_hits)") +
                     QStringLiteral(" and r.name like :namekw") + condition +
                     QStringLiteral(" order by c.last_id, r.id");
    else
        laterNames = QStringLiteral("later_names as materialized (select r.id from recipe r") +
                     laterNamesIndex +
                     QStringLiteral(" where r.id > (select max(id) from first_hits)") + favourites +
                     QStringLiteral(" and r.name like :namekw") + condition +
                     QStringLiteral(" order by r.id");
    // Only the rows kept are read from the table and get their herbs counted. The ids are
    // unique (the builder's primary key), so the order by band and id is the plain one.
    // The aid is asked once, in the same transaction as the data: without it the scans
    // read nothing, and the one row of the outer join says so (aid_current 0), where a
    // current aid without hits gives one row of NULLs. The rows are left unordered: the
    // engine's sorter would copy every text of every hit, where the caller sorts pairs of
    // band and id.
    return {
        QStringLiteral("with aid(current) as materialized (select ") +
            QString::fromUtf8(search_aid::CurrentCondition()) + QStringLiteral("),"),
        QStringLiteral("first_hits as materialized (select r.id, (r.name like :namekw) is 1 "
                       "as named from recipe r") +
            scopeIndex,
        QStringLiteral(" where (select current from aid)") + favourites + condition,
        QStringLiteral(" order by r.id limit :lim),"),
        laterNames,
        // Without a limit (negative, as in the plain statement) or below it, the first hits
        // are all there are.
        QStringLiteral(" limit case when :lim < 0 or (select count(1) from first_hits) < :lim"),
        QStringLiteral("  then 0 else :lim - (select count(1) from first_hits where named) end),"),
        QStringLiteral("kept as (select id, band from (select id, 0 as band from first_hits where "
                       "named"),
        QStringLiteral(" union all select id, 0 from later_names"),
        QStringLiteral(" union all select id, 1 from first_hits where not named)"),
        QStringLiteral(" order by band, id limit :lim)"),
        QStringLiteral("select o.id, o.name, o.source, o.effect, o.ingredients,"),
        QStringLiteral(
            " (select count(1) from recipe_detail d where d.recipe_id = o.id) as herb_count,"),
        QStringLiteral(" a.current as aid_current, h.band as band"),
        QStringLiteral(
            "from aid a left join kept h on a.current left join recipe o on o.id = h.id"),
    };
}

} // namespace lumora
