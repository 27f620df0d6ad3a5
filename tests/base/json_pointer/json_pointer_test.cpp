/*
 * Checks how JSON pointer strings are split into tokens, resolved against a document and used to
 * change it in place. The tests parse a short JSON text with ReadJson, run a pointer call on it,
 * and many of them then compare the document's compact text, so a side effect shows up as well as
 * a wrong return value. A JsonValue refers to a shared container, which lets Add, Remove, Replace
 * and Move alter a document passed as const.
 */
#include "base/json/json_pointer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"

namespace {

using Orvek::Platform::ReadJson;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonOperation;
using Orvek::Utility::JsonPointer;
using Orvek::Utility::JsonValue;
using Tokens = std::vector<std::string>;

// Compact text keeps the members in their stored order, so comparing it checks position as well as
// content.
std::string Json(const JsonValue& v) { return JsonOperation::objectToJson(v); }

// The leading slash is optional, and each further slash starts a new token, so "/a/" ends in an
// empty one. "~01" must give "~1": turning ~0 into a tilde first and then looking for ~1 would
// wrongly give "/". A tilde before any other character stays, so "~~1~2" gives "~/~2".
TEST(JsonPointerTest, SplitsAndUnescapesTokens) {
  struct Case {
    const char* pointer;
    Tokens tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"/", {""}},
      {"/a~1b/c~0d", {"a/b", "c~d"}},
      {"a/b", {"a", "b"}},
      {"/a//b", {"a", "", "b"}},
      {"/a/", {"a", ""}},
      {"/~01", {"~1"}},
      {"/~10", {"/0"}},
      {"/~~1~2", {"~/~2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonPointer::getPartArray(c.pointer), c.tokens) << c.pointer;
  // A missing pointer differs from an empty one: "" gives an empty token list, which names the
  // whole document.
  EXPECT_EQ(JsonPointer::getPartArray(std::nullopt), std::nullopt);
}

// An array index may carry spaces, a plus sign or leading zeros, so "+01" reads as 1. An index
// that is negative, past the end, not a number or too large for 32 bits is reported as not found
// and does not throw.
TEST(JsonPointerTest, TryGetValueWalksObjectsAndArrays) {
  // "/m~0/0/1/0" goes from [[0,[5]]] to [0,[5]], then to [5], then to 5. In "/a~1b/" the trailing
  // slash selects the empty key.
  const JsonValue doc = ReadJson(R"({"list":[10,20],"a/b":{"":1},"n":null,"s":"x","m~":[[0,[5]]]})");
  struct Case {
    const char* pointer;
    bool found;
    const char* value;  // compact text of the value found
  };
  const Case cases[] = {
      {"/list/1", true, "20"},
      {"/list/ 0 ", true, "10"},
      {"/list/+01", true, "20"},
      {"/list/2", false, "null"},
      {"/list/-1", false, "null"},
      {"/list/-", false, "null"},
      {"/list/x", false, "null"},
      {"/list/", false, "null"},
      {"/list/99999999999", false, "null"},
      {"/a~1b/", true, "1"},
      {"/m~0/0/1/0", true, "5"},
      {"list/0", true, "10"},
      {"/missing", false, "null"},
      {"/s/0", false, "null"},       // a scalar has no members
      {"/n", true, "null"},
      {"/n/deeper/still", true, "null"},  // the walk stops at null
  };
  for (const auto& c : cases) {
    // The old content shows that a failed lookup overwrites the output with null.
    JsonValue got = JsonValue("stale");
    EXPECT_EQ(JsonPointer::TryGetValue(doc, c.pointer, got), c.found) << c.pointer;
    EXPECT_EQ(Json(got), c.value) << c.pointer;
    EXPECT_EQ(JsonPointer::Exist(doc, c.pointer), c.found) << c.pointer;
  }
  JsonValue whole;
  EXPECT_TRUE(JsonPointer::TryGetValue(doc, "", whole));
  EXPECT_EQ(whole, doc);  // the same container, not a copy
  // Here whole still holds the document from the call before, so the null below proves that this
  // call cleared it.
  EXPECT_FALSE(JsonPointer::TryGetValue(doc, std::nullopt, whole));
  EXPECT_TRUE(whole.IsNull());
}

// The default covers a missing path only. A member that is present with the value null comes back
// as null.
TEST(JsonPointerTest, GetValueFallsBackToTheDefault) {
  const JsonValue doc = ReadJson(R"({"a":null,"b":2})");
  EXPECT_EQ(JsonPointer::GetValue(doc, "/missing", JsonValue(7)), JsonValue(7));
  EXPECT_EQ(JsonPointer::GetValue(doc, "/b", JsonValue(7)), JsonValue(2LL));
  EXPECT_TRUE(JsonPointer::GetValue(doc, "/a", JsonValue(7)).IsNull());
}

// The walk uses all tokens but the last, and the last one need not exist: {"x"} gives the root
// although it has no x. A missing parent and a null parent both give null.
TEST(JsonPointerTest, GetPatchTargetIsTheParentOfTheLastToken) {
  const JsonValue doc = ReadJson(R"({"a":{"b":[1]},"n":null})");
  EXPECT_EQ(JsonPointer::getPatchTarget(doc, {"x"}), doc);
  EXPECT_EQ(JsonPointer::getPatchTarget(doc, {"a", "b", "0"}), doc.AsObject().At("a").AsObject().At("b"));
  EXPECT_TRUE(JsonPointer::getPatchTarget(doc, {"z", "b"}).IsNull());
  EXPECT_TRUE(JsonPointer::getPatchTarget(doc, {"n", "b", "c"}).IsNull());
}

// One change to a fresh copy of a document, and the document afterwards.
struct ChangeCase {
  const char* doc;
  const char* pointer;
  bool ok;
  // Failing cases state this too, because a false result alone does not say whether the document
  // was changed.
  const char* after;
};

// On an array an index inserts before the element already there, and an index equal to the length
// is refused: with two elements, 2 fails and "-" appends. On an object an existing key keeps its
// position. The parent must already exist as a container, and the empty pointer has no parent.
TEST(JsonPointerTest, AddInsertsAppendsOrReplacesInPlace) {
  const ChangeCase cases[] = {
      {R"({"list":[10,20]})", "/list/-", true, R"({"list":[10,20,30]})"},
      {R"({"list":[10,20]})", "/list/0", true, R"({"list":[30,10,20]})"},
      {R"({"list":[10,20]})", "/list/1", true, R"({"list":[10,30,20]})"},
      {R"({"list":[10,20]})", "/list/2", false, R"({"list":[10,20]})"},
      {R"({"list":[10,20]})", "/list/x", false, R"({"list":[10,20]})"},
      {R"({"obj":{"k":0,"j":1}})", "/obj/k", true, R"({"obj":{"k":30,"j":1}})"},
      {R"({"obj":{"k":0}})", "/obj/new", true, R"({"obj":{"k":0,"new":30}})"},
      {R"({})", "/obj/k", false, R"({})"},
      {R"({"s":"x"})", "/s/k", false, R"({"s":"x"})"},
      {R"({"n":null})", "/n/k", false, R"({"n":null})"},
      {R"({"a":1})", "", false, R"({"a":1})"},
      {R"({"a":1})", "/", true, R"({"a":1,"":30})"},
  };
  for (const auto& c : cases) {
    const JsonValue doc = ReadJson(c.doc);
    EXPECT_EQ(JsonPointer::Add(doc, c.pointer, JsonValue(30)), c.ok) << c.doc << " " << c.pointer;
    EXPECT_EQ(Json(doc), c.after) << c.doc << " " << c.pointer;
  }
  const JsonValue doc = ReadJson("{}");
  EXPECT_FALSE(JsonPointer::Add(doc, std::nullopt, JsonValue(1)));
}

// Here "-" means the last element, whereas a lookup finds nothing there. On an empty array it
// fails.
TEST(JsonPointerTest, RemoveDeletesMembersAndElements) {
  const ChangeCase cases[] = {
      {R"({"list":[1,2]})", "/list/-", true, R"({"list":[1]})"},
      {R"({"list":[]})", "/list/-", false, R"({"list":[]})"},
      {R"({"list":[1,2,3]})", "/list/0", true, R"({"list":[2,3]})"},
      {R"({"list":[1,2]})", "/list/2", false, R"({"list":[1,2]})"},
      {R"({"y":1})", "/x", false, R"({"y":1})"},
      {R"({"y":1,"z":2})", "/y", true, R"({"z":2})"},
      {R"({"y":1})", "", false, R"({"y":1})"},
      {R"({"y":1})", "/y/z", false, R"({"y":1})"},
  };
  for (const auto& c : cases) {
    const JsonValue doc = ReadJson(c.doc);
    EXPECT_EQ(JsonPointer::Remove(doc, c.pointer), c.ok) << c.doc << " " << c.pointer;
    EXPECT_EQ(Json(doc), c.after) << c.doc << " " << c.pointer;
  }
}

// Replace needs an existing target, so the new key that Add would accept and the "-" that Add
// appends at both fail here.
TEST(JsonPointerTest, ReplaceChangesOnlyWhatExists) {
  const ChangeCase cases[] = {
      {R"({"y":1})", "/x", false, R"({"y":1})"},
      {R"({"y":1,"z":2})", "/y", true, R"({"y":30,"z":2})"},
      {R"({"list":[1,2]})", "/list/1", true, R"({"list":[1,30]})"},
      {R"({"list":[1,2]})", "/list/-", false, R"({"list":[1,2]})"},
      {R"({"list":[1,2]})", "/list/2", false, R"({"list":[1,2]})"},
      {R"({"y":1})", "", false, R"({"y":1})"},
  };
  for (const auto& c : cases) {
    const JsonValue doc = ReadJson(c.doc);
    EXPECT_EQ(JsonPointer::Replace(doc, c.pointer, JsonValue(30)), c.ok) << c.doc << " " << c.pointer;
    EXPECT_EQ(Json(doc), c.after) << c.doc << " " << c.pointer;
  }
}

// The destination comes before the source in the argument list: this call takes the value at "/a"
// and puts it at "/b".
TEST(JsonPointerTest, MoveTakesTheValueItselfToItsNewPlace) {
  const JsonValue doc = ReadJson(R"({"a":1})");
  EXPECT_TRUE(JsonPointer::Move(doc, "/b", "/a"));
  EXPECT_EQ(Json(doc), R"({"b":1})");

  const JsonValue nested = ReadJson(R"({"src":{"k":[1]},"dst":[]})");
  // This handle is taken before the move so that the last check can compare the container itself
  // and not just its content.
  const JsonValue inner = nested.AsObject().At("src");
  EXPECT_TRUE(JsonPointer::Move(nested, "/dst/-", "/src"));
  EXPECT_EQ(Json(nested), R"({"dst":[{"k":[1]}]})");
  EXPECT_EQ(nested.AsObject().At("dst").AsArray()[0], inner);  // not a copy
}

// Move does not put the value back when its second half fails. In the second case index 0 equals
// the length of the empty list, so the add is refused, as in the Add test, after the removal has
// been done.
TEST(JsonPointerTest, MoveFailures) {
  const ChangeCase cases[] = {
      // Nothing at from: unchanged.
      {R"({"a":1})", "/missing", false, R"({"a":1})"},
      // The add fails after the remove: the value is gone.
      {R"({"a":1,"list":[]})", "/a", false, R"({"list":[]})"},
      // Into its own subtree: removed first, so the parent no longer exists.
      {R"({"a":{"b":1}})", "/a", false, R"({})"},
      // The whole tree cannot be moved below itself.
      {R"({"a":1})", "", false, R"({"a":1})"},
  };
  // Destinations, paired with the cases by position, while the pointer field holds the source.
  // Both lists must keep the same length and order.
  const char* paths[] = {"/b", "/list/0", "/a/b/c", "/x"};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    const JsonValue doc = ReadJson(c.doc);
    EXPECT_EQ(JsonPointer::Move(doc, paths[k], c.pointer), c.ok) << c.doc << " from " << c.pointer;
    EXPECT_EQ(Json(doc), c.after) << c.doc << " from " << c.pointer;
  }
}

TEST(JsonPointerTest, CopyIsNotCarriedOut) {
  const JsonValue doc = ReadJson(R"({"a":1})");
  EXPECT_FALSE(JsonPointer::Copy(doc, "/b", "/a"));
  EXPECT_EQ(Json(doc), R"({"a":1})");
}

}  // namespace
