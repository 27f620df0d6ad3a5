#pragma once
// JsonPatch: applies patch operations ({"op", "path", "value" / "from"}) to a tree
// through JsonPointer, and builds operation objects.
//
// Carried out: "add", "remove", "replace" and "move". "copy", "test" and unknown ops
// count as failed operations. Values that "add" and "replace" insert are deep copies,
// so a patch document never shares containers with the tree it changed. A list is not
// atomic: operations applied before a failure stay applied.
#include <string_view>

#include "base/json/json_value.h"

namespace Orvek::Utility {

class JsonPatch {
 public:
  JsonPatch() = delete;

  // Applies every element in order. With errabort true the first failure stops the list
  // and gives false; with errabort false failures are skipped and the result is true.
  // An element that is not an object is a failed operation.
  static bool Patch(const JsonObject& targetdic, const JsonArray& patchlist, bool errabort);
  // One operation; true when it succeeded.
  static bool Patch(const JsonObject& targetdic, const JsonObject& patchdic);
  // A list goes to the list form, an object to the one-operation form (errabort unused);
  // anything else gives false.
  static bool Patch(const JsonObject& targetdic, const JsonValue& patchobj, bool errabort);

  // New objects with their members in the order op, path, value/from. value is stored
  // as given, not copied.
  static JsonObject MakeAddPatch(std::string_view path, JsonValue value);
  static JsonObject MakeRemovePatch(std::string_view path);
  static JsonObject MakeReplacePatch(std::string_view path, JsonValue value);
  static JsonObject MakeMovePatch(std::string_view path, std::string_view from);
  static JsonObject MakeCopyPatch(std::string_view path, std::string_view from);
};

}  // namespace Orvek::Utility
