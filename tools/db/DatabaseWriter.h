#pragma once

#include "tools/db/Formula.h"
#include "tools/db/VocabularySource.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumora::builder {

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WriteReport {
    std::size_t Recipes = 0;
    std::size_t Details = 0;
    std::size_t FavouritesKept = 0;
    std::size_t HistoryKept = 0;
    std::vector<std::int64_t> DroppedFavourites; // favourites of formulas no longer present
    // Herb names as written that the vocabulary does not know, with their number of rows.
    std::vector<std::pair<std::string, std::size_t>> UnmappedHerbs;
};

// Writes checked formulas to a new database at target. The file is built under a
// temporary name beside the target and renamed into place only when complete, so a
// failure leaves the old file untouched. Favourites and search history of an existing
// target are carried over. sourceLabel is stored in meta ("bundled", "csv", ...), and so is
// collectionVersion (as collection_version) when it is not empty. The herb vocabulary, the
// bundled one unless given, goes into every file (data/herbs/HerbTables.h).
// Throws BuildError.
WriteReport WriteDatabase(const std::vector<Formula>& formulas, const std::filesystem::path& target,
                          const std::string& sourceLabel);
WriteReport WriteDatabase(const std::vector<Formula>& formulas, const std::filesystem::path& target,
                          const std::string& sourceLabel, const Vocabulary& vocabulary,
                          const std::string& collectionVersion = std::string());

// The meta key that marks a database as a copy of a bundled one; its value is the bundled
// file's collection version. A file without it is the user's own and is never replaced.
inline constexpr const char* kCopiedFromKey = "copied_from_bundled";

// Replaces target with a copy of the bundled database, keeping the favourites and search
// history of an existing target, and marks the copy (kCopiedFromKey). Built beside the
// target and renamed into place like WriteDatabase. Throws BuildError.
WriteReport CopyBundledDatabase(const std::filesystem::path& bundled,
                                const std::filesystem::path& target);

} // namespace lumora::builder
