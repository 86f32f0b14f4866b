#pragma once

#include "data/FormulaStore.h"

#include <QString>
#include <cstddef>

namespace lumora::bench {

// The folder that holds a synthetic tcm.sqlite of the given size (seed 1, every 50th
// formula a favourite), built on first use under the system's temporary folder.
// Formula N/2 of it has 50 herb rows, for the detail pane's longest list.
QString DatabaseFolder(std::size_t formulas);

// The formula with 50 herb rows.
constexpr qint32 LongFormulaId(std::size_t formulas) {
    return qint32(formulas / 2);
}

struct ScopeCase {
    SearchScope Scope;
    const char* Name;
    const char* RichKeyword; // matches far more than 200 formulas at either size
};

inline constexpr ScopeCase kScopes[] = {
    {SearchScope::All, "all", "黄芪"},       {SearchScope::Name, "name", "汤"},
    {SearchScope::Herb, "herb", "HQ"},       {SearchScope::Effect, "effect", "益气"},
    {SearchScope::Source, "source", "伤寒"}, {SearchScope::Favorite, "favorite", "黄芪"},
};
inline constexpr const char* kNoHit = "不存在"; // never in synthetic data

} // namespace lumora::bench
