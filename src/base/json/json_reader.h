#pragma once
// JSON text to a JsonValue tree: the reader behind the saved game, the text table,
// templates and settings.
//
// Numbers: a literal without ".", "e" or "E" becomes a 64-bit integer (one outside that
// range becomes a double); every other literal becomes a double. Object members keep
// their order; a repeated key replaces the value in the key's first place. A leading
// UTF-8 byte order mark is skipped.
#include <cstddef>
#include <string_view>

#include "base/json/json_value.h"

namespace Orvek::Platform {

// Deepest nesting of arrays and objects the reader accepts.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Raises Orvek::Utility::ParseError on malformed text, invalid UTF-8, a number too
// large for a double, or nesting deeper than kMaxJsonDepth. Its Offset() is the byte
// offset in text (byte order mark included) where reading failed, and its message
// names that offset and what was expected there. The reader itself never recurses.
Orvek::Utility::JsonValue ReadJson(std::string_view text);

}  // namespace Orvek::Platform
