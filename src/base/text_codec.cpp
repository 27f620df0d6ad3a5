/*
 * Converts between raw text and three encodings: percent escapes, Base64 and HTML colour notation.
 * The encoders accept any bytes. Percent decoding is lenient and keeps what it cannot decode as
 * written, while the Base64 and colour parsers are strict and return nullopt for the whole input
 * on the first error. The functions keep no state between calls and share small digit helpers that
 * answer -1 for a character outside their alphabet.
 */
#include "base/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace Orvek::Platform {

namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";

int HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The ranges are spelled out instead of using isalnum, whose answer depends on the locale. Bytes
// from 0x80 up never match, so non-ASCII text is always escaped.
bool IsUnreserved(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Decodes one run of consecutive escapes; bytes that do not belong to a well-formed
// UTF-8 sequence keep their escape text as written.
void AppendDecodedRun(std::string_view escapes, std::string& out) {
  // The caller guarantees that escapes is a series of complete %XX groups, so the digits need no
  // check here. Byte k of bytes comes from the three characters starting at k * 3, which is how an
  // undecodable byte finds its original text again.
  std::string bytes;
  bytes.reserve(escapes.size() / 3);
  for (std::size_t k = 0; k < escapes.size(); k += 3)
    bytes.push_back(static_cast<char>(HexDigit(escapes[k + 1]) * 16 + HexDigit(escapes[k + 2])));
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t n = Orvek::Utility::Utf8::SequenceLength(bytes, i);
    if (n == 0) {
      // Only the offending byte is kept as an escape, and decoding resumes at the next one. For
      // example %C3%28 becomes %C3( because C3 needs a continuation byte and 28 is not one.
      out.append(escapes.substr(i * 3, 3));
      ++i;
    } else {
      out.append(bytes, i, n);
      i += n;
    }
  }
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64: the offsets 26 and 52 follow from the order of the letters and digits
// there, so the two must change together. The padding sign '=' yields -1 and must be handled by
// the caller.
int Base64Digit(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

struct NamedColor {
  std::string_view name;
  // Packed as 0xRRGGBB, with no alpha.
  std::uint32_t rgb;
};

// Sorted by name for binary search.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// Maps 0 to 255 onto 0 to 1; dividing by 255 and not 256 makes a full component exactly 1.
Orvek::Utility::Rgba FromBytes(unsigned r, unsigned g, unsigned b, unsigned a) noexcept {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // char may be signed, and a negative value would give a negative index into kHexUpper below.
    // As an unsigned byte, 0xE9 splits into the digits E and 9.
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHexUpper[c >> 4]);
      out.push_back(kHexUpper[c & 0xF]);
    }
  }
  return out;
}

// A percent sign without two hex digits after it is copied literally, so "100%" comes back
// unchanged. A plus sign also stays a plus sign and does not become a space.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto isEscape = [&](std::size_t k) {
    // The length test comes first, so the two digit reads never run past the end of the text.
    return k + 2 < text.size() && text[k] == '%' && HexDigit(text[k + 1]) >= 0 && HexDigit(text[k + 2]) >= 0;
  };
  while (i < text.size()) {
    if (!isEscape(i)) {
      out.push_back(text[i++]);
      continue;
    }
    // A multi-byte character is spread over consecutive escapes, so decode the run whole.
    std::size_t end = i;
    while (isEscape(end)) end += 3;
    AppendDecodedRun(text.substr(i, end - i), out);
    i = end;
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes give (4 + 2) /
  // 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Packs three bytes into 24 bits, then cuts them into four 6-bit digits from the top. "Man" is
    // 4D 61 6E, which gives 19, 22, 5, 46 and so "TWFu".
    const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out.push_back(kBase64[n >> 18 & 63]);
    out.push_back(kBase64[n >> 12 & 63]);
    out.push_back(kBase64[n >> 6 & 63]);
    out.push_back(kBase64[n & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // One byte fills the first digit and the top two bits of the second, and the rest are zero:
    // "M" becomes "TQ==".
    const std::uint32_t n = byte(i) << 16;
    out.push_back(kBase64[n >> 18 & 63]);
    out.push_back(kBase64[n >> 12 & 63]);
    out.append("==");
  } else if (rest == 2) {
    // Two bytes need three digits, the last one ending in two zero bits: "Ma" becomes "TWE=".
    const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8;
    out.push_back(kBase64[n >> 18 & 63]);
    out.push_back(kBase64[n >> 12 & 63]);
    out.push_back(kBase64[n >> 6 & 63]);
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Padding is mandatory, so a length that is not a multiple of four is refused. Empty text passes
  // and decodes to an empty string, which differs from nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // Padding counts only at the end of the last group. Anywhere else '=' reaches Base64Digit and
    // fails, as in "A===", where the second character must be a real digit.
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      if (k >= 4 - pad) {
        // A padded place still shifts in six zero bits, so that n is 24 bits wide and the byte
        // positions below hold for each group.
        n <<= 6;
        continue;
      }
      const int d = Base64Digit(text[i + k]);
      if (d < 0) return std::nullopt;
      n = n << 6 | static_cast<std::uint32_t>(d);
    }
    // Bits below the last whole byte must be zero, or two texts would decode alike.
    if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
    // "TQ==" gives n = 0x4D0000 and yields the single byte 4D. "TR==" gives 0x4D1000 and has
    // already been refused for its leftover bits.
    out.push_back(static_cast<char>(n >> 16 & 0xFF));
    if (pad < 2) out.push_back(static_cast<char>(n >> 8 & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
  }
  return out;
}

// Accepts # with 3, 4, 6 or 8 hex digits, or a colour name in any mix of case. Surrounding spaces
// are not trimmed, so they make the text fail.
std::optional<Orvek::Utility::Rgba> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    const std::string_view hex = text.substr(1);
    std::array<unsigned, 8> d{};
    // Must precede the loop, which writes one element of d for each digit.
    if (hex.size() > d.size()) return std::nullopt;
    for (std::size_t k = 0; k < hex.size(); ++k) {
      const int v = HexDigit(hex[k]);
      if (v < 0) return std::nullopt;
      d[k] = static_cast<unsigned>(v);
    }
    switch (hex.size()) {
      // Multiplying by 17 repeats the digit, since d * 16 + d = d * 17. So #f80 reads as #ff8800,
      // or 255, 136, 0.
      case 3: return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, 255);
      case 4: return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
      case 6: return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], 255);
      case 8: return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
      default: return std::nullopt;
    }
  }
  std::string lower(text);
  // Lowers ASCII letters only, which is enough because the table's names are plain lowercase
  // ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  // Handled apart from the table, whose colours are all returned with full alpha.
  if (lower == "transparent") return Orvek::Utility::Rgba{0, 0, 0, 0};
  const auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), lower,
                                   [](const NamedColor& c, const std::string& n) { return c.name < n; });
  // lower_bound gives the first name not less than the one sought, which may be a different name:
  // "bluee" lands on "blueviolet". A new row placed out of order in the table could make valid
  // names fail here.
  if (it == std::end(kNamedColors) || it->name != lower) return std::nullopt;
  return FromBytes(it->rgb >> 16 & 0xFF, it->rgb >> 8 & 0xFF, it->rgb & 0xFF, 255);
}

}  // namespace Orvek::Platform
