#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lumora::builder {

// Simplified-to-traditional conversion with OpenCC's s2t configuration, so that a user
// who types 白朮 or 桂枝湯 finds the formula.
class TraditionalConverter {
public:
    TraditionalConverter(); // throws std::runtime_error when OpenCC cannot load s2t.json
    ~TraditionalConverter();
    TraditionalConverter(const TraditionalConverter&) = delete;
    TraditionalConverter& operator=(const TraditionalConverter&) = delete;

    std::string Convert(std::string_view simplified) const;

private:
    void* FHandle = nullptr;
};

} // namespace lumora::builder
