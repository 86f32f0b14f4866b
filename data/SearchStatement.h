#pragma once

#include "data/SearchScope.h"

#include <QStringList>

namespace lumora {

// The lines of the search statement that every file can run: the hits of a scope, ranked
// by whether the name matches, then by id. Its parameters are kw, init, namekw and lim.
QStringList PlainSearchLines(SearchScope scope, bool hasKeyword);

// The same hits, by a statement that relies on the derived data of
// lumora-db (data/SearchAid.h) and on its schema and indexes: each band of the ranking is
// read in id order and stops at the limit, the herbs are counted for the returned rows
// only, the favourites are looked up by id, and, when herbTextLiteral is set, the herb
// scope reads recipe.herb_text in place of one sub-select per formula. kw and namekw must
// be the same pattern. Its columns are id, name, source, effect, ingredients, herb_count,
// aid_current and band. It answers whether the aid is current (search_aid::CurrentCondition)
// in the same transaction as the hits: without the aid it gives one row whose aid_current
// is 0; with the aid and no hits one row whose id is NULL; else the hits, aid_current 1, in
// no particular order: sorted by band, then id, they are the plain statement's. A file
// without one of the indexes fails to prepare it. herbTextLiteral may be set only when kw
// is "%text%" with a non-empty text that a byte search can answer (LiteralOfPattern) and
// that holds no search_aid::HerbSeparator. initialsMayMatch may be cleared only when init
// is a pattern that no ASCII text matches (PatternMayMatchAscii): then the initials, all
// ASCII in such a file, are not read. namesByChunk may be set only when namekw starts and
// ends with "%" and holds no NUL byte: then the names after the first hits are looked for
// in lumora-db's name chunks.
QStringList AidedSearchLines(SearchScope scope, bool hasKeyword, bool herbTextLiteral,
                             bool initialsMayMatch = true, bool namesByChunk = false);

} // namespace lumora
