// A chapter file of the formula collection with arbitrary content.
#include "tools/db/JsonSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace lumora::builder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Diagnostics diagnostics;
    const std::vector<Formula> formulas = ReadChapterText(text, "fuzz.json", diagnostics);
    // What is read comes out whole or goes to the diagnostics, never silently half-read.
    for (const Formula& formula : formulas)
        if (formula.Origin.empty())
            std::abort();
    return 0;
}
