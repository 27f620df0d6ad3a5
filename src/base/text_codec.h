#pragma once
// Text codecs the dispatcher, the markup expansion and the colour converter rely on:
// percent-encoding of URI data (RFC 3986, UTF-8), standard Base64 (RFC 4648), and the
// HTML colour notation ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", CSS colour names).
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_value.h"

namespace Orvek::Platform {

// Every byte outside the unreserved set (ASCII letters, digits, "-", ".", "_", "~")
// becomes "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view text);

// "%" and two hexadecimal digits is one byte; byte runs are read as UTF-8; "+" stays
// "+"; an escape that is not valid (bad digits, or bytes that are not valid UTF-8) is
// left unchanged in the text.
std::string PercentDecode(std::string_view text);

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Nullopt when the text is not valid standard Base64.
std::optional<std::string> Base64Decode(std::string_view text);

// Parses an HTML colour: "#" followed by 3, 4, 6 or 8 hexadecimal digits, or a CSS
// colour name (case-insensitive; "transparent" included). Nullopt when the text is neither.
std::optional<Orvek::Utility::Rgba> ParseHtmlColor(std::string_view text);

}  // namespace Orvek::Platform
