#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::builder {

// Strict decoding: overlong forms, surrogates and values above U+10FFFF are malformed.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// Byte offset of the first malformed sequence, or npos when the text is well formed.
std::size_t FindMalformedUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view text);

// Removes leading and trailing bytes <= 32, the same rule the program applies to keywords.
std::string_view TrimAscii(std::string_view text);

// True for C0 controls other than tab and line breaks, and for DEL; such characters
// never belong in formula text and one of them separates the parts of search_text.
bool HasStrayControl(std::string_view text);

} // namespace lumora::builder
