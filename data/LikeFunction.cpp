#include "data/LikeFunction.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <sqlite3.h>
#include <string>

namespace lumora {

namespace {

enum CompareResult { Match, NoMatch, NoWildcardMatch };

// Value bits of a UTF-8 lead byte 0xC0 to 0xFF, as the engine takes them.
constexpr unsigned char LeadBits[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

// One character as the engine reads it: a lead byte takes every continuation byte that
// follows, however many; a stray continuation byte is a character of its own; a result
// below 0x80, a surrogate, U+FFFE or U+FFFF becomes U+FFFD. The text ends at a NUL byte.
std::uint32_t ReadChar(const unsigned char*& z) {
    std::uint32_t c = *z++;
    if (c >= 0xC0) {
        c = LeadBits[c - 0xC0];
        while ((*z & 0xC0) == 0x80)
            c = (c << 6) + (0x3F & *z++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
            c = 0xFFFD;
    }
    return c;
}

std::uint32_t AsciiLower(std::uint32_t c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

std::uint32_t AsciiUpper(std::uint32_t c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// The engine's matcher for LIKE without an escape character. A "%" that cannot be
// satisfied at any later position ends the whole search (NoWildcardMatch): an earlier
// "%" cannot help either.
CompareResult Compare(const unsigned char* pattern, const unsigned char* text) {
    std::uint32_t c = 0;
    while ((c = ReadChar(pattern)) != 0) {
        if (c == '%') {
            while ((c = ReadChar(pattern)) == '%' || c == '_') {
                if (c == '_' && ReadChar(text) == 0)
                    return NoWildcardMatch;
            }
            if (c == 0)
                return Match;
            if (c < 0x80) {
                const char stop[3] = {char(AsciiUpper(c)), char(AsciiLower(c)), 0};
                for (;;) {
                    text += std::strcspn(reinterpret_cast<const char*>(text), stop);
                    if (*text == 0)
                        break;
                    ++text;
                    const CompareResult result = Compare(pattern, text);
                    if (result != NoMatch)
                        return result;
                }
            } else {
                std::uint32_t c2 = 0;
                while ((c2 = ReadChar(text)) != 0) {
                    if (c2 != c)
                        continue;
                    const CompareResult result = Compare(pattern, text);
                    if (result != NoMatch)
                        return result;
                }
            }
            return NoWildcardMatch;
        }
        const std::uint32_t c2 = ReadChar(text);
        if (c == c2)
            continue;
        if (c < 0x80 && c2 < 0x80 && AsciiLower(c) == AsciiLower(c2))
            continue;
        if (c == '_' && c2 != 0)
            continue;
        return NoMatch;
    }
    return *text == 0 ? Match : NoMatch;
}

// Strict UTF-8 without U+FFFD, U+FFFE and U+FFFF: the texts whose bytes the engine reads
// as exactly the characters they encode, and which no malformed byte run can imitate
// through the engine's replacement character.
bool PlainWellFormed(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t c = 0;
        std::uint32_t min = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, c = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, c = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, c = lead & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFD || c == 0xFFFE ||
            c == 0xFFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

// What a pattern asks for, worked out once per pattern value.
struct PatternPlan {
    bool Literal = false;        // "%text%": a byte search answers
    std::string Needle;          // the text, A to Z lower-cased
    bool HasLetters = false;     // the needle holds a to z
    bool EndsInSequence = false; // its last byte belongs to a multi-byte character
};

PatternPlan MakePlan(const unsigned char* pattern) {
    PatternPlan plan;
    std::string_view literal;
    if (!LiteralOfPattern(reinterpret_cast<const char*>(pattern), literal))
        return plan;
    plan.Literal = true;
    plan.Needle.assign(literal);
    for (char& ch : plan.Needle) {
        ch = char(AsciiLower(static_cast<unsigned char>(ch)));
        if (ch >= 'a' && ch <= 'z')
            plan.HasLetters = true;
    }
    plan.EndsInSequence =
        !plan.Needle.empty() && static_cast<unsigned char>(plan.Needle.back()) >= 0x80;
    return plan;
}

bool SameFolded(const unsigned char* text, const std::string& needle) {
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (AsciiLower(text[i]) != static_cast<unsigned char>(needle[i]))
            return false;
    }
    return true;
}

// The first occurrence of the bytes of needle in text[0, size). The first and the last byte
// of the needle are compared at 16 places at once, and the rest only where both agree: in
// Chinese text the lead byte of a character is common, the pair far less so.
const unsigned char* FindBytes(const unsigned char* text, std::size_t size,
                               const std::string& needle) {
    const std::size_t n = needle.size();
    if (size < n)
        return nullptr;
    if (n == 1)
        return static_cast<const unsigned char*>(std::memchr(text, needle[0], size));
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[n - 1]);
    const std::size_t starts = size - n + 1;
    std::size_t i = 0;
    for (; i + 16 <= starts; i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + n - 1));
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last))));
        while (mask) {
            const auto at = std::size_t(__builtin_ctz(mask));
            if (std::memcmp(text + i + at + 1, needle.data() + 1, n - 2) == 0)
                return text + i + at;
            mask &= mask - 1;
        }
    }
    for (; i < starts; ++i) {
        if (text[i] == static_cast<unsigned char>(needle[0]) &&
            std::memcmp(text + i + 1, needle.data() + 1, n - 1) == 0)
            return text + i;
    }
    return nullptr;
}

