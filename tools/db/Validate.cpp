#include "tools/db/Validate.h"

#include "tools/db/Utf8.h"

#include <cstdint>
#include <unordered_map>

namespace lumora::builder {

namespace {

constexpr std::int64_t kMaxId = 2147483647; // the program reads ids as 32-bit integers

void CheckText(const Formula& f, const std::string& field, const std::string& value, bool required,
               Diagnostics& d) {
    if (FindMalformedUtf8(value) != std::string::npos ||
        value.find("\xEF\xBF\xBD") != std::string::npos)
        d.Errors.push_back(Where(f.Origin, f.Id, "", field) + ": malformed UTF-8");
    else if (HasStrayControl(value))
        d.Errors.push_back(Where(f.Origin, f.Id, f.Name, field) + ": contains a control character");
    else if (required && TrimAscii(value).empty())
        d.Errors.push_back(Where(f.Origin, f.Id, f.Name, field) + ": must not be empty");
}

} // namespace

void ValidateFormulas(const std::vector<Formula>& formulas, HerbCheck herbCheck, Diagnostics& d) {
    std::unordered_map<std::int64_t, const Formula*> seen;
    for (const Formula& f : formulas) {
        if (f.Id <= 0 || f.Id > kMaxId) {
            d.Errors.push_back(
                Where(f.Origin, 0, f.Name, "id") + ": " +
                (f.Id == 0 ? std::string("missing")
                           : "must be between 1 and 2147483647, is " + std::to_string(f.Id)));
        } else if (const auto [it, fresh] = seen.emplace(f.Id, &f); !fresh) {
            d.Errors.push_back(Where(f.Origin, f.Id, f.Name, "id") +
                               ": duplicate id, also used by " +
                               Where(it->second->Origin, f.Id, it->second->Name, ""));
        }
        CheckText(f, "name", f.Name, true, d);
        CheckText(f, "source", f.Source, true, d);
        CheckText(f, "effect", f.Effect, true, d);
        CheckText(f, "ingredients", f.Ingredients, true, d);
        CheckText(f, "preparation", f.Preparation, false, d);
        CheckText(f, "usage", f.Usage, true, d);
        CheckText(f, "caution", f.Caution, false, d);

        if (f.Herbs.empty()) {
            const std::string text = Where(f.Origin, f.Id, f.Name, "herbs") + ": no herb rows";
            (herbCheck == HerbCheck::Strict ? d.Errors : d.Warnings).push_back(text);
        }
        for (std::size_t i = 0; i < f.Herbs.size(); ++i) {
            const HerbRow& h = f.Herbs[i];
            const std::string prefix = "herbs[" + std::to_string(i + 1) + "].";
            CheckText(f, prefix + "herb", h.Herb, true, d);
            CheckText(f, prefix + "dose", h.Dose, false, d);
            CheckText(f, prefix + "remark", h.Remark, false, d);
            if (!h.Herb.empty() && f.Ingredients.find(h.Herb) == std::string::npos) {
                const std::string text = Where(f.Origin, f.Id, f.Name, prefix + "herb") + ": " +
                                         h.Herb + " does not occur in the composition";
                (herbCheck == HerbCheck::Strict ? d.Errors : d.Warnings).push_back(text);
            }
        }
    }
}

} // namespace lumora::builder
