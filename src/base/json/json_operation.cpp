// Path access, typed getters and value converters.
#include "base/json/json_operation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/errors.h"
#include "base/float_chars.h"
#include "base/format.h"
#include "base/log.h"

namespace Orvek::Utility {

// The pattern holds no data, so this one constant serves all callers without any setup or locking.
const SubPathPattern JsonOperation::makupRegex{};

// Looks for an opening parenthesis and then for the next parenthesis of either kind: a closing one
// completes the match, another opening one becomes the new start. In "(a(b)c)" the scan starts at
// 0, restarts at 2 and ends at 4, giving index 2, length 3 and v "b". The returned v is a view
// into text, so it is only usable while that text is alive and unchanged. "()" matches with an
// empty v.
SubPathPattern::Match SubPathPattern::Find(std::string_view text) const noexcept {
  // A "(" met before the closing ")" cannot be inside a match, but may start one,
  // so the scan restarts there; no position is visited twice.
  std::size_t open = text.find('(');
  while (open != std::string_view::npos) {
    std::size_t i = open + 1;
    while (i < text.size() && text[i] != '(' && text[i] != ')') ++i;
    // The scan stops at any "(", so running off the end proves that no later start exists either.
    if (i == text.size()) break;
    if (text[i] == ')') return Match{true, open, i - open + 1, text.substr(open + 1, i - open - 1)};
    open = i;
  }
  return Match{};
}

namespace {

// Bounds the expansion in procForm. A replacement can itself contain parentheses: if the value
// under key a is the text "(a)", the path "x[(a)]" expands to itself, and without a limit the loop
// would not end.
constexpr int kMaxSubPathPasses = 100;

// Space plus the range tab, line feed, vertical tab, form feed, carriage return. Unlike isspace,
// this does not depend on the locale and takes negative char values.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result views the caller's characters, so nothing is copied; text made only of white space
// becomes empty.
std::string_view TrimWhite(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Optional sign and decimal digits with surrounding white space, within [min, max].
bool ParseInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  // Only the outer white space is dropped. A space after the sign, as in "- 5", reaches the digit
  // loop and fails there.
  std::string_view s = TrimWhite(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Catches empty text, text of white space only and a lone sign, which would otherwise pass the
  // loop below as zero.
  if (s.empty()) return false;
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // magnitude of INT64_MIN
  std::uint64_t mag = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    mag = mag * 10 + static_cast<std::uint64_t>(c - '0');
    if (mag > kLimit) return false;
  }
  std::int64_t v;
  if (negative) {
    // The magnitude 2^63 has no positive int64 counterpart to negate, so the minimum is returned
    // directly.
    v = mag == kLimit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(mag);
  } else {
    // As a positive number 2^63 is one more than the int64 maximum.
    if (mag == kLimit) return false;
    v = static_cast<std::int64_t>(mag);
  }
  // The caller's range is applied to the signed value, so "300" with the range 0 to 255 is refused
  // and not narrowed. out is written only on success.
  if (v < min || v > max) return false;
  out = v;
  return true;
}

// Parses in 64 bits so that the whole range up to 4294967295 fits. "-1" fails on the lower limit,
// while "-0" is accepted as 0.
bool ParseUnsigned32(std::string_view text, std::uint32_t& out) {
  std::int64_t v;
  if (!ParseInteger(text, 0, std::numeric_limits<std::uint32_t>::max(), v)) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// T supplies the limits. As int8 the string "200" is refused, whereas the converters below narrow
// a numeric 200 to -56.
template <class T>
bool ParseSigned(std::string_view text, T& out) {
  std::int64_t v;
  if (!ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v)) return false;
  out = static_cast<T>(v);
  return true;
}

// Sign, digits with an optional ".", optional exponent; surrounding white space.
bool ParseFloat(std::string_view text, float& out) {
  // The grammar is checked by hand before the library parser runs, so words such as "inf" or "nan"
  // and hexadecimal forms are refused here.
  std::string_view s = TrimWhite(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // digits counts both sides of the point together, which lets "5." and ".5" pass and makes "."
  // fail.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // Anything left over, such as the "f" in "1.5f", makes the whole text invalid.
  if (i != s.size()) return false;

  float v = 0;
  // The parser is given the magnitude only; the sign was removed above and is put back at the end.
  auto r = FloatChars::Parse(s.data(), s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow is a number (zero or a denormal); only overflow fails.
    double d = 0;
    // A double can tell the two directions apart for values near the float range: 1e-50 is within
    // the limit and casts to zero, while 1e39 exceeds the float maximum of about 3.4e38.
    auto rd = FloatChars::Parse(s.data(), s.data() + s.size(), d);
    if (rd.ec != std::errc() || !(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    v = static_cast<float>(d);
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return false;
  }
  // Negating the finished value also keeps the sign of zero, so "-0" gives negative zero.
  out = negative ? -v : v;
  return true;
}

std::int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The int64 maximum has no exact double, so the upper test uses 2^63 with ">=". The minimum,
// -2^63, is exact and castable, and doubles of that size have no fractions, hence the plain "<".
std::int64_t TruncateToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// Negative input takes the signed route and is then reinterpreted modulo 2^32: -1.5 becomes -1 and
// then 4294967295. This agrees with how objectToUint treats a negative Int32.
std::uint32_t TruncateToUint32(double v) {
  if (std::isnan(v)) return 0;
  if (v < 0) return static_cast<std::uint32_t>(TruncateToInt32(v));
  if (v >= 4294967296.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

// Index segment on an array: a 32-bit integer within the element count.
bool ArrayIndex(std::string_view segment, std::size_t count, std::size_t& index) {
  // Uses the string parser, so " 2 " and "+2" also address element 2. The negative test must come
  // before the cast to size_t, which would turn -1 into a huge number. index is untouched on
  // failure.
  std::int32_t i;
  if (!ParseSigned(segment, i) || i < 0 || static_cast<std::size_t>(i) >= count) return false;
  index = static_cast<std::size_t>(i);
  return true;
}

// One step of a walk. Null when the segment does not resolve; the pointer is valid
// while the tree is unchanged. objectStep tells whether it went through a key.
const JsonValue* Step(const JsonValue& node, const std::string& segment, bool& objectStep) {
  // Cleared first so that array steps and failed steps both report false.
  objectStep = false;
  // On an object even a numeric segment such as "2" is a key; it is read as an index only when the
  // node is an array.
  if (const JsonObject* o = node.TryGet<JsonObject>()) {
    if (const JsonValue* v = o->Find(segment)) {
      objectStep = true;
      return v;
    }
  }
  if (const JsonArray* a = node.TryGet<JsonArray>()) {
    std::size_t index;
    if (ArrayIndex(segment, a->Count(), index)) return &(*a)[index];
  }
  return nullptr;
}

// Walks segments [0, end). Returns the node reached, or null when a step fails.
// Reaching a null node before the end also fails.
const JsonValue* Walk(const JsonValue& scan, const std::vector<std::string>& segments, std::size_t end,
                      JsonValue* lastparent, std::string* lastkey) {
  // With end 0 the loop is skipped and scan itself is returned, null or not. set relies on end
  // being shorter than the list to stop at the parent.
  const JsonValue* node = &scan;
  for (std::size_t i = 0; i < end; ++i) {
    if (node->IsNull()) return nullptr;
    bool objectStep;
    const JsonValue* next = Step(*node, segments[i], objectStep);
    if (!next) return nullptr;
    // Only lastparent is tested, so callers pass both pointers or neither. Array steps leave the
    // pair alone: for "a[2]" it ends as the root and "a". If a later step fails, the pair still
    // holds the last key step that worked.
    if (objectStep && lastparent) {
      *lastparent = *node;
      *lastkey = segments[i];
    }
    node = next;
  }
  return node;
}

}  // namespace

// ---- Paths ----

std::string JsonOperation::procForm(std::string_view jsonPath, const JsonValue& scan) {
  // A private copy, because each pass edits the path in place.
  std::string path(jsonPath);
  for (int pass = 0; pass < kMaxSubPathPasses; ++pass) {
    SubPathPattern::Match m = makupRegex.Find(path);
    if (!m.success) break;
    // m.v views path, so the lookup must finish before the replace below changes that buffer. m.v
    // contains no parentheses, so this get does not expand anything further. With sel equal to 1,
    // "list[(sel)]" matches at index 5 with length 5 and becomes "list[1]".
    std::string replacement = ToText(get(scan, m.v));
    path.replace(m.index, m.length, replacement);
  }
  Log::Info("JsonPathEx:" + path);
  return path;
}

std::vector<std::string> JsonOperation::parth(std::string_view jsonPath, const JsonValue& scan) {
  // Lives outside the block below because jsonPath is pointed at it and read until the end of the
  // function.
  std::string expanded;
  if (!scan.IsNull()) {
    std::size_t open = jsonPath.find('(');
    // With "(" at position 0 the path is split as it stands, so "(a).b" gives the segments "(a)"
    // and "b".
    if (open != std::string_view::npos && open > 0) {
      expanded = procForm(jsonPath, scan);
      jsonPath = expanded;
    }
  }
  auto isDelimiter = [](char c) {
    for (char d : delimiterChars)
      if (c == d) return true;
    return false;
  };
  auto isQuote = [](char c) {
    for (char q : trimChars)
      if (c == q) return true;
    return false;
  };
  std::vector<std::string> segments;
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is emitted without a trailing
  // delimiter. "list[2].name" is cut into "list", "2", an empty piece between "]" and ".", and
  // "name".
  for (std::size_t i = 0; i <= jsonPath.size(); ++i) {
    if (i < jsonPath.size() && !isDelimiter(jsonPath[i])) continue;
    // Splitting comes before the quotes are stripped, so quotes do not protect a delimiter:
    // a["x.y"] gives a, x and y.
    std::string_view piece = jsonPath.substr(start, i - start);
    while (!piece.empty() && isQuote(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isQuote(piece.back())) piece.remove_suffix(1);
    // Empty pieces and "$" are dropped wherever they occur, not just at the front. "a..b"
    // therefore equals "a.b", and a key that is empty or "$" cannot be addressed.
    if (!piece.empty() && piece != "$") segments.emplace_back(piece);
    start = i + 1;
  }
  return segments;
}

// Returns a copy of the node, so the pointer from Walk does not escape. A missing path and a
// stored null look the same here; contains tells them apart.
JsonValue JsonOperation::get(const JsonValue& scan, std::string_view jsonPath) {
  std::vector<std::string> segments = parth(jsonPath, scan);
  const JsonValue* v = Walk(scan, segments, segments.size(), nullptr, nullptr);
  return v ? *v : JsonValue();
}

JsonValue JsonOperation::get(const JsonValue& scan, std::string_view jsonPath, JsonValue& lastparent,
                             std::string& lastkey) {
  // The outputs are reset before scan is read, so results of an earlier call do not linger. For
  // the same reason scan must not be the same object as lastparent.
  lastparent = JsonValue();
  lastkey.clear();
  std::vector<std::string> segments = parth(jsonPath, scan);
  const JsonValue* v = Walk(scan, segments, segments.size(), &lastparent, &lastkey);
  return v ? *v : JsonValue();
}

// Tests the pointer and not the value, which is why a stored null counts. A path without segments
// is true for any scan.
bool JsonOperation::contains(const JsonValue& scan, std::string_view jsonPath) {
  std::vector<std::string> segments = parth(jsonPath, scan);
  return Walk(scan, segments, segments.size(), nullptr, nullptr) != nullptr;
}

bool JsonOperation::set(const JsonValue& dst, std::string_view jsonPath, JsonValue value) {
  // Sub-paths are resolved against dst as it is before the write.
  std::vector<std::string> segments = parth(jsonPath, dst);
  // A path such as "$" names the root, which has no parent to write into.
  if (segments.empty()) return false;
  // Stops one segment short to reach the container that receives the value. A scalar or null
  // parent is found here but matches neither branch below, so the result is false.
  const JsonValue* parent = Walk(dst, segments, segments.size() - 1, nullptr, nullptr);
  if (!parent) return false;
  const std::string& last = segments.back();
  // The handles share the tree's containers, so a copy of one writes into the tree.
  if (const JsonObject* o = parent->TryGet<JsonObject>()) {
    JsonObject target = *o;
    target.Set(last, std::move(value));
    return true;
  }
  if (const JsonArray* a = parent->TryGet<JsonArray>()) {
    std::int32_t i;
    // ArrayIndex is not used because it refuses index == count, which here means append. With
    // three elements, 0 to 2 replace, 3 appends and 4 returns false.
    if (!ParseSigned(last, i)) return false;
    JsonArray target = *a;
    if (i < 0 || static_cast<std::size_t>(i) > target.Count()) return false;
    if (static_cast<std::size_t>(i) == target.Count())
      target.Add(std::move(value));
    else
      target[static_cast<std::size_t>(i)] = std::move(value);
    return true;
  }
  return false;
}

// ---- Typed getters ----

bool JsonOperation::getBool(const JsonValue& scan, std::string_view jsonPath, bool defaultValue) {
  // Can throw: a number or a container at the path raises InvalidCastError, whereas the numeric
  // getters below answer with the default.
  return objectToBool(get(scan, jsonPath), defaultValue);
}
// A missing path arrives as null, which the converter maps to the default; the other converting
// getters work the same way.
std::int32_t JsonOperation::getInt(const JsonValue& scan, std::string_view jsonPath, std::int32_t defaultValue) {
  return objectToInt(get(scan, jsonPath), defaultValue);
}
std::uint32_t JsonOperation::getUint(const JsonValue& scan, std::string_view jsonPath, std::uint32_t defaultValue) {
  return objectToUint(get(scan, jsonPath), defaultValue);
}
std::int64_t JsonOperation::getLong(const JsonValue& scan, std::string_view jsonPath, std::int64_t defaultValue) {
  return objectToLong(get(scan, jsonPath), defaultValue);
}
float JsonOperation::getFloat(const JsonValue& scan, std::string_view jsonPath, float defaultValue) {
  return objectToFloat(get(scan, jsonPath), defaultValue);
}
std::string JsonOperation::getString(const JsonValue& scan, std::string_view jsonPath, std::string defaultValue) {
  return getTyped<std::string>(scan, jsonPath, std::move(defaultValue));
}
std::optional<std::string> JsonOperation::getString(const JsonValue& scan, std::string_view jsonPath) {
  // The value is kept in a local so that the pointer from TryGet stays valid while the string is
  // copied out.
  JsonValue v = get(scan, jsonPath);
  if (const std::string* s = v.TryGet<std::string>()) return *s;
  return std::nullopt;
}
JsonObject JsonOperation::getDictionary(const JsonValue& scan, std::string_view jsonPath, JsonObject defaultValue) {
  return getTyped<JsonObject>(scan, jsonPath, std::move(defaultValue));
}
std::optional<JsonObject> JsonOperation::getDictionary(const JsonValue& scan, std::string_view jsonPath) {
  JsonValue v = get(scan, jsonPath);
  // The returned object is a handle, so changes made through it show in the scanned tree.
  if (const JsonObject* o = v.TryGet<JsonObject>()) return *o;
  return std::nullopt;
}
JsonArray JsonOperation::getList(const JsonValue& scan, std::string_view jsonPath, JsonArray defaultValue) {
  return getTyped<JsonArray>(scan, jsonPath, std::move(defaultValue));
}
std::optional<JsonArray> JsonOperation::getList(const JsonValue& scan, std::string_view jsonPath) {
  JsonValue v = get(scan, jsonPath);
  if (const JsonArray* a = v.TryGet<JsonArray>()) return *a;
  return std::nullopt;
}
Vec2 JsonOperation::getVector2(const JsonValue& scan, std::string_view jsonPath, Vec2 defaultValue) {
  return objectToVector2(get(scan, jsonPath), defaultValue);
}
Vec3 JsonOperation::getVector3(const JsonValue& scan, std::string_view jsonPath, Vec3 defaultValue) {
  return objectToVector3(get(scan, jsonPath), defaultValue);
}
Vec4 JsonOperation::getVector4(const JsonValue& scan, std::string_view jsonPath, Vec4 defaultValue) {
  return objectToVector4(get(scan, jsonPath), defaultValue);
}
Quat JsonOperation::getQuaternion(const JsonValue& scan, std::string_view jsonPath, Quat defaultValue) {
  return objectToQuaternion(get(scan, jsonPath), defaultValue);
}

// ---- Converters ----

bool JsonOperation::objectToBool(const JsonValue& value, bool defaultValue) {
  switch (value.Type()) {
    case JsonType::Null: return defaultValue;
    case JsonType::Bool: return *value.TryGet<bool>();
    // The comparison is exact: "True" and " true" give false, not the default.
    case JsonType::String: return *value.TryGet<std::string>() == "true";
    default: throw InvalidCastError();
  }
}

std::int32_t JsonOperation::objectToInt(const JsonValue& value, std::int32_t defaultValue) {
  switch (value.Type()) {
    // Int64 keeps the low 32 bits, so 4294967297 gives 1, while a double of 3e9 saturates at
    // 2147483647 in the next case.
    case JsonType::Int64: return static_cast<std::int32_t>(*value.TryGet<std::int64_t>());
    case JsonType::Double: return TruncateToInt32(*value.TryGet<double>());
    case JsonType::Int32: return *value.TryGet<std::int32_t>();
    case JsonType::Float: return TruncateToInt32(*value.TryGet<float>());
    case JsonType::String: {
      std::int32_t v;
      // v is left unset by a failed parse and is read only when the parse succeeds.
      return ParseSigned(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    // Covers null, booleans and containers, and also the narrower integer kinds, which have no
    // case above.
    default: return defaultValue;
  }
}

std::uint32_t JsonOperation::objectToUint(const JsonValue& value, std::uint32_t defaultValue) {
  switch (value.Type()) {
    // Negative integers wrap, so -1 gives 4294967295, but the string "-1" is out of range for the
    // parser and gives the default.
    case JsonType::Int64: return static_cast<std::uint32_t>(*value.TryGet<std::int64_t>());
    case JsonType::Double: return TruncateToUint32(*value.TryGet<double>());
    case JsonType::Int32: return static_cast<std::uint32_t>(*value.TryGet<std::int32_t>());
    case JsonType::Float: return TruncateToUint32(*value.TryGet<float>());
    case JsonType::String: {
      std::uint32_t v;
      return ParseUnsigned32(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    default: return defaultValue;
  }
}

std::int64_t JsonOperation::objectToLong(const JsonValue& value, std::int64_t defaultValue) {
  switch (value.Type()) {
    case JsonType::Int64: return *value.TryGet<std::int64_t>();
    // Has its own 64-bit truncation, since going through int32 would clip anything beyond about
    // 2.1e9.
    case JsonType::Double: return TruncateToInt64(*value.TryGet<double>());
    case JsonType::Int32: return *value.TryGet<std::int32_t>();
    case JsonType::Float: return TruncateToInt64(*value.TryGet<float>());
    case JsonType::String: {
      std::int64_t v;
      return ParseSigned(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    default: return defaultValue;
  }
}

std::int16_t JsonOperation::objectToShort(const JsonValue& value, std::int16_t defaultValue) {
  switch (value.Type()) {
    case JsonType::Int64: return static_cast<std::int16_t>(*value.TryGet<std::int64_t>());
    // Floating values are clamped to the 32-bit range first and then keep their low 16 bits:
    // 70000.0 gives 4464.
    case JsonType::Double: return static_cast<std::int16_t>(TruncateToInt32(*value.TryGet<double>()));
    case JsonType::Int32: return static_cast<std::int16_t>(*value.TryGet<std::int32_t>());
    case JsonType::Float: return static_cast<std::int16_t>(TruncateToInt32(*value.TryGet<float>()));
    case JsonType::Int16: return *value.TryGet<std::int16_t>();
    case JsonType::String: {
      std::int16_t v;
      return ParseSigned(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    default: return defaultValue;
  }
}

std::uint8_t JsonOperation::objectToByte(const JsonValue& value, std::uint8_t defaultValue) {
  switch (value.Type()) {
    // Low eight bits only: 300 gives 44 and -1 gives 255.
    case JsonType::Int64: return static_cast<std::uint8_t>(*value.TryGet<std::int64_t>());
    case JsonType::Double: return static_cast<std::uint8_t>(TruncateToInt32(*value.TryGet<double>()));
    case JsonType::Int32: return static_cast<std::uint8_t>(*value.TryGet<std::int32_t>());
    case JsonType::Float: return static_cast<std::uint8_t>(TruncateToInt32(*value.TryGet<float>()));
    case JsonType::Int16: return static_cast<std::uint8_t>(*value.TryGet<std::int16_t>());
    case JsonType::UInt8: return *value.TryGet<std::uint8_t>();
    case JsonType::String: {
      std::int64_t v;
      // Parsed into 64 bits with the limits 0 to 255, so the string "300" gives the default where
      // the number 300 would wrap.
      return ParseInteger(*value.TryGet<std::string>(), 0, 255, v) ? static_cast<std::uint8_t>(v) : defaultValue;
    }
    default: return defaultValue;
  }
}

std::int8_t JsonOperation::objectToSByte(const JsonValue& value, std::int8_t defaultValue) {
  switch (value.Type()) {
    case JsonType::Int64: return static_cast<std::int8_t>(*value.TryGet<std::int64_t>());
    case JsonType::Double: return static_cast<std::int8_t>(TruncateToInt32(*value.TryGet<double>()));
    case JsonType::Int32: return static_cast<std::int8_t>(*value.TryGet<std::int32_t>());
    case JsonType::Float: return static_cast<std::int8_t>(TruncateToInt32(*value.TryGet<float>()));
    case JsonType::Int16: return static_cast<std::int8_t>(*value.TryGet<std::int16_t>());
    // The same eight bits read as signed: 200 becomes -56.
    case JsonType::UInt8: return static_cast<std::int8_t>(*value.TryGet<std::uint8_t>());
    case JsonType::Int8: return *value.TryGet<std::int8_t>();
    case JsonType::String: {
      std::int8_t v;
      return ParseSigned(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    default: return defaultValue;
  }
}

float JsonOperation::objectToFloat(const JsonValue& value, float defaultValue) {
  switch (value.Type()) {
    // A float has 24 bits of precision, so large integers are rounded: 16777217 becomes 16777216.
    case JsonType::Int64: return static_cast<float>(*value.TryGet<std::int64_t>());
    case JsonType::Double: {
      // A finite double beyond the float range has no float value (the cast would be
      // undefined and in practice infinity).
      const double d = *value.TryGet<double>();
      // Infinities and NaN are let through, because they do have float counterparts.
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return defaultValue;
      return static_cast<float>(d);
    }
    case JsonType::Int32: return static_cast<float>(*value.TryGet<std::int32_t>());
    case JsonType::Float: return *value.TryGet<float>();
    case JsonType::String: {
      float v;
      return ParseFloat(*value.TryGet<std::string>(), v) ? v : defaultValue;
    }
    default: return defaultValue;
  }
}

std::string JsonOperation::objectToString(const JsonValue& value, std::string defaultValue) {
  // Null is the one case that uses the default; other kinds go to ToText whatever they hold.
  if (value.IsNull()) return defaultValue;
  return ToText(value);
}

namespace {

// Components 0..n-1 of the record from the array's elements, over the default.
template <std::size_t N>
void ReadComponents(const JsonArray& a, std::array<float*, N> components) {
  // Elements beyond N are ignored, and components beyond the array's length keep what the caller
  // put there.
  std::size_t n = a.Count() < N ? a.Count() : N;
  // An element that cannot be read becomes 0, not the default's component. Over a default of (1,
  // 1, 1) the array [5, "x"] gives (5, 0, 1).
  for (std::size_t i = 0; i < n; ++i) *components[i] = JsonOperation::objectToFloat(a[i], 0);
}

}  // namespace

Vec2 JsonOperation::objectToVector2(const JsonValue& value, Vec2 defaultValue) {
  if (const Vec2* v = value.TryGet<Vec2>()) return *v;
  if (const JsonArray* a = value.TryGet<JsonArray>()) {
    // The default is copied first and the pointers go to the copy, so a short array overwrites
    // only its leading components.
    Vec2 r = defaultValue;
    ReadComponents<2>(*a, {&r.x, &r.y});
    return r;
  }
  return defaultValue;
}

Vec3 JsonOperation::objectToVector3(const JsonValue& value, Vec3 defaultValue) {
  if (const Vec3* v = value.TryGet<Vec3>()) return *v;
  if (const JsonArray* a = value.TryGet<JsonArray>()) {
    Vec3 r = defaultValue;
    ReadComponents<3>(*a, {&r.x, &r.y, &r.z});
    return r;
  }
  return defaultValue;
}

Vec4 JsonOperation::objectToVector4(const JsonValue& value, Vec4 defaultValue) {
  if (const Vec4* v = value.TryGet<Vec4>()) return *v;
  if (const JsonArray* a = value.TryGet<JsonArray>()) {
    Vec4 r = defaultValue;
    ReadComponents<4>(*a, {&r.x, &r.y, &r.z, &r.w});
    return r;
  }
  return defaultValue;
}

Quat JsonOperation::objectToQuaternion(const JsonValue& value, Quat defaultValue) {
  if (const Quat* q = value.TryGet<Quat>()) return *q;
  if (const JsonArray* a = value.TryGet<JsonArray>()) {
    // Unlike the vectors, a short array is refused whole, so a rotation is not mixed from two
    // sources. Elements after the fourth are ignored, and unreadable ones become 0.
    if (a->Count() < 4) return defaultValue;
    return Quat{objectToFloat((*a)[0], 0), objectToFloat((*a)[1], 0), objectToFloat((*a)[2], 0),
                objectToFloat((*a)[3], 0)};
  }
  return defaultValue;
}

JsonValue JsonOperation::objectToJsonableObject(const JsonValue& value) {
  // Builds a fresh array for each call, so the result shares no container with the input.
  auto floats = [](std::initializer_list<float> fs) {
    JsonArray a;
    a.Reserve(fs.size());
    for (float f : fs) a.Add(JsonValue(f));
    return JsonValue(std::move(a));
  };
  switch (value.Type()) {
    // The conversion does not descend into containers; a caller that wants their contents has to
    // walk them itself.
    case JsonType::Array:
    case JsonType::Object:
    case JsonType::Opaque:
    case JsonType::Action: return JsonValue();
    case JsonType::Vec2: {
      const Vec2& v = *value.TryGet<Vec2>();
      return floats({v.x, v.y});
    }
    case JsonType::Vec3: {
      const Vec3& v = *value.TryGet<Vec3>();
      return floats({v.x, v.y, v.z});
    }
    case JsonType::Vec4: {
      const Vec4& v = *value.TryGet<Vec4>();
      return floats({v.x, v.y, v.z, v.w});
    }
    case JsonType::Quat: {
      const Quat& v = *value.TryGet<Quat>();
      return floats({v.x, v.y, v.z, v.w});
    }
    case JsonType::Rgba: {
      const Rgba& c = *value.TryGet<Rgba>();
      JsonArray a;
      // Scales 0..1 to 0..255 and truncates, so 0.5 gives 127. A component above 1 wraps through
      // the low eight bits: 2.0 gives 510, stored as 254.
      for (float f : {c.r, c.g, c.b, c.a}) a.Add(JsonValue(static_cast<std::uint8_t>(TruncateToInt32(f * 255.0f))));
      return JsonValue(std::move(a));
    }
    // The remaining kinds, null included, are passed on unchanged.
    default: return value;
  }
}

}  // namespace Orvek::Utility
