#pragma once

#include <string_view>

struct sqlite3;

namespace lumora {

// The program's own like(pattern, text), with exactly the behaviour of the LIKE operator of
// the SQLite build the program ships on (3.40, LIKE_DOESNT_MATCH_BLOBS): "%" and "_", no
// escape character, case folded for A to Z only, NULL gives NULL, a BLOB never matches,
// both texts end at their first NUL byte, malformed UTF-8 read as the engine reads it, and
// a pattern longer than the connection's limit fails with the engine's error. A pattern
// "%text%" is answered by a byte search; every other pattern takes the engine's algorithm.
class LikeFunction {
public:
    // Registers like(X, Y) on the connection; from then on "Y like X" runs this code.
    // The connection must not re-register the engine's own afterwards (pragma
    // case_sensitive_like does).
    void Register(sqlite3* db);

    // Set while a statement runs whose LIKE texts are all known to be well-formed UTF-8:
    // then a byte search that finds nothing is a final answer. Otherwise only a byte search
    // that finds the text is, and one that finds nothing is checked by the engine's
    // algorithm, which reads malformed bytes in ways a byte search cannot follow.
    void SetTextsWellFormed(bool wellFormed) { m_textsWellFormed = wellFormed; }
    bool TextsWellFormed() const { return m_textsWellFormed; }

private:
    bool m_textsWellFormed = false;
};

// The engine's LIKE algorithm on two NUL-terminated texts, without the byte-search fast
// path; kept apart so that tests and fuzzers can compare the two ways.
bool EngineLikeMatch(const unsigned char* pattern, const unsigned char* text);

// False when no text of ASCII characters only can match the pattern: the engine compares
// a character from 0x80 up exactly, and the pattern holds one before its end (a NUL byte).
bool PatternMayMatchAscii(std::string_view pattern);

// The text between the "%" runs of a pattern "%text%" that a byte search can answer,
// or nothing when the pattern needs the engine's algorithm.
bool LiteralOfPattern(std::string_view pattern, std::string_view& literal);

} // namespace lumora
