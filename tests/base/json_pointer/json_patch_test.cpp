/*
 * Checks patch operations applied to a JSON object in place, given as a single operation, as a
 * list, or as a value whose kind decides between the two. Success is reported by a bool, and a
 * refused operation leaves the document as it was. The builders produce operation objects that
 * hold the caller's value itself, while applying one stores a deep copy, so a patch can be changed
 * or reused later without touching the tree. Lists are applied in order with no rollback, and a
 * flag decides whether a failure stops them.
 */
#include "base/json/json_patch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"

namespace {

using Orvek::Platform::ReadJson;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonPatch;
using Orvek::Utility::JsonValue;

std::string Json(const JsonValue& v) { return JsonOperation::objectToJson(v); }
JsonObject Obj(const char* text) { return ReadJson(text).AsObject(); }

TEST(JsonPatchTest, OneOperation) {
  struct Case {
    const char* doc;
    const char* op;
    bool ok;
    const char* after;
  };
  const Case cases[] = {
      {R"({"a":1})", R"({"op":"add","path":"/b","value":[2]})", true, R"({"a":1,"b":[2]})"},
      {R"({"a":1})", R"({"op":"add","path":"/b","value":null})", true, R"({"a":1,"b":null})"},
      {R"({"a":1})", R"({"op":"add","path":"/b"})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"remove","path":"/a"})", true, R"({})"},
      {R"({"a":1})", R"({"op":"replace","path":"/a","value":"x"})", true, R"({"a":"x"})"},
      {R"({"a":1})", R"({"op":"replace","path":"/a"})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"move","path":"/b","from":"/a"})", true, R"({"b":1})"},
      {R"({"a":1})", R"({"op":"move","path":"/b","from":null})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"move","path":"/b"})", false, R"({"a":1})"},
      {R"({"0":1})", R"({"op":"move","path":"/b","from":0})", true, R"({"b":1})"},  // from by its text form
      {R"({"a":1})", R"({"op":"copy","path":"/b","from":"/a"})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"test","path":"/a","value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"Add","path":"/b","value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":null,"path":"/b","value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"add","path":1,"value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"path":"/b","value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"add","value":1})", false, R"({"a":1})"},
      {R"({"a":1})", R"({"op":"add","path":"","value":1})", false, R"({"a":1})"},
  };
  for (const auto& c : cases) {
    // const protects only the handle, not the members behind it, so Patch can still change the
    // document through it.
    const JsonObject doc = Obj(c.doc);
    // The key "value" must be present but may be null: add with null stores a null, while add
    // without it fails. Operation names are matched exactly, so "Add" is refused. A numeric from
    // is turned into text, so 0 names the member "0", while a null from counts as missing.
    EXPECT_EQ(JsonPatch::Patch(doc, Obj(c.op)), c.ok) << c.op;
    EXPECT_EQ(Json(doc), c.after) << c.op;
  }
}

TEST(JsonPatchTest, InsertedValuesAreDeepCopies) {
  const JsonObject doc = Obj(R"({"a":[0]})");
  // The builder keeps this value without copying it, so the independence checked below has to come
  // from Patch.
  const JsonObject add = JsonPatch::MakeAddPatch("/b", ReadJson(R"({"k":[1]})"));
  const JsonObject replace = JsonPatch::MakeReplacePatch("/a", ReadJson("[2]"));
  ASSERT_TRUE(JsonPatch::Patch(doc, add));
  ASSERT_TRUE(JsonPatch::Patch(doc, replace));
  // Changing the patch documents afterwards must not reach the tree.
  JsonArray(add.At("value").AsObject().At("k").AsArray())[0] = JsonValue(9);
  // The temporary handle shares the list inside the patch, so this really changes the patch;
  // without a copy, a would print [2,9].
  JsonArray(replace.At("value").AsArray()).Add(JsonValue(9));
  EXPECT_EQ(Json(JsonValue(doc)), R"({"a":[2],"b":{"k":[1]}})");
}

TEST(JsonPatchTest, ListStopsAtTheFirstFailureOnlyWithErrabort) {
  const char* list = R"([{"op":"add","path":"/x","value":1},
                         {"op":"remove","path":"/missing"},
                         {"op":"add","path":"/y","value":2}])";
  const JsonObject aborted = Obj("{}");
  // x is added, the removal of a missing member fails, and the list ends there, so y is never
  // reached. The earlier change stays, which means a false result can leave a partly patched
  // document.
  EXPECT_FALSE(JsonPatch::Patch(aborted, ReadJson(list).AsArray(), true));
  EXPECT_EQ(Json(JsonValue(aborted)), R"({"x":1})");

  const JsonObject skipped = Obj("{}");
  // Without the flag the failed removal is passed over and the result is still true, so true does
  // not mean that every operation worked.
  EXPECT_TRUE(JsonPatch::Patch(skipped, ReadJson(list).AsArray(), false));
  EXPECT_EQ(Json(JsonValue(skipped)), R"({"x":1,"y":2})");

  // An element that is not an operation object is a failure like any other.
  const JsonObject odd = Obj("{}");
  // The number 3 comes first, so with the flag set nothing is applied, while without it the add
  // that follows still runs.
  EXPECT_FALSE(JsonPatch::Patch(odd, ReadJson(R"([3, {"op":"add","path":"/z","value":0}])").AsArray(), true));
  EXPECT_EQ(Json(JsonValue(odd)), "{}");
  EXPECT_TRUE(JsonPatch::Patch(odd, ReadJson(R"([3, {"op":"add","path":"/z","value":0}])").AsArray(), false));
  EXPECT_EQ(Json(JsonValue(odd)), R"({"z":0})");

  // An empty list has nothing that can fail, so it succeeds even with the flag set.
  EXPECT_TRUE(JsonPatch::Patch(odd, JsonArray(), true));
}

