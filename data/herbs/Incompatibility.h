#pragma once

#include "data/herbs/HerbVocabulary.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lumora {

// One classical warning about herbs that stand together. Kind: "十八反", "十九畏",
// "妊娠禁忌" or "妊娠慎用"; herbA and herbB as written in the list given (herbB empty for
// the pregnancy lists).
struct IncompatibilityFlag {
    QString herbA;
    QString herbB;
    QString kind;

    friend bool operator==(const IncompatibilityFlag&, const IncompatibilityFlag&) = default;
};

// The warnings for a set of herbs as written (the herbs of one formula, or of several
// compared side by side), matched through the vocabulary: 炙甘草 and 海藻 are a 十八反 pair.
// Each pair once, in the order of the classical lists.
std::vector<IncompatibilityFlag> FindIncompatibilities(const HerbVocabulary& vocabulary,
                                                       const QStringList& herbsAsWritten);

} // namespace lumora
