/*
 * Checks path access into JSON trees, from splitting a path up to reading, testing and storing
 * values and converting them to C++ types. A path first has its parenthesised sub-paths replaced
 * by values looked up from the root, is then split into segments, and is finally walked key by key
 * or index by index. Failed lookups give null, false or the caller's default, with one conversion
 * that throws instead. Containers compare by identity, so an equality check on an object or list
 * also proves that the tree's own container was returned.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/json/json_operation.h"
#include "base/log.h"

using namespace Orvek::Utility;
using J = JsonOperation;
using ::testing::ElementsAre;

namespace {

// {a: {b: 3}, list: [10, 20], "0": "k", nul: null, sel: 1, letters: ["a", "b"]}
JsonObject Fixture() {
  // Two members serve special cases: "0" is a key that looks like an index, and sel holds the
  // index that the sub-path test puts into letters[(sel)].
  return JsonObject{{"a", JsonObject{{"b", 3}}},
                    {"list", JsonArray{10, 20}},
                    {"0", "k"},
                    {"nul", nullptr},
                    {"sel", 1},
                    {"letters", JsonArray{"a", "b"}}};
}

}  // namespace

TEST(SubPathPattern, FindsTheInnermostLeftmostGroup) {
  struct Case {
    const char* text;
    bool success;
    std::size_t index, length;
    const char* v;
  } cases[] = {
      {"a(b)c", true, 1, 3, "b"},
      {"((b)", true, 1, 3, "b"},
      {"(a(b)", true, 2, 3, "b"},
      {"a.(b.(c))", true, 5, 3, "c"},
      {"x()", true, 1, 2, ""},
      {"(a)(b)", true, 0, 3, "a"},
      {"a(b", false, 0, 0, ""},
      {")(", false, 0, 0, ""},
      {"plain", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    // The match covers both parentheses while v holds only the text between them. In "a.(b.(c))"
    // the inner group starts at 5 and is 3 long, with v "c", which lets a caller replace that
    // range and search again for the outer group.
    auto m = J::makupRegex.Find(c.text);
    EXPECT_EQ(m.success, c.success) << c.text;
    // Without a match only the flag is compared, so the zeros in those rows promise nothing about
    // the other fields.
    if (!c.success) continue;
    EXPECT_EQ(m.index, c.index) << c.text;
    EXPECT_EQ(m.length, c.length) << c.text;
    EXPECT_EQ(m.v, c.v) << c.text;
  }
}

TEST(JsonPath, Segments) {
  struct Case {
    const char* path;
    std::vector<std::string> segments;
  } cases[] = {
      {"a.b", {"a", "b"}},
      {"a[b]", {"a", "b"}},
      {"$.a.b", {"a", "b"}},
      {"a[\"b\"]", {"a", "b"}},
      {"a['b']", {"a", "b"}},
      {"list[2].name", {"list", "2", "name"}},
      {"a..b[]", {"a", "b"}},
      {"\"'x'\"", {"x"}},
      {" a . b", {" a ", " b"}},
      {"a.$.b", {"a", "b"}},
      {"$x", {"$x"}},
      {"", {}},
      {"$", {}},
  };
  // Dots and brackets both separate, quotes are stripped and empty segments vanish, so "a..b[]"
  // equals "a.b". A segment that is exactly "$" is dropped wherever it stands, but "$x" is an
  // ordinary key. Spaces are kept, so " a . b" asks for keys with spaces in them.
  for (const auto& c : cases) EXPECT_EQ(J::parth(c.path), c.segments) << c.path;
}

TEST(JsonPath, GetResolvesKeysBeforeIndices) {
  JsonValue tree = Fixture();
  struct Case {
    const char* path;
    JsonValue expected;
  } cases[] = {
      {"a.b", 3},           {"a[b]", 3},          {"$.a.b", 3},         {"a[\"b\"]", 3},
      {"list[1]", 20},      {"list.1", 20},       {"list[ 1 ]", 20},    {"list[+1]", 20},
      {"list[2]", nullptr}, {"list[-1]", nullptr}, {"list[x]", nullptr}, {"list[1.0]", nullptr},
      {"0", "k"},           {"a.b.c", nullptr},   {"missing", nullptr}, {"nul.x", nullptr},
      {"A.b", nullptr},
  };
  // On a list the segment is parsed as a whole number, with surrounding spaces and a plus sign
  // accepted, so "list[ 1 ]" finds 20 but "list[1.0]" finds nothing. On an object the same digits
  // are a key, as "0" shows. Keys are case-sensitive.
  for (const auto& c : cases) EXPECT_EQ(J::get(tree, c.path), c.expected) << c.path;

  EXPECT_EQ(J::get(tree, ""), tree);
  EXPECT_EQ(J::get(tree, "$"), tree);
  EXPECT_EQ(J::get(JsonValue(), "a"), JsonValue());
  // The result shares the tree's container.
  EXPECT_EQ(J::get(tree, "a"), JsonValue(tree.AsObject().At("a")));
}

TEST(JsonPath, GetReportsTheLastObjectStep) {
  JsonValue tree = Fixture();
  JsonValue a = tree.AsObject().At("a");
  struct Case {
    const char* path;
    JsonValue result, parent;
    const char* key;
  } cases[] = {
      {"a.b", 3, a, "b"},
      {"list[1]", 20, tree, "list"},  // the index step is not an object step
      {"a.x", nullptr, tree, "a"},    // what resolved before the failure
      {"", tree, nullptr, ""},
      {"list", tree.AsObject().At("list"), tree, "list"},
  };
  for (const auto& c : cases) {
    // Both outputs start with stale values to prove that get overwrites them even when there is
    // nothing to report, as for the empty path.
    JsonValue parent = "stale";
    std::string key = "stale";
    EXPECT_EQ(J::get(tree, c.path, parent, key), c.result) << c.path;
    EXPECT_EQ(parent, c.parent) << c.path;
    EXPECT_EQ(key, c.key) << c.path;
  }
}

TEST(JsonPath, Contains) {
  JsonValue tree = Fixture();
  struct Case {
    const char* path;
    bool expected;
  } cases[] = {
      {"nul", true},  {"nul.b", false},     {"a.b", true},     {"list[1]", true},
      {"list[2]", false}, {"", true},       {"missing", false}, {"a.b.c", false},
  };
  // This tells a stored null from a missing key, which get cannot do because both read as null.
  // Stepping below a null still fails.
  for (const auto& c : cases) EXPECT_EQ(J::contains(tree, c.path), c.expected) << c.path;
  EXPECT_FALSE(J::contains(JsonValue(), "a"));
}

TEST(JsonPath, SetStoresWithoutCreatingIntermediates) {
  struct Case {
    const char* path;
    bool stored;
    const char* after;  // the tree written compactly
  } cases[] = {
      {"list[2]", true, R"({"list":[1,2,"v"],"o":{"k":1}})"},
      {"list[0]", true, R"({"list":["v",2],"o":{"k":1}})"},
      {"list[3]", false, R"({"list":[1,2],"o":{"k":1}})"},
      {"list[-1]", false, R"({"list":[1,2],"o":{"k":1}})"},
      {"list[x]", false, R"({"list":[1,2],"o":{"k":1}})"},
      {"x.y", false, R"({"list":[1,2],"o":{"k":1}})"},
      {"list[0].y", false, R"({"list":[1,2],"o":{"k":1}})"},
      {"x", true, R"({"list":[1,2],"o":{"k":1},"x":"v"})"},
      {"o.k", true, R"({"list":[1,2],"o":{"k":"v"}})"},
      {"list", true, R"({"list":"v","o":{"k":1}})"},  // replaced in place
      {"", false, R"({"list":[1,2],"o":{"k":1}})"},
  };
  for (const auto& c : cases) {
    // The tree is rebuilt for each row because a successful set changes it in place.
    JsonValue tree = JsonObject{{"list", JsonArray{1, 2}}, {"o", JsonObject{{"k", 1}}}};
    // The last segment may add a new key or append at an index equal to the list's length: with
    // two elements, index 2 appends and index 3 is refused. Earlier segments must already exist,
    // so "x.y" stores nothing, and a refused call leaves the tree as it was.
    EXPECT_EQ(J::set(tree, c.path, "v"), c.stored) << c.path;
    EXPECT_EQ(J::objectToJson(tree), c.after) << c.path;
  }

  JsonValue tree = JsonObject{{"k", 1}};
  // Storing null keeps the key with a null value; it does not remove it.
  EXPECT_TRUE(J::set(tree, "k", nullptr));
  EXPECT_TRUE(J::contains(tree, "k"));
  EXPECT_EQ(J::get(tree, "k"), JsonValue());
  // A null or a plain number has no place to store a member, so set reports false and does not
  // throw.
  EXPECT_FALSE(J::set(JsonValue(), "k", 1));
  EXPECT_FALSE(J::set(JsonValue(5), "k", 1));
}

TEST(JsonPath, SubPathsExpandAgainstTheRoot) {
  CapturingLogSink log;
  JsonValue tree = Fixture();
  // sel is 1, so the path becomes "letters[1]" and finds "b". The expanded path is logged, while a
  // path that needs no expansion logs nothing.
  EXPECT_EQ(J::get(tree, "letters[(sel)]"), JsonValue("b"));
  EXPECT_THAT(log.Texts(LogLevel::Information), ElementsAre("JsonPathEx:letters[1]"));

  // A leading parenthesis is part of a key, not a sub-path.
  log.Clear();
  JsonValue keyed = JsonObject{{"(sel)", "literal"}, {"sel", 0}};
  EXPECT_EQ(J::get(keyed, "(sel)"), JsonValue("literal"));
  EXPECT_TRUE(log.Texts().empty());

  // Innermost first, each resolved against the same root; a missing value is empty.
  JsonValue nested = JsonObject{{"c", "k"}, {"b", JsonObject{{"k", "z"}}}, {"a", JsonObject{{"z", 42}}}};
  // The steps are (c) to "k", then (b.k) to "z", which leaves "a.z" and so 42. Every lookup starts
  // at the root, not at the object reached so far.
  EXPECT_EQ(J::procForm("a.(b.(c))", nested), "a.z");
  EXPECT_EQ(J::get(nested, "a.(b.(c))"), JsonValue(42));
  EXPECT_EQ(J::procForm("a.(nothing)x", nested), "a.x");

  // set expands against its destination.
  JsonValue dst = JsonObject{{"which", "slot"}, {"box", JsonObject{}}};
  // which holds "slot", so the value is stored under box.slot. The expansion happens before the
  // walk and reads the tree as it is before the write.
  EXPECT_TRUE(J::set(dst, "box.(which)", 7));
  EXPECT_EQ(J::get(dst, "box.slot"), JsonValue(7));
}

TEST(JsonPath, SelfReproducingSubPathStopsAfterTheLimit) {
  CapturingLogSink log;
  JsonValue tree = JsonObject{{"x", "(x)"}};
  // x holds the text "(x)", so each replacement brings back the same sub-path and the loop would
  // never end without a limit. The path comes back with the sub-path still in it, and one message
  // is logged for the whole expansion, not one per round.
  EXPECT_EQ(J::procForm("p.(x)", tree), "p.(x)");
  EXPECT_THAT(log.Texts(), ElementsAre("JsonPathEx:p.(x)"));
}

TEST(JsonGetters, ConvertOrFallBack) {
  JsonValue tree = JsonObject{{"d", 2.9},      {"nd", -2.9},  {"s", " 42 "},       {"sf", "4.2"},
                              {"t", true},     {"big", 4294967297L}, {"str", "true"}, {"up", "TRUE"},
                              {"n", 7},        {"f", 1.5f},   {"obj", JsonObject{}}, {"arr", JsonArray{1, 2}},
                              {"neg", -1}};
  // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Strings must hold a whole
  // number, spaces around it allowed: " 42 " converts, while "4.2" and a bool give the default.
  EXPECT_EQ(J::getInt(tree, "d", -1), 2);
  EXPECT_EQ(J::getInt(tree, "nd", -1), -2);
  EXPECT_EQ(J::getInt(tree, "s", -1), 42);
  EXPECT_EQ(J::getInt(tree, "sf", -1), -1);
  EXPECT_EQ(J::getInt(tree, "t", -1), -1);
  // Too large a value wraps and does not fall back: 4294967297 is 2^32 + 1, so its low 32 bits are
  // 1. In the same way -1 read as unsigned gives 4294967295.
  EXPECT_EQ(J::getInt(tree, "big", -1), 1);
  EXPECT_EQ(J::getInt(tree, "missing", -1), -1);
  EXPECT_EQ(J::getInt(JsonValue(), "d", -1), -1);
  EXPECT_EQ(J::getUint(tree, "neg", 0), 4294967295u);
  EXPECT_EQ(J::getLong(tree, "big", 0), 4294967297L);
  EXPECT_EQ(J::getFloat(tree, "sf", 0), 4.2f);

  // A string counts as true only when spelled "true". "TRUE" gives false although the default
  // passed is true, so it was converted and did not fall back.
  EXPECT_TRUE(J::getBool(tree, "str", false));
  EXPECT_FALSE(J::getBool(tree, "up", true));
  EXPECT_TRUE(J::getBool(tree, "missing", true));
  // A number is the one case here that throws, so callers cannot rely on the default for every
  // wrong kind.
  EXPECT_THROW(J::getBool(tree, "n", false), InvalidCastError);

  // getString accepts strings only and gives the default for 7, while objectToString turns the
  // number into text.
  EXPECT_EQ(J::getString(tree, "n", "dflt"), "dflt");
  EXPECT_EQ(J::objectToString(J::get(tree, "n"), "dflt"), "7");
  EXPECT_EQ(J::getString(tree, "s", "dflt"), " 42 ");
  EXPECT_EQ(J::getString(tree, "n"), std::nullopt);
  EXPECT_EQ(J::getString(tree, "s"), std::optional<std::string>(" 42 "));

  JsonObject fallbackObject;
  // Equality means the tree's own object is returned, so writing through the result changes the
  // tree. A value of the wrong kind yields the caller's fallback container itself.
  EXPECT_EQ(J::getDictionary(tree, "obj", fallbackObject), tree.AsObject().At("obj").AsObject());
  EXPECT_EQ(J::getDictionary(tree, "arr", fallbackObject), fallbackObject);
  EXPECT_FALSE(J::getDictionary(tree, "arr").has_value());
  JsonArray fallbackArray;
  EXPECT_EQ(J::getList(tree, "arr", fallbackArray), tree.AsObject().At("arr").AsArray());
  EXPECT_EQ(J::getList(tree, "obj", fallbackArray), fallbackArray);
  EXPECT_TRUE(J::getList(tree, "arr").has_value());

  // Components missing from the array come from the default, so [1,2] with a default of 9s gives
  // (1,2,9). The quaternion read from the same short array equals the default as a whole.
  EXPECT_EQ(J::getVector2(tree, "arr", Vec2{9, 9}), (Vec2{1, 2}));
  EXPECT_EQ(J::getVector3(tree, "arr", Vec3{9, 9, 9}), (Vec3{1, 2, 9}));
  EXPECT_EQ(J::getVector4(tree, "n", Vec4{1, 2, 3, 4}), (Vec4{1, 2, 3, 4}));
  EXPECT_EQ(J::getQuaternion(tree, "arr", Quat::Identity()), Quat::Identity());

  // Exactly the requested kind: a 32-bit integer is not a 64-bit one.
  EXPECT_EQ(J::getTyped<std::int32_t>(tree, "n", 0), 7);
  EXPECT_EQ(J::getTyped<std::int64_t>(tree, "n", 0), 0);
  EXPECT_EQ(J::getTyped<float>(tree, "f", 0), 1.5f);
}
