#pragma once
// JsonPointer: addresses values of a JsonValue tree with "/"-separated reference tokens
// ("~1" for "/", "~0" for "~"), and adds, removes, replaces and moves them in place.
// Unlike the dotted paths of JsonOperation it reaches keys holding "." or "[".
//
// Leniencies: a pointer without the leading "/" is accepted; an array index token is
// any text the 32-bit integer parse takes (sign, leading zeros, surrounding white
// space); "-" appends in Add and removes the last element in Remove. The empty pointer
// (the whole tree) reads the tree but cannot be added to, removed or replaced.
//
// A pointer is "string or null": pass std::nullopt for null. Failures are false results,
// never exceptions. Nothing here keeps a reference to a tree after returning; values
// read are handles sharing the tree's containers, and values stored are not copied.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Utility {

class JsonPointer {
 public:
  using Pointer = std::optional<std::string_view>;

  JsonPointer() = delete;

  // The unescaped reference tokens; nullopt for a null pointer, none for "".
  static std::optional<std::vector<std::string>> getPartArray(Pointer jsonPath);
  // The container holding the location the last token names (target itself for one
  // token), or null when the walk fails or meets null on the way.
  static JsonValue getPatchTarget(const JsonValue& target, const std::vector<std::string>& pa);

  // A walk that meets null before the last token stops there and succeeds with null.
  static bool TryGetValue(const JsonValue& target, Pointer path, JsonValue& value);
  static JsonValue GetValue(const JsonValue& target, Pointer path, JsonValue defaultvalue);
  // What TryGetValue answers.
  static bool Exist(const JsonValue& target, Pointer path);

  // Into an object: a new member at the end, or the member's value replaced in place.
  // Into an array: "-" appends; an index below the count inserts there.
  static bool Add(const JsonValue& target, Pointer path, JsonValue value);
  static bool Remove(const JsonValue& target, Pointer path);
  // Only an existing member or element is replaced.
  static bool Replace(const JsonValue& target, Pointer path, JsonValue value);
  // Removes the value at from and adds that same value (not a copy) at path. When the
  // add fails the value stays removed. Moving the whole tree (from "") fails.
  static bool Move(const JsonValue& target, Pointer path, Pointer from);
  // Not carried out: always false, the tree unchanged.
  static bool Copy(const JsonValue& target, Pointer path, Pointer from);
};

}  // namespace Orvek::Utility
