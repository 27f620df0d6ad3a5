/*
 * Pins down how the JSON value types behave in memory, without reading or writing JSON text.
 * Objects are checked as ordered maps, arrays and objects as handles that share one container when
 * copied, and scalars as distinct kinds. The remaining tests deal with lifetime: long chains of
 * containers are built, released and partly kept, and a moved-from value is used again.
 */
#include "base/json/json_value.h"

#include <gtest/gtest.h>

#include "base/errors.h"

using namespace Orvek::Utility;

TEST(JsonObject, KeepsInsertionOrderAndReplacesInPlace) {
  JsonObject o;
  o.Set("b", 1);
  o.Set("a", 2);
  o.Set("c", 3);
  o.Set("a", "x");
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(o.At("a"), JsonValue("x"));
  EXPECT_TRUE(o.Remove("b"));
  EXPECT_FALSE(o.Remove("b"));
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"a", "c"}));
  // Add insists on a new key, whereas Set above replaced the value of a in its old place.
  EXPECT_THROW(o.Add("a", 1), DuplicateKeyError);
  EXPECT_THROW((void)o.At("zz"), KeyNotFoundError);
  EXPECT_FALSE(o.ContainsKey("A"));  // exact keys
}

TEST(JsonObject, LargeObjectsStayConsistentAcrossIndexRebuilds) {
  JsonObject o;
  for (int i = 0; i < 100; ++i) o.Set("k" + std::to_string(i), i);
  EXPECT_TRUE(o.Remove("k10"));
  o.Set("k5", "five");
  o.Set("new", true);
  EXPECT_EQ(o.Count(), 100u);
  // k5 keeps index 5 because Set on a present key replaces in place. Removing k10 moves the later
  // entries down by one, so k11 sits at 10 and k99 at 98, which leaves index 99 for the new key.
  EXPECT_EQ(o.EntryAt(5).second, JsonValue("five"));
  EXPECT_EQ(o.EntryAt(10).first, "k11");
  EXPECT_EQ(o.EntryAt(99).first, "new");
  for (int i = 0; i < 100; ++i)
    if (i != 10 && i != 5) {
      EXPECT_EQ(o.At("k" + std::to_string(i)), JsonValue(i)) << i;
    }
  EXPECT_EQ(o.Find("k10"), nullptr);
}

TEST(JsonValue, ContainersAreSharedAndComparedByIdentity) {
  JsonArray a{1, 2};
  JsonValue v = a;
  a.Add(3);
  EXPECT_EQ(v.AsArray().Count(), 3u);
  EXPECT_EQ(v, JsonValue(a));
  // The contents are equal, but the new array is another container, so the values differ.
  EXPECT_NE(JsonValue(JsonArray{1, 2, 3}), JsonValue(a));
  EXPECT_THROW((void)a[3], IndexOutOfRangeError);
  EXPECT_THROW(a.RemoveAt(7), ArgumentOutOfRangeError);
}

TEST(JsonValue, KindsStayDistinct) {
  EXPECT_EQ(JsonValue(1).Type(), JsonType::Int32);
  EXPECT_EQ(JsonValue(1L).Type(), JsonType::Int64);
  EXPECT_EQ(JsonValue(1.0f).Type(), JsonType::Float);
  EXPECT_EQ(JsonValue(1.0).Type(), JsonType::Double);
  EXPECT_EQ(JsonValue(std::int16_t(1)).Type(), JsonType::Int16);
  EXPECT_EQ(JsonValue(std::uint8_t(1)).Type(), JsonType::UInt8);
  EXPECT_NE(JsonValue(1), JsonValue(1L));
  EXPECT_TRUE(JsonValue().IsNull());
  EXPECT_THROW((void)JsonValue(1).AsString(), InvalidCastError);
}

TEST(JsonValue, OpaqueAndActionCarryTheirPayload) {
  auto p = std::make_shared<std::string>("board");
  JsonValue o = JsonValue::Opaque(p);
  EXPECT_EQ(o.AsOpaque<std::string>(), p);
  // Asking for the wrong type yields null instead of throwing.
  EXPECT_EQ(o.AsOpaque<int>(), nullptr);
  int calls = 0;
  JsonValue act = JsonValue::Action([&] { ++calls; });
  act.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(JsonValue(1).Invoke(), InvalidCastError);
}

TEST(JsonValue, DeepNestingIsDestroyedSafely) {
  JsonValue root = JsonArray{};
  JsonValue cur = root;
  for (int i = 0; i < 600; ++i) {
    JsonArray next;
    cur.TryGet<JsonArray>()->Add(next);
    // cur and next share one array, so the next round adds inside the element just stored.
    cur = next;
  }
  root = JsonValue();
  SUCCEED();
}

TEST(JsonArray, EditsKeepOrderAsItemsOutgrowTheirFirstRoom) {
  JsonArray a{1, 2};
  const JsonArray shared = a;
  a.Insert(0, 0);
  // Index 3 equals the count here, so this appends 4; the next line then puts 3 in front of it.
  a.Insert(3, 4);
  a.Insert(3, 3);
  for (int i = 5; i < 40; ++i) a.Add(i);
  a.RemoveAt(0);
  ASSERT_EQ(shared.Count(), 39u);
  for (int i = 0; i < 39; ++i) EXPECT_EQ(shared[static_cast<std::size_t>(i)], JsonValue(i + 1)) << i;
  a.Clear();
  EXPECT_TRUE(shared.Empty());
  a.Reserve(100);
  a.Add("after");
  EXPECT_EQ(shared[0], JsonValue("after"));
}

TEST(JsonValue, AMemberOutlivesTheTreeThatHeldIt) {
  // A deep chain of objects and arrays; one link kept past the root holds the rest.
  JsonValue kept;
  {
    JsonObject root{{"items", JsonArray{}}};
    JsonObject cur = root;
    for (int i = 0; i < 2000; ++i) {
      JsonObject next{{"items", JsonArray{std::string(40, 'x'), i}}};
      if (i == 1000) kept = next;
      JsonArray items = cur.At("items").AsArray();
      items.Add(next);
      cur = next;
    }
  }
  // Entries 0 and 1 are the string and the number, and the next link was added behind them as
  // entry 2.
  const JsonArray& items = kept.AsObject().At("items").AsArray();
  EXPECT_EQ(items[1], JsonValue(1000));
  EXPECT_EQ(items[2].AsObject().At("items").AsArray()[1], JsonValue(1001));
}

TEST(JsonValue, AMovedFromContainerValueMayStillBeCopiedAndReassigned) {
  JsonValue from = JsonArray{1, 2};
  const JsonValue to = std::move(from);
  JsonValue copy = from;  // NOLINT(bugprone-use-after-move): valid but unspecified, not a crash
  copy = to;
  EXPECT_EQ(copy.AsArray().Count(), 2u);
  from = JsonObject{{"k", 1}};
  EXPECT_TRUE(from.AsObject().ContainsKey("k"));
}
