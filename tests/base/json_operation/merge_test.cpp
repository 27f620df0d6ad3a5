/*
 * Checks how JSON trees are copied and merged, mostly by comparing the results as compact text.
 * That text shows content and member order but not whether two values share a container, so
 * equality is used for that: two containers compare equal here only when they are the same one.
 * Much of the checking is therefore about ownership, that is, which calls rebuild the source's
 * containers in the destination and which pass them on as they are. The last test runs copy, merge
 * and the writers over one very deep tree.
 */
#include <gtest/gtest.h>

#include "base/json/json_operation.h"

using namespace Orvek::Utility;
using J = JsonOperation;

namespace {

std::string Json(const JsonValue& v) { return J::objectToJson(v); }

}  // namespace

TEST(CopyObject, DeepCopiesContainers) {
  JsonObject inner{{"b", 2}};
  JsonValue src = JsonObject{{"a", JsonArray{1, inner}}, {"s", "text"}};
  JsonValue copy = J::copyObject(src);
  EXPECT_EQ(Json(copy), R"({"a":[1,{"b":2}],"s":"text"})");
  EXPECT_NE(copy, src);

  // AsObject and getList hand out the copy's own containers, so the two writes below change copy
  // while src must still print its old text.
  JsonObject copiedInner = J::get(copy, "a[1]").AsObject();
  EXPECT_NE(copiedInner, inner);
  copiedInner.Set("b", 99);
  J::getList(copy, "a", JsonArray()).Add(3);
  EXPECT_EQ(Json(src), R"({"a":[1,{"b":2}],"s":"text"})");

  EXPECT_EQ(J::copyObject(nullptr), JsonValue());
  EXPECT_EQ(J::copyObject(2.5f), JsonValue(2.5f));
}

TEST(MergeList, ByPosition) {
  struct Case {
    JsonArray dst, src;
    const char* after;
  } cases[] = {
      {{1, 2, 3}, {"x"}, R"(["x",2,3])"},
      {{1, 2, 3}, {7, 8, 9, 10}, "[7,8,9,10]"},
      {{}, {}, "[]"},
      {{JsonObject{{"p", 1}, {"q", 2}}}, {JsonObject{{"p", 9}}}, R"([{"p":9}])"},
  };
  for (auto& c : cases) {
    // Elements are replaced by position and the rest is kept: [1,2,3] with ["x"] gives ["x",2,3],
    // while a longer source appends its tail. An object element is replaced whole, so
    // {"p":1,"q":2} against {"p":9} loses q.
    J::margeList(c.dst, c.src);
    EXPECT_EQ(Json(c.dst), c.after);
  }

  JsonObject srcElement{{"k", 1}};
  JsonArray dst;
  J::margeList(dst, JsonArray{srcElement});
  EXPECT_NE(dst[0], JsonValue(srcElement));  // copied, not shared

  JsonArray self{JsonArray{1}, 2};
  // Source and destination are one list here, so the merge must neither grow it while walking it
  // nor lose the nested [1].
  J::margeList(self, self);
  EXPECT_EQ(Json(self), "[[1],2]");
}

TEST(MergeDictionary, ObjectsByKeyArraysByPositionScalarsReplace) {
  struct Case {
    JsonObject dst, src;
    const char* after;
  } cases[] = {
      {{{"a", JsonObject{{"x", 1}, {"y", 2}}}, {"b", 5}},
       {{"a", JsonObject{{"y", 3}, {"z", 4}}}, {"b", nullptr}, {"c", JsonArray{1}}},
       R"({"a":{"x":1,"y":3,"z":4},"b":null,"c":[1]})"},
      {{{"a", 5}}, {{"a", JsonObject{{"k", 1}}}}, R"({"a":{"k":1}})"},
      {{{"a", JsonObject{{"k", 1}}}}, {{"a", 5}}, R"({"a":5})"},
      {{{"a", JsonArray{JsonObject{{"p", 1}, {"q", 2}}}}}, {{"a", JsonArray{JsonObject{{"p", 9}}}}},
       R"({"a":[{"p":9}]})"},
      {{{"a", JsonArray{1, 2}}}, {{"a", JsonObject{}}}, R"({"a":{}})"},
      {{{"a", JsonObject{}}}, {{"a", JsonArray{3}}}, R"({"a":[3]})"},
  };
  for (auto& c : cases) {
    // A null in src counts as a value, so b turns from 5 into null and is not removed. Existing
    // keys keep their place and new ones go to the end.
    J::margeDictionary(c.dst, c.src);
    EXPECT_EQ(Json(c.dst), c.after);
  }

  // Containers of src are rebuilt in dst, never shared.
  JsonObject src{{"o", JsonObject{{"k", 1}}}, {"l", JsonArray{1}}};
  JsonObject dst;
  J::margeDictionary(dst, src);
  J::set(dst, "o.k", 2);
  // Index 1 equals the length of the one-element list, so this appends. If the list were shared,
  // src would print [1,2].
  J::set(dst, "l[1]", 2);
  EXPECT_EQ(Json(src), R"({"o":{"k":1},"l":[1]})");
  // An existing container of dst is merged into, not replaced.
  JsonObject kept{{"x", 1}};
  JsonObject into{{"o", kept}};
  J::margeDictionary(into, src);
  EXPECT_EQ(into.At("o"), JsonValue(kept));
  EXPECT_EQ(Json(kept), R"({"x":1,"k":1})");

  J::margeDictionary(JsonValue(), src);  // null dst: nothing to do
  JsonObject self{{"a", JsonObject{{"b", 1}}}, {"c", JsonArray{2}}};
  J::margeDictionary(self, self);
  EXPECT_EQ(Json(self), R"({"a":{"b":1},"c":[2]})");
}

