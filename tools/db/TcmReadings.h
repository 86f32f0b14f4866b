#pragma once

#include <span>
#include <string_view>

namespace lumora::builder {

// A word, or a single character, whose reading in herb and formula names differs from the
// everyday first reading. Readings are toneless syllables separated by spaces.
struct TcmReading {
    std::u32string_view Text;
    std::string_view Preferred;
    std::string_view Alternative; // a second reading in common use, or empty
};

std::span<const TcmReading> TcmReadings();

} // namespace lumora::builder
