#pragma once

#include "tools/db/Formula.h"

#include <cstdint>
#include <vector>

namespace lumora::builder {

// count formulas of realistic shape (4 to 14 herbs, efficacy texts of 60 to 200
// characters) for benchmarks, the same for the same seed on every machine. Ids run from
// 1 to count. About one formula in seven holds 黄芪; none holds the text "不存在".
std::vector<Formula> SyntheticFormulas(std::size_t count, std::uint64_t seed);

} // namespace lumora::builder
