#include "tools/db/SearchText.h"

#include "tools/db/HerbAliases.h"
#include "tools/db/Traditional.h"

#include <algorithm>

namespace lumora::builder {

namespace {

class PartList {
public:
    void Add(const std::string& part) {
        // A formula has a few dozen parts: a linear check beats hashing every one.
        if (part.empty() || std::find(m_parts.begin(), m_parts.end(), part) != m_parts.end())
            return;
        m_parts.push_back(part);
    }
    void Add(const std::vector<std::string>& parts) {
        for (const std::string& part : parts)
            Add(part);
    }
    std::string Take() {
        std::size_t length = m_parts.size();
        for (const auto& part : m_parts)
            length += part.size();
        std::string text;
        text.reserve(length);
        for (const auto& part : m_parts) {
            if (!text.empty())
                text.push_back(kSearchSeparator);
            text += part;
        }
        return text;
    }

private:
    std::vector<std::string> m_parts;
};

} // namespace

PreparedFormula PrepareFormula(const Formula& f, const TraditionalConverter& converter) {
    PreparedFormula prepared;
    prepared.NameSpelling = SpellName(f.Name);
    prepared.HerbSpellings.reserve(f.Herbs.size());
    for (const HerbRow& h : f.Herbs)
        prepared.HerbSpellings.push_back(SpellName(h.Herb));

    // One conversion call for all the texts to convert; OpenCC leaves the separator alone.
    std::string simplified = f.Name;
    simplified.push_back(kSearchSeparator);
    simplified += f.Ingredients;
    for (const HerbRow& h : f.Herbs) {
        simplified.push_back(kSearchSeparator);
        simplified += h.Herb;
    }
    const std::string traditional = converter.Convert(simplified);

    PartList parts;
    parts.Add(f.Name);
    parts.Add(prepared.NameSpelling.Initials);
    parts.Add(prepared.NameSpelling.Pinyin);
    parts.Add(prepared.NameSpelling.AlternativeInitials);
    parts.Add(prepared.NameSpelling.AlternativePinyin);
    parts.Add(f.Source);
    parts.Add(f.Effect);
    parts.Add(f.Ingredients);
    for (const HerbRow& h : f.Herbs)
        parts.Add(h.Herb);
    for (const Spelling& s : prepared.HerbSpellings) {
        parts.Add(s.Initials);
        parts.Add(s.AlternativeInitials);
    }
    if (traditional != simplified) {
        std::size_t start = 0;
        while (start <= traditional.size()) {
            std::size_t end = traditional.find(kSearchSeparator, start);
            if (end == std::string::npos)
                end = traditional.size();
            parts.Add(traditional.substr(start, end - start));
            start = end + 1;
        }
    }
    std::string herbText = f.Ingredients;
    for (const HerbRow& h : f.Herbs)
        herbText += " " + h.Herb;
    parts.Add(HerbAliasesIn(herbText));
    prepared.SearchText = parts.Take();
    return prepared;
}

} // namespace lumora::builder
