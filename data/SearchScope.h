#pragma once

namespace lumora {

// Where a search looks. The numbers are stored in the search history and never change.
enum class SearchScope : int { All = 0, Name, Herb, Effect, Source, Favorite };

inline constexpr int kSearchScopeCount = 6;

} // namespace lumora
