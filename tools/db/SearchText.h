#pragma once

#include "tools/db/Formula.h"
#include "tools/db/Pinyin.h"

#include <string>
#include <vector>

namespace lumora::builder {

class TraditionalConverter;

// Separates the parts of search_text. A keyword is trimmed of every code unit <= 32 at
// both ends, so no trimmed keyword can begin or end with it, and none typed in a search
// box contains it: a match never runs across two parts.
inline constexpr char kSearchSeparator = '\x1F';

// What the database stores for one formula beside its source texts.
struct PreparedFormula {
    Spelling NameSpelling;
    std::vector<Spelling> HerbSpellings; // one per herb row
    std::string SearchText;
};

// Everything the whole-text search is to find: name, initials and full pinyin (with the
// alternative readings), source, efficacy, composition, herb names and initials, the
// traditional forms of name, composition and herbs, and other names of the herbs.
PreparedFormula PrepareFormula(const Formula& formula, const TraditionalConverter& converter);

} // namespace lumora::builder
