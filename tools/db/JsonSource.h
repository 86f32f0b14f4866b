#pragma once

#include "tools/db/Formula.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::builder {

// Reads one chapter file of the bundled collection (see formulas/FORMAT.md). Structural
// problems (unknown or missing keys, wrong types, malformed UTF-8, ids outside the
// chapter's range) go to diagnostics; the formulas that could be read are returned.
std::vector<Formula> ReadChapterText(const std::string& text, const std::string& fileName,
                                     Diagnostics& diagnostics);

// Reads every *.json file of a folder, in file-name order.
std::vector<Formula> ReadChapterFolder(const std::filesystem::path& folder,
                                       Diagnostics& diagnostics);

} // namespace lumora::builder
