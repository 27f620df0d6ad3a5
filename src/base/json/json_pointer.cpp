/*
 * Splits pointer text into unescaped tokens, walks a JsonValue tree one token at a time, and reads
 * or edits what it reaches. Reads follow all the tokens; Add, Remove and Replace stop one short,
 * take the parent container and apply the last token to it as a key or an index. The parent is a
 * local handle sharing its container with the tree, so edits through it show in the caller's tree
 * although target is const. Move is built from a read, a Remove and an Add.
 */
#include "base/json/json_pointer.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace Orvek::Utility {

namespace {

bool IsWhite(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The integer parse the converters use: optional sign and decimal digits with white
// space around them, within the 32-bit range.
bool ParseIndex(std::string_view s, std::int64_t& out) noexcept {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  std::int64_t mag = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    mag = mag * 10 + (c - '0');
    // Checked after each digit, so mag cannot overflow on long input. The bound is one above the
    // 32-bit maximum to let -2147483648 through; the check on v below then turns away +2147483648.
    if (mag > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  const std::int64_t v = negative ? -mag : mag;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  out = v;
  return true;
}

// An index i with 0 <= i < count.
bool ElementIndex(const std::string& token, std::size_t count, std::size_t& out) noexcept {
  std::int64_t i = 0;
  // The sign is tested before the cast, so a negative index never becomes a huge unsigned one.
  // "-0" parses to 0 and names the first element.
  if (!ParseIndex(token, i) || i < 0 || static_cast<std::uint64_t>(i) >= count) return false;
  out = static_cast<std::size_t>(i);
  return true;
}

// The container decides how a token is read: "0" is a key in an object and an index in an array.
// "-" names no element here, because ParseIndex finds no digits after the sign.
bool Step(const JsonValue& cur, const std::string& token, JsonValue& next) {
  if (const auto* obj = cur.TryGet<JsonObject>()) {
    const JsonValue* member = obj->Find(token);
    if (!member) return false;
    next = *member;
    return true;
  }
  if (const auto* arr = cur.TryGet<JsonArray>()) {
    std::size_t i = 0;
    if (!ElementIndex(token, arr->Count(), i)) return false;
    next = (*arr)[i];
    return true;
  }
  return false;
}

// "~1" is "/" and "~0" is "~"; read in one pass this equals replacing every "~1" first
// and then every "~0", so "~01" gives "~1", not "/".
std::string Unescape(std::string_view raw) {
  std::string token;
  token.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A "~" at the end or before any other character is kept as it is, so "a~2" stays "a~2".
    if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
      token.push_back(raw[i + 1] == '1' ? '/' : '~');
      ++i;
    } else {
      token.push_back(raw[i]);
    }
  }
  return token;
}

// The parent container and last token of a pointer that names a location below the
// root; false for a null or empty pointer or an unreachable parent.
bool ParentAndLast(const JsonValue& target, JsonPointer::Pointer path, JsonValue& parent, std::string& last) {
  auto tokens = JsonPointer::getPartArray(path);
  if (!tokens || tokens->empty()) return false;
  parent = JsonPointer::getPatchTarget(target, *tokens);
  // The walk to the parent never reads the last token, so it can be moved out.
  last = std::move(tokens->back());
  return !parent.IsNull();
}

}  // namespace

