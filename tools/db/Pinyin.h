#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::builder {

// How a herb or formula name is spelt in Latin letters.
struct Spelling {
    std::string Initials; // "GZT": upper-case initial of every Han character, ASCII kept
    std::string Pinyin;   // "guizhitang": toneless syllables run together, lower case
    // Further spellings where a word has a second reading in common use (枳壳 ZK beside ZQ).
    std::vector<std::string> AlternativeInitials;
    std::vector<std::string> AlternativePinyin;
};

// Spells a UTF-8 name. TCM words whose everyday reading is wrong are matched first,
// longest first; other Han characters take their first Mandarin reading. ASCII letters
// and digits (full-width ones included) are kept; every other character is dropped.
Spelling SpellName(std::string_view utf8Name);

// The initials alone, as stored in recipe.initials and recipe_detail.herb_initials.
std::string NameInitials(std::string_view utf8Name);

} // namespace lumora::builder
