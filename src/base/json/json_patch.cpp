/*
 * Applies patch operations, given as dictionaries with an operation name and a path, to a JSON
 * object in place, and builds such dictionaries. A patch value is first sorted into a list or a
 * single operation; a list is then run one operation at a time, in order. Each operation is
 * checked for its required fields before the pointer functions change the tree. Since the target
 * is changed step by step, later operations see the results of earlier ones.
 */
#include "base/json/json_patch.h"

#include <string>
#include <utility>

#include "base/format.h"
#include "base/json/json_operation.h"
#include "base/json/json_pointer.h"

namespace Orvek::Utility {

// Nothing is rolled back: operations applied before a failure stay applied. With errabort false,
// failures are skipped and the result is true regardless; an empty list also gives true.
bool JsonPatch::Patch(const JsonObject& targetdic, const JsonArray& patchlist, bool errabort) {
  for (const JsonValue& element : patchlist) {
    const auto* op = element.TryGet<JsonObject>();
    const bool ok = op && Patch(targetdic, *op);
    if (!ok && errabort) return false;
  }
  return true;
}

bool JsonPatch::Patch(const JsonObject& targetdic, const JsonObject& patchdic) {
  const JsonValue* opValue = patchdic.Find("op");
  const JsonValue* pathValue = patchdic.Find("path");
  if (!opValue || !pathValue) return false;
  const auto* op = opValue->TryGet<std::string>();
  const auto* path = pathValue->TryGet<std::string>();
  if (!op || !path) return false;

  const JsonValue target(targetdic);
  if (*op == "add" || *op == "replace") {
    const JsonValue* value = patchdic.Find("value");
    if (!value) return false;
    // A deep copy keeps the target from sharing containers with the patch, so later edits to one
    // don't show in the other.
    JsonValue copy = JsonOperation::copyObject(*value);
    return *op == "add" ? JsonPointer::Add(target, *path, std::move(copy))
                        : JsonPointer::Replace(target, *path, std::move(copy));
  }
  if (*op == "remove") return JsonPointer::Remove(target, *path);
  if (*op == "move") {
    const JsonValue* from = patchdic.Find("from");
    // Null is refused here, before ToText could turn it into a path text.
    if (!from || from->IsNull()) return false;
    const std::string fromText = ToText(*from);
    return JsonPointer::Move(target, *path, fromText);
  }
  return false;
}

// errabort matters only for a list; a single operation always reports its own result.
bool JsonPatch::Patch(const JsonObject& targetdic, const JsonValue& patchobj, bool errabort) {
  if (const auto* list = patchobj.TryGet<JsonArray>()) return Patch(targetdic, *list, errabort);
  if (const auto* one = patchobj.TryGet<JsonObject>()) return Patch(targetdic, *one);
  return false;
}

JsonObject JsonPatch::MakeAddPatch(std::string_view path, JsonValue value) {
  return JsonObject{{"op", JsonValue("add")}, {"path", JsonValue(path)}, {"value", std::move(value)}};
}

JsonObject JsonPatch::MakeRemovePatch(std::string_view path) {
  return JsonObject{{"op", JsonValue("remove")}, {"path", JsonValue(path)}};
}

JsonObject JsonPatch::MakeReplacePatch(std::string_view path, JsonValue value) {
  return JsonObject{{"op", JsonValue("replace")}, {"path", JsonValue(path)}, {"value", std::move(value)}};
}

JsonObject JsonPatch::MakeMovePatch(std::string_view path, std::string_view from) {
  return JsonObject{{"op", JsonValue("move")}, {"path", JsonValue(path)}, {"from", JsonValue(from)}};
}

JsonObject JsonPatch::MakeCopyPatch(std::string_view path, std::string_view from) {
  return JsonObject{{"op", JsonValue("copy")}, {"path", JsonValue(path)}, {"from", JsonValue(from)}};
}

}  // namespace Orvek::Utility