// The first occurrence of the needle in text[0, size) that starts and ends on the
// engine's character boundaries; nullptr when there is none.
const unsigned char* FindNeedle(const PatternPlan& plan, const unsigned char* text,
                                std::size_t size) {
    const std::string& needle = plan.Needle;
    const unsigned char* end = text + size;
    const unsigned char* from = text;
    // A needle ends on a boundary unless a stray continuation byte follows its last
    // multi-byte character; it always starts on one, as no lead or ASCII byte is ever
    // taken into the character before it.
    const auto boundary = [&](const unsigned char* hit) {
        return !plan.EndsInSequence || (hit[needle.size()] & 0xC0) != 0x80;
    };
    if (!plan.HasLetters) {
        while (from + needle.size() <= end) {
            const unsigned char* hit = FindBytes(from, std::size_t(end - from), needle);
            if (!hit)
                return nullptr;
            if (boundary(hit))
                return hit;
            from = hit + 1;
        }
        return nullptr;
    }
    if (size < needle.size())
        return nullptr;
    // Candidates are the places of the first byte in either case, each found by memchr.
    const auto lower = static_cast<unsigned char>(needle[0]);
    const auto upper = static_cast<unsigned char>(AsciiUpper(lower));
    const unsigned char* last = end - needle.size(); // the last possible start
    const unsigned char* nextLower = nullptr;
    const unsigned char* nextUpper = nullptr;
    bool lowerDone = false;
    bool upperDone = lower == upper;
    const auto next = [&](unsigned char byte, const unsigned char*& at, bool& done) {
        if (!done && (!at || at < from)) {
            at = static_cast<const unsigned char*>(
                std::memchr(from, byte, std::size_t(last - from + 1)));
            done = at == nullptr;
        }
    };
    while (from <= last) {
        next(lower, nextLower, lowerDone);
        next(upper, nextUpper, upperDone);
        const unsigned char* hit = lowerDone ? nullptr : nextLower;
        if (!upperDone && (!hit || nextUpper < hit))
            hit = nextUpper;
        if (!hit)
            return nullptr;
        if (SameFolded(hit, needle) && boundary(hit))
            return hit;
        from = hit + 1;
    }
    return nullptr;
}

void DeletePlan(void* plan) {
    delete static_cast<PatternPlan*>(plan);
}

void CallLike(sqlite3_context* context, int, sqlite3_value** argv) {
    // A plan exists only for a pattern that passed the checks below and stays the same for
    // the whole statement (SQLite drops it when the value can change), so with one only the
    // text needs them.
    const auto* plan = static_cast<const PatternPlan*>(sqlite3_get_auxdata(context, 0));
    PatternPlan made;
    if (plan) {
        const int textType = sqlite3_value_type(argv[1]);
        if (textType == SQLITE_BLOB) {
            sqlite3_result_int(context, 0);
            return;
        }
        if (textType == SQLITE_NULL)
            return;
    } else {
        // The order of the checks is the engine's: a BLOB on either side first, then the
        // pattern's length, then NULL.
        if (sqlite3_value_type(argv[0]) == SQLITE_BLOB ||
            sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
            sqlite3_result_int(context, 0);
            return;
        }
        const int patternBytes = sqlite3_value_bytes(argv[0]);
        sqlite3* db = sqlite3_context_db_handle(context);
        if (patternBytes > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
            sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
            return;
        }
    }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text)
        return;

    // The plan lives as long as the pattern's value does (a bound parameter: the whole
    // statement). SQLite may free a new one at once, so this call works on a copy.
    if (!plan) {
        made = MakePlan(pattern);
        sqlite3_set_auxdata(context, 0, new PatternPlan(made), DeletePlan);
        plan = &made;
    }
    if (!plan->Literal) {
        sqlite3_result_int(context, EngineLikeMatch(pattern, text));
        return;
    }
    if (plan->Needle.empty()) {
        sqlite3_result_int(context, 1);
        return;
    }
    const auto size = std::size_t(sqlite3_value_bytes(argv[1]));
    const unsigned char* hit = FindNeedle(*plan, text, size);
    // The engine reads only up to the first NUL byte.
    if (hit && !std::memchr(text, 0, std::size_t(hit - text) + plan->Needle.size())) {
        sqlite3_result_int(context, 1);
        return;
    }
    const auto* like = static_cast<const LikeFunction*>(sqlite3_user_data(context));
    if (like->TextsWellFormed()) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, EngineLikeMatch(pattern, text));
}

} // namespace

bool EngineLikeMatch(const unsigned char* pattern, const unsigned char* text) {
    return Compare(pattern, text) == Match;
}

bool PatternMayMatchAscii(std::string_view pattern) {
    for (const char byte : pattern) {
        if (byte == '\0')
            return true;
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

bool LiteralOfPattern(std::string_view pattern, std::string_view& literal) {
    const std::size_t nul = pattern.find('\0');
    if (nul != std::string_view::npos)
        pattern = pattern.substr(0, nul);
    const std::size_t begin = pattern.find_first_not_of('%');
    if (pattern.empty() || pattern.front() != '%')
        return false;
    if (begin == std::string_view::npos) {
        literal = {};
        return true;
    }
    const std::size_t last = pattern.find_last_not_of('%');
    if (last + 1 == pattern.size())
        return false;
    const std::string_view middle = pattern.substr(begin, last + 1 - begin);
    if (middle.find_first_of("%_") != std::string_view::npos || !PlainWellFormed(middle))
        return false;
    literal = middle;
    return true;
}

void LikeFunction::Register(sqlite3* db) {
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               this, CallLike, nullptr, nullptr, nullptr);
}

} // namespace lumora