TEST(JsonPatchTest, AnyFormDispatchesOnTheKind) {
  const JsonObject doc = Obj(R"({"a":1})");
  EXPECT_TRUE(JsonPatch::Patch(doc, JsonValue(JsonPatch::MakeRemovePatch("/a")), true));
  // The member is already gone, so this removal fails. The flag has no effect on a single
  // operation: false does not turn the failure into a success as it does for a list.
  EXPECT_FALSE(JsonPatch::Patch(doc, JsonValue(JsonPatch::MakeRemovePatch("/a")), false));
  EXPECT_FALSE(JsonPatch::Patch(doc, ReadJson(R"([{"op":"remove","path":"/a"}])"), true));
  // The same failing removal as above, but as a list element without the flag it is skipped and
  // the call reports true.
  EXPECT_TRUE(JsonPatch::Patch(doc, ReadJson(R"([{"op":"remove","path":"/a"}])"), false));
  // Only objects and lists are accepted. The string "[]" is not parsed as JSON, so it is refused
  // like null and the number.
  for (const JsonValue& other : {JsonValue(), JsonValue("[]"), JsonValue(1)})
    EXPECT_FALSE(JsonPatch::Patch(doc, other, false));
}

TEST(JsonPatchTest, BuildersKeepMemberOrderAndShareTheValue) {
  const JsonArray value{JsonValue(1)};
  const JsonObject add = JsonPatch::MakeAddPatch("/a", value);
  EXPECT_EQ(Json(JsonValue(add)), R"({"op":"add","path":"/a","value":[1]})");
  // Equality of lists is by identity, so this shows that the patch holds the caller's list and not
  // a copy of it.
  EXPECT_EQ(add.At("value"), JsonValue(value));
  EXPECT_EQ(Json(JsonValue(JsonPatch::MakeRemovePatch("/a"))), R"({"op":"remove","path":"/a"})");
  EXPECT_EQ(Json(JsonValue(JsonPatch::MakeReplacePatch("/a", JsonValue()))),
            R"({"op":"replace","path":"/a","value":null})");
  // The destination is the first argument and the source the second, so this describes moving /b
  // to /a. Swapping them would still build a valid patch, but in the other direction.
  EXPECT_EQ(Json(JsonValue(JsonPatch::MakeMovePatch("/a", "/b"))), R"({"op":"move","path":"/a","from":"/b"})");
  EXPECT_EQ(Json(JsonValue(JsonPatch::MakeCopyPatch("/a", "/b"))), R"({"op":"copy","path":"/a","from":"/b"})");
}

}  // namespace
