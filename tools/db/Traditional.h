#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora::builder {

// Simplified-to-traditional conversion with OpenCC's s2t configuration, so that a user
// who types 白朮 or 桂枝湯 finds the formula.
class TraditionalConverter {
public:
    TraditionalConverter(); // throws std::runtime_error when OpenCC cannot load s2t.json
    ~TraditionalConverter();
    TraditionalConverter(const TraditionalConverter&) = delete;
    TraditionalConverter& operator=(const TraditionalConverter&) = delete;

    // Converts piece by piece between punctuation marks, remembering each piece: herb names
    // and doses recur across thousands of formulas, and OpenCC is the builder's slowest step.
    std::string Convert(std::string_view simplified) const;

private:
    std::string ConvertPiece(std::string_view piece) const;

    void* m_handle = nullptr;
    mutable std::unordered_map<std::string, std::string> m_cache;
};

} // namespace lumora::builder
