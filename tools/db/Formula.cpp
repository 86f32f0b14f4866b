#include "tools/db/Formula.h"

namespace lumora::builder {

std::string Where(const std::string& origin, std::int64_t id, const std::string& name,
                  const std::string& field) {
    std::string text = origin + ": formula ";
    text += id > 0 ? std::to_string(id) : std::string("without id");
    if (!name.empty())
        text += " (" + name + ")";
    if (!field.empty())
        text += ", field \"" + field + "\"";
    return text;
}

} // namespace lumora::builder