TEST(MergeDictionary, AliasesRouteKeysThroughPaths) {
  struct Case {
    JsonObject alias;
    const char* after;
  } cases[] = {
      {{{"n", "user.name"}}, R"({"user":{"name":"abc"},"id":3})"},
      {{{"n", JsonArray{"user.name", "title"}}}, R"({"user":{"name":"abc"},"id":3,"title":"abc"})"},
      {{{"n", "nobody.name"}}, R"({"user":{},"id":3})"},
      {{{"n", nullptr}}, R"({"user":{},"id":3})"},
      {{{"n", 5}}, R"({"user":{},"id":3})"},
      {{{"id", "user.(sel)"}}, R"({"user":3,"n":"abc"})"},  // "(sel)" is missing in dst, leaving "user."
  };
  for (auto& c : cases) {
    JsonObject dst{{"user", JsonObject{}}};
    // A key with an alias is written to the alias path and not under its own name. When the path
    // cannot be followed, or the alias is null or a number, the value is dropped. In the last case
    // "user.(sel)" shrinks to "user.", whose single segment is user, so 3 replaces the object
    // there.
    J::margeDictionaryWithAlias(dst, JsonObject{{"n", "abc"}, {"id", 3}}, c.alias);
    EXPECT_EQ(Json(dst), c.after);
  }

  // Sub-paths in an alias resolve against dst.
  JsonObject dst{{"slot", "b"}, {"box", JsonObject{}}};
  J::margeDictionaryWithAlias(dst, JsonObject{{"v", 1}}, JsonObject{{"v", "box.(slot)"}});
  EXPECT_EQ(Json(dst), R"({"slot":"b","box":{"b":1}})");

  // Values written through an alias are the source's own containers.
  JsonObject payload{{"k", 1}};
  JsonObject target{{"user", JsonObject{}}};
  // Unlike the plain merge, this puts payload itself into target, so later changes to one are
  // visible through the other.
  J::margeDictionaryWithAlias(target, JsonObject{{"p", payload}}, JsonObject{{"p", "user.data"}});
  EXPECT_EQ(J::get(target, "user.data"), JsonValue(payload));

  // No alias object: a plain merge.
  JsonObject plain{{"a", 1}};
  J::margeDictionaryWithAlias(plain, JsonObject{{"b", JsonArray{1}}}, nullptr);
  EXPECT_EQ(Json(plain), R"({"a":1,"b":[1]})");
}

TEST(JoinDictionary, MergesIntoTheFirst) {
  JsonObject second{{"x", 1}};
  // With one side null the other is returned itself, not a copy.
  EXPECT_EQ(J::joinDictionary(nullptr, second), JsonValue(second));
  EXPECT_EQ(J::joinDictionary(second, nullptr), JsonValue(second));
  EXPECT_EQ(J::joinDictionary(nullptr, nullptr), JsonValue());

  JsonObject first{{"a", 1}};
  JsonValue joined = J::joinDictionary(first, JsonObject{{"a", 2}, {"b", 3}});
  EXPECT_EQ(joined, JsonValue(first));
  EXPECT_EQ(Json(first), R"({"a":2,"b":3})");
}

// The reader allows nesting to 512; every operation must handle a tree that deep.
TEST(DeepTrees, AllOperationsHandleTheReaderDepthLimit) {
  JsonValue root = JsonObject();
  JsonValue node = root;
  // Even steps add an array and odd steps an object, so objects and arrays alternate and the
  // innermost value, from step 511, is an empty object.
  for (int i = 0; i < 512; ++i) {
    JsonValue child = (i % 2) ? JsonValue(JsonObject{}) : JsonValue(JsonArray{});
    // TryGet yields a pointer to const, so the handle is copied in order to write. The copy refers
    // to the same container, which is how the child reaches the tree.
    if (const JsonObject* o = node.TryGet<JsonObject>()) JsonObject(*o).Set("k", child);
    else JsonArray(*node.TryGet<JsonArray>()).Add(child);
    node = child;
  }
  JsonValue copy = J::copyObject(root);
  std::string compact = J::objectToJson(copy);
  EXPECT_EQ(compact, J::objectToJson(root));
  // 256 objects holding {"k":...}, 256 arrays [...], the innermost object {}.
  EXPECT_EQ(compact.size(), 256u * 6 + 256 * 2 + 2);
  JsonObject merged;
  J::margeDictionary(merged, root.AsObject());
  EXPECT_EQ(J::objectToJson(merged), compact);
  EXPECT_FALSE(J::objectToFormatJson(root).empty());
  EXPECT_FALSE(J::objectToFormatJsonFistComma(root).empty());
  EXPECT_FALSE(J::objectToYaml(root).empty());
}
