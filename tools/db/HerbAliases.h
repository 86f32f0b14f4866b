#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::builder {

// Other names in common use for the herbs that occur in a text (栝楼 for 瓜蒌, 朮 forms,
// 仙灵脾 for 淫羊藿 ...), so that a search with an older or regional name finds the formula.
std::vector<std::string> HerbAliasesIn(std::string_view text);

} // namespace lumora::builder
