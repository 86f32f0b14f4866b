#include "tools/db/Readings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace lumora::builder {

namespace {

struct ReadingEntry {
    std::uint32_t CodePoint;
    const char* Reading;
};

constexpr ReadingEntry kReadings[] = {
#include "UnihanReadings.inc"
};

} // namespace

std::string_view HanReading(char32_t codePoint) {
    const auto found = std::lower_bound(
        std::begin(kReadings), std::end(kReadings), codePoint,
        [](const ReadingEntry& entry, char32_t cp) { return entry.CodePoint < cp; });
    if (found == std::end(kReadings) || found->CodePoint != codePoint)
        return {};
    return found->Reading;
}

} // namespace lumora::builder