std::optional<std::vector<std::string>> JsonPointer::getPartArray(Pointer jsonPath) {
  if (!jsonPath) return std::nullopt;
  std::vector<std::string> tokens;
  std::string_view rest = *jsonPath;
  if (rest.empty()) return tokens;
  // Only one leading slash is dropped: "/a/b" and "a/b" both give a, b, while "/" gives one empty
  // token, which names the key "".
  if (rest.front() == '/') rest.remove_prefix(1);
  for (;;) {
    const std::size_t slash = rest.find('/');
    tokens.push_back(Unescape(rest.substr(0, slash)));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return tokens;
}

JsonValue JsonPointer::getPatchTarget(const JsonValue& target, const std::vector<std::string>& pa) {
  JsonValue cur = target;
  // Written as k + 1 < size so that an empty list does not wrap around; it yields target itself.
  for (std::size_t k = 0; k + 1 < pa.size(); ++k) {
    if (cur.IsNull()) return JsonValue();
    JsonValue next;
    if (!Step(cur, pa[k], next)) return JsonValue();
    cur = std::move(next);
  }
  return cur;
}

bool JsonPointer::TryGetValue(const JsonValue& target, Pointer path, JsonValue& value) {
  value = JsonValue();
  const auto tokens = getPartArray(path);
  if (!tokens) return false;
  JsonValue cur = target;
  for (const auto& token : *tokens) {
    // With {"a":null}, "/a/b" therefore reads as null and exists, yet Add and Replace fail there
    // because their parent is null.
    if (cur.IsNull()) break;
    JsonValue next;
    if (!Step(cur, token, next)) return false;
    cur = std::move(next);
  }
  value = std::move(cur);
  return true;
}

JsonValue JsonPointer::GetValue(const JsonValue& target, Pointer path, JsonValue defaultvalue) {
  JsonValue value;
  // A null found in the tree is returned as null; the default stands in only for a failed walk.
  return TryGetValue(target, path, value) ? value : defaultvalue;
}

bool JsonPointer::Exist(const JsonValue& target, Pointer path) {
  JsonValue value;
  return TryGetValue(target, path, value);
}

bool JsonPointer::Add(const JsonValue& target, Pointer path, JsonValue value) {
  JsonValue parent;
  std::string t;
  if (!ParentAndLast(target, path, parent, t)) return false;
  if (auto* obj = parent.TryGet<JsonObject>()) {
    obj->Set(t, std::move(value));
    return true;
  }
  if (auto* arr = parent.TryGet<JsonArray>()) {
    if (t == "-") {
      arr->Add(std::move(value));
      return true;
    }
    std::size_t i = 0;
    // An index equal to the count fails: in a list of three, "3" is refused and "-" is the way to
    // append.
    if (!ElementIndex(t, arr->Count(), i)) return false;
    arr->Insert(i, std::move(value));
    return true;
  }
  return false;
}

bool JsonPointer::Remove(const JsonValue& target, Pointer path) {
  JsonValue parent;
  std::string t;
  if (!ParentAndLast(target, path, parent, t)) return false;
  if (auto* obj = parent.TryGet<JsonObject>()) return obj->Remove(t);
  if (auto* arr = parent.TryGet<JsonArray>()) {
    if (t == "-") {
      // Without this check Count() - 1 would wrap around on an empty array.
      if (arr->Empty()) return false;
      arr->RemoveAt(arr->Count() - 1);
      return true;
    }
    std::size_t i = 0;
    if (!ElementIndex(t, arr->Count(), i)) return false;
    arr->RemoveAt(i);
    return true;
  }
  return false;
}

bool JsonPointer::Replace(const JsonValue& target, Pointer path, JsonValue value) {
  JsonValue parent;
  std::string t;
  if (!ParentAndLast(target, path, parent, t)) return false;
  if (auto* obj = parent.TryGet<JsonObject>()) {
    JsonValue* member = obj->Find(t);
    if (!member) return false;
    *member = std::move(value);
    return true;
  }
  if (auto* arr = parent.TryGet<JsonArray>()) {
    std::size_t i = 0;
    if (!ElementIndex(t, arr->Count(), i)) return false;
    (*arr)[i] = std::move(value);
    return true;
  }
  return false;
}

bool JsonPointer::Move(const JsonValue& target, Pointer path, Pointer from) {
  JsonValue value;
  // A null from fails here, so from can be dereferenced below.
  if (!TryGetValue(target, from, value)) return false;
  // The whole tree cannot be removed; adding it below itself would make it contain itself.
  if (from->empty()) return false;
  // The value handle taken above keeps the value alive through the removal. path is resolved
  // afterwards, against shifted indexes: in [a,b,c], moving "/0" to "/1" gives [b,a,c], while "/2"
  // fails since only two elements remain.
  Remove(target, from);
  return Add(target, path, std::move(value));
}

bool JsonPointer::Copy(const JsonValue&, Pointer, Pointer) { return false; }

}  // namespace Orvek::Utility
