#pragma once
// The JSON reader as it was built on nlohmann-json's SAX parser, kept as the reference
// the reader is compared with: the table of accepted and rejected texts runs against
// both, and the differential fuzz target reads every input with both.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/json/json_reader.h"
#include "base/json/json_value.h"

namespace ReferenceJson {

namespace detail {

using Orvek::Platform::kMaxJsonDepth;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Orvek::Utility::ParseError;

// Builds the tree bottom-up on an explicit stack. The members of an open container are
// gathered in a buffer kept per depth and reused, and the container is made with its
// exact size when it closes: no container grows element by element, and no pointer
// into a growing container is ever held.
class TreeBuilder {
 public:
  using number_integer_t = std::int64_t;
  using number_unsigned_t = std::uint64_t;
  using number_float_t = double;
  using string_t = std::string;
  using binary_t = nlohmann::json::binary_t;

  bool null() { return Put(JsonValue()); }
  bool boolean(bool v) { return Put(JsonValue(v)); }
  bool number_integer(number_integer_t v) { return Put(JsonValue(static_cast<long long>(v))); }
  bool number_unsigned(number_unsigned_t v) {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return Put(JsonValue(static_cast<double>(v)));
    return Put(JsonValue(static_cast<long long>(v)));
  }
  bool number_float(number_float_t v, const string_t&) { return Put(JsonValue(v)); }
  // Copied, not moved: the lexer reuses its buffer, which keeps its capacity this way.
  bool string(string_t& v) { return Put(JsonValue(v)); }
  bool binary(binary_t&) { return false; }  // never produced by the text format

  bool start_object(std::size_t) { return Open(true); }
  bool key(string_t& k) {
    Level& top = levels_[depth_ - 1];
    top.members.emplace_back(k, JsonValue());
    return true;
  }
  bool end_object() {
    Level& top = levels_[--depth_];
    JsonObject obj;
    obj.Reserve(top.members.size());
    // Set keeps a repeated key in its first place with the last value.
    for (auto& [k, v] : top.members) obj.Set(k, std::move(v));
    top.members.clear();
    return Put(JsonValue(std::move(obj)));
  }
  bool start_array(std::size_t) { return Open(false); }
  bool end_array() {
    Level& top = levels_[--depth_];
    JsonArray arr;
    arr.Reserve(top.elements.size());
    for (auto& v : top.elements) arr.Add(std::move(v));
    top.elements.clear();
    return Put(JsonValue(std::move(arr)));
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    errorPosition_ = position;
    errorText_ = ex.what();
    return false;
  }

  bool TooDeepFailure() const noexcept { return tooDeep_; }
  std::size_t ErrorPosition() const noexcept { return errorPosition_; }
  const std::string& ErrorText() const noexcept { return errorText_; }
  JsonValue TakeResult() { return std::move(result_); }

 private:
  struct Level {
    bool isObject = false;
    std::vector<JsonObject::Entry> members;  // the last one's value is filled by Put
    std::vector<JsonValue> elements;
  };

  bool Open(bool isObject) {
    if (depth_ >= kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    if (depth_ == levels_.size()) levels_.emplace_back();
    levels_[depth_++].isObject = isObject;
    return true;
  }

  bool Put(JsonValue v) {
    if (depth_ == 0) {
      result_ = std::move(v);
      return true;
    }
    Level& top = levels_[depth_ - 1];
    if (top.isObject)
      top.members.back().second = std::move(v);
    else
      top.elements.push_back(std::move(v));
    return true;
  }

  std::vector<Level> levels_;
  std::size_t depth_ = 0;
  JsonValue result_;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
};

// Offset of the bracket that opens level kMaxJsonDepth + 1. Only called once the parser
// has accepted everything before that bracket, so strings are well formed up to it.
inline std::size_t OffsetOfTooDeepBracket(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The reason from the parser's message, without its own prefix and line/column.
inline std::string Reason(const std::string& what) {
  const auto column = what.find("column ");
  if (column != std::string::npos) {
    const auto colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const auto bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

[[noreturn]] inline void Fail(std::size_t offset, const std::string& reason) {
  throw ParseError("JSON parse error at byte offset " + std::to_string(offset) + ": " + reason, offset);
}

}  // namespace detail

using detail::Fail;
using detail::JsonValue;
using detail::OffsetOfTooDeepBracket;
using detail::Reason;
using detail::TreeBuilder;
using Orvek::Platform::kMaxJsonDepth;

// Reads text as the old reader did: the same tree, or a ParseError with its offset.
inline JsonValue ReadJson(std::string_view text) {
  // The parser takes a NUL byte for the end of input and would accept "[1]\0junk", so
  // it only sees the text before the first NUL, and a NUL after a whole value is an error.
  // It skips a leading byte order mark itself and counts it in its positions.
  const std::size_t nul = text.find('\0');
  const std::string_view body = text.substr(0, nul);
  TreeBuilder builder;
  const bool ok = nlohmann::json::sax_parse(body.data(), body.data() + body.size(), &builder,
                                            nlohmann::json::input_format_t::json, true, false);
  if (ok) {
    if (nul != std::string_view::npos) Fail(nul, "unexpected NUL byte; expected end of input");
    return builder.TakeResult();
  }
  if (builder.TooDeepFailure())
    Fail(OffsetOfTooDeepBracket(body),
         "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels; expected a value other than '[' or '{'");
  // The parser counts the byte it failed on as read.
  const std::size_t pos = builder.ErrorPosition();
  Fail((pos > 0 ? pos - 1 : 0), Reason(builder.ErrorText()));
}

}  // namespace ReferenceJson
