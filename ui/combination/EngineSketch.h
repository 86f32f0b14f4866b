#pragma once

// Local stand-in for the herb engine's header until it lands; removed then.
#include "ui/main/SearchHit.h"

#include <QStringList>
#include <vector>

namespace lumora {

class Connection;

struct CombinationQuery {
    QStringList with;
    QStringList without;
    int minHerbs = 0;
    int maxHerbs = 0;
    bool leaveOutIncompatible = false;
};
struct CombinationResult {
    std::vector<SearchHit> hits;
    int total = 0;
    bool byVocabulary = true;
};
struct SimilarFormula {
    qint32 id = 0;
    QString name;
    QString source;
    double score = 0;
    QStringList adds;
    QStringList lacks;
};
struct IncompatibilityFlag {
    QString herbA;
    QString herbB;
    QString kind;
};

} // namespace lumora
