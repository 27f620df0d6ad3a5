#pragma once
// The one UTF-8 codec every code-point walk uses. Well-formed means RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF.
#include <cstddef>
#include <string>
#include <string_view>

namespace Orvek::Utility::Utf8 {

// Length in bytes of the well-formed sequence that starts at s[i], or 0 when none
// does (also when i is at or past the end).
std::size_t SequenceLength(std::string_view s, std::size_t i) noexcept;

struct Char {
  char32_t codePoint;
  std::size_t length;
};

// The character at s[i]. A byte that starts no well-formed sequence reads as U+FFFD
// with length 1, so a walk always moves on and a stray 0x85 is never taken for NEL.
Char Decode(std::string_view s, std::size_t i) noexcept;

// Characters in s, each stray byte counting as one.
std::size_t Count(std::string_view s) noexcept;

// Appends the encoding of cp; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t cp);

}  // namespace Orvek::Utility::Utf8
