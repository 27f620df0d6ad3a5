/*
 * Converts between UTF-8 bytes and code points. DecodeAt does the checking for both readers:
 * SequenceLength passes its 0 on, while Decode turns it into a one-byte step, which lets the loop
 * in Count end on malformed text too. Append works the other way and shares no code with them.
 */
#include "base/utf8.h"

namespace Orvek::Utility::Utf8 {

namespace {

// Decodes the sequence at s[i] into *cp; 0 when it is not well formed.
std::size_t DecodeAt(std::string_view s, std::size_t i, char32_t* cp) noexcept {
  if (i >= s.size()) return 0;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  std::size_t n;
  char32_t v;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, v = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, v = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, v = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // i is below s.size() here, so the subtraction cannot wrap; a sequence cut off by the end of the
  // text is rejected before its missing bytes are read.
  if (s.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 yields 0, below min; ED A0 80 yields the
  // surrogate 0xD800; F4 90 80 80 yields 0x110000.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

}  // namespace

std::size_t SequenceLength(std::string_view s, std::size_t i) noexcept {
  char32_t cp;
  return DecodeAt(s, i, &cp);
}

Char Decode(std::string_view s, std::size_t i) noexcept {
  char32_t cp;
  const std::size_t n = DecodeAt(s, i, &cp);
  if (n == 0) return {U'\uFFFD', 1};
  return {cp, n};
}

std::size_t Count(std::string_view s) noexcept {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += Decode(s, i).length) ++count;
  return count;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace Orvek::Utility::Utf8
