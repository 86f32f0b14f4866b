#pragma once

#include <string_view>

namespace lumora::builder {

// The first Mandarin reading of a Han character in the Unicode Han database, lower case,
// without tone marks ("ü" as "v"); empty for a character that has none.
std::string_view HanReading(char32_t codePoint);

} // namespace lumora::builder
