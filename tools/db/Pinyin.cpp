#include "tools/db/Pinyin.h"

#include "tools/db/Readings.h"
#include "tools/db/TcmReadings.h"
#include "tools/db/Utf8.h"

#include <algorithm>
#include <unordered_map>

namespace lumora::builder {

namespace {

std::vector<std::string> SplitSyllables(std::string_view reading) {
    std::vector<std::string> syllables;
    std::size_t start = 0;
    while (start < reading.size()) {
        std::size_t end = reading.find(' ', start);
        if (end == std::string_view::npos)
            end = reading.size();
        if (end > start)
            syllables.emplace_back(reading.substr(start, end - start));
        start = end + 1;
    }
    return syllables;
}

// The TCM word list indexed by its first character, longest words first.
class WordIndex {
public:
    WordIndex() {
        for (const TcmReading& word : TcmReadings())
            m_words[word.Text.front()].push_back(&word);
        for (auto& [first, words] : m_words)
            std::stable_sort(words.begin(), words.end(), [](const auto* a, const auto* b) {
                return a->Text.size() > b->Text.size();
            });
    }

    const TcmReading* LongestAt(std::u32string_view text) const {
        const auto found = m_words.find(text.front());
        if (found == m_words.end())
            return nullptr;
        for (const TcmReading* word : found->second)
            if (text.starts_with(word->Text))
                return word;
        return nullptr;
    }

private:
    std::unordered_map<char32_t, std::vector<const TcmReading*>> m_words;
};

// One unit of a spelt name: a syllable, or a kept ASCII letter or digit.
struct Piece {
    std::vector<std::string> Preferred;
    std::vector<std::string> Alternative; // empty unless the word has a second reading
};

char32_t FoldFullWidth(char32_t cp) {
    // Full-width digits and letters (U+FF10 to U+FF5A) are the ASCII ones typed in a
    // Chinese input mode.
    if ((cp >= U'０' && cp <= U'９') || (cp >= U'Ａ' && cp <= U'Ｚ') ||
        (cp >= U'ａ' && cp <= U'ｚ'))
        return cp - 0xFEE0;
    return cp;
}

bool IsAsciiAlnum(char32_t cp) {
    return (cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z');
}

void Append(const std::vector<std::string>& syllables, std::string& initials, std::string& pinyin) {
    for (const std::string& syllable : syllables) {
        const char first = syllable.front();
        initials.push_back(first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first);
        for (char c : syllable)
            pinyin.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
}

} // namespace

Spelling SpellName(std::string_view utf8Name) {
    static const WordIndex words;
    const std::u32string text = DecodeUtf8(utf8Name).value_or(std::u32string());

    std::vector<Piece> pieces;
    for (std::size_t pos = 0; pos < text.size();) {
        if (const TcmReading* word = words.LongestAt(std::u32string_view(text).substr(pos))) {
            pieces.push_back({SplitSyllables(word->Preferred), SplitSyllables(word->Alternative)});
            pos += word->Text.size();
            continue;
        }
        const char32_t cp = FoldFullWidth(text[pos++]);
        if (IsAsciiAlnum(cp)) {
            pieces.push_back({{std::string(1, static_cast<char>(cp))}, {}});
        } else if (const std::string_view reading = HanReading(cp); !reading.empty()) {
            pieces.push_back({{std::string(reading)}, {}});
        }
    }

    Spelling spelling;
    for (const Piece& piece : pieces)
        Append(piece.Preferred, spelling.Initials, spelling.Pinyin);

    // One alternative per word that has a second reading, the rest spelt as preferred;
    // a name holds at most a couple of such words, so the list stays short.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].Alternative.empty())
            continue;
        std::string initials;
        std::string pinyin;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            Append(k == i ? pieces[k].Alternative : pieces[k].Preferred, initials, pinyin);
        if (initials != spelling.Initials &&
            std::find(spelling.AlternativeInitials.begin(), spelling.AlternativeInitials.end(),
                      initials) == spelling.AlternativeInitials.end())
            spelling.AlternativeInitials.push_back(initials);
        if (pinyin != spelling.Pinyin &&
            std::find(spelling.AlternativePinyin.begin(), spelling.AlternativePinyin.end(),
                      pinyin) == spelling.AlternativePinyin.end())
            spelling.AlternativePinyin.push_back(pinyin);
    }
    return spelling;
}

std::string NameInitials(std::string_view utf8Name) {
    return SpellName(utf8Name).Initials;
}

} // namespace lumora::builder
