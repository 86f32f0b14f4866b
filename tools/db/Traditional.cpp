#include "tools/db/Traditional.h"

#include <opencc.h>
#include <stdexcept>

namespace lumora::builder {

TraditionalConverter::TraditionalConverter() {
    opencc_t handle = opencc_open("s2t.json");
    if (handle == reinterpret_cast<opencc_t>(-1))
        throw std::runtime_error(std::string("OpenCC cannot load s2t.json: ") + opencc_error());
    m_handle = handle;
}

TraditionalConverter::~TraditionalConverter() {
    if (m_handle)
        opencc_close(m_handle);
}

std::string TraditionalConverter::ConvertPiece(std::string_view piece) const {
    const std::string key(piece);
    if (const auto found = m_cache.find(key); found != m_cache.end())
        return found->second;
    char* converted = opencc_convert_utf8(m_handle, piece.data(), piece.size());
    if (!converted)
        throw std::runtime_error(std::string("OpenCC conversion failed: ") + opencc_error());
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    if (m_cache.size() > 500000)
        m_cache.clear();
    m_cache.emplace(key, result);
    return result;
}

std::string TraditionalConverter::Convert(std::string_view simplified) const {
    // Phrases never span these marks, so converting between them gives the same text.
    static constexpr std::string_view kBreaks[] = {"，", "、", "；", "。", "：", "（", "）"};
    std::string result;
    result.reserve(simplified.size() + 8);
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < simplified.size()) {
        std::size_t breakLength = 0;
        const auto c = static_cast<unsigned char>(simplified[pos]);
        if (c < 0x80 && (c < '0' || c > 'z' || (c > '9' && c < 'A')))
            breakLength = 1; // ASCII punctuation, blanks and separators
        else if (c >= 0x80)
            for (std::string_view mark : kBreaks)
                if (simplified.substr(pos, mark.size()) == mark)
                    breakLength = mark.size();
        if (breakLength == 0) {
            ++pos;
            continue;
        }
        if (pos > start)
            result += ConvertPiece(simplified.substr(start, pos - start));
        result.append(simplified.substr(pos, breakLength));
        pos += breakLength;
        start = pos;
    }
    if (pos > start)
        result += ConvertPiece(simplified.substr(start, pos - start));
    return result;
}

} // namespace lumora::builder
