#pragma once

#include "tools/db/Formula.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora::builder {

// One herb of formulas/vocabulary/herbs.json.
struct VocabularyEntry {
    std::string Name;                 // the canonical name
    std::vector<std::string> Aliases; // other names of the same herb, classical ones included
    std::vector<std::string> Forms;   // processed forms and parts (炙甘草, 当归尾)
    std::vector<std::string> Covers; // herbs this classical name stands for (芍药: 白芍, 赤芍)
};

// One list of formulas/vocabulary/incompatible.json: pairs (十八反, 十九畏) or single
// herbs (the pregnancy lists), by canonical name.
struct IncompatibilityList {
    std::string Kind;
    std::string Quotation;
    std::vector<std::pair<std::string, std::string>> Pairs;
    std::vector<std::string> Herbs;
};

struct Vocabulary {
    std::vector<VocabularyEntry> Entries;
    std::vector<IncompatibilityList> Lists;
};

// Reads both files' texts and checks them: every name belongs to one entry only, every
// covered or listed herb is an entry. Problems go to diagnostics as errors.
Vocabulary ReadVocabulary(std::string_view herbsJson, std::string_view incompatibleJson,
                          Diagnostics& diagnostics);

// The vocabulary built into lumora-db from formulas/vocabulary/. Throws BuildError when it does
// not read cleanly (a broken file stops the build of lumora-db's database, not the program).
const Vocabulary& BundledVocabulary();

} // namespace lumora::builder
