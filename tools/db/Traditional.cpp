#include "tools/db/Traditional.h"

#include <opencc.h>
#include <stdexcept>

namespace lumora::builder {

TraditionalConverter::TraditionalConverter() {
    opencc_t handle = opencc_open("s2t.json");
    if (handle == reinterpret_cast<opencc_t>(-1))
        throw std::runtime_error(std::string("OpenCC cannot load s2t.json: ") + opencc_error());
    FHandle = handle;
}

TraditionalConverter::~TraditionalConverter() {
    if (FHandle)
        opencc_close(FHandle);
}

std::string TraditionalConverter::Convert(std::string_view simplified) const {
    char* converted = opencc_convert_utf8(FHandle, simplified.data(), simplified.size());
    if (!converted)
        throw std::runtime_error(std::string("OpenCC conversion failed: ") + opencc_error());
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

} // namespace lumora::builder
