/*
 * Checks how objectToColor turns native colours, arrays and strings into an Rgba, and when it
 * falls back to the caller's default.
 */
#include <gtest/gtest.h>

#include "base/json/json_operation.h"

using namespace Orvek::Utility;
using J = JsonOperation;

namespace {

// Divides in float, because the results are compared exactly.
float B(int v) { return static_cast<float>(v) / 255.0f; }

std::string Show(const Rgba& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace

TEST(Converters, ToColor) {
  // Four different components show which of them were left at the default.
  const Rgba dflt{0.1f, 0.2f, 0.3f, 0.4f};
  struct Case {
    JsonValue value;
    Rgba expected;
  } cases[] = {
      {nullptr, dflt},
      {Rgba{0.5f, 2.0f, -1.0f, 1.0f}, Rgba{0.5f, 2.0f, -1.0f, 1.0f}},
      {Rgba8{255, 0, 51, 128}, Rgba{1, 0, B(51), B(128)}},
      {JsonArray{255, 255}, Rgba{1, 1, 0.3f, 0.4f}},
      {JsonArray{510, 1.9, "x", 255, 9}, Rgba{2.0f, B(1), 0, 1}},  // no clamping; truncated first
      {JsonArray{}, dflt},
      {"rgb(255,0,0)", Rgba{1, 0, 0, 1}},
      {"rgb(255, 128, 0)", Rgba{1, B(128), 0, 1}},
      {"rgb(256,-1,0)", Rgba{0, 1, 0, 1}},  // low 8 bits
      {"rgb(1,2,3", Rgba{B(1), B(2), 0, 1}},  // the last character is dropped whatever it is
      {"rgb(1,2)", dflt},
      {"rgb(1,2,3,4)", dflt},
      {"rgb(", dflt},
      {"rgba(255,0,0,128)", Rgba{1, 0, 0, B(128)}},
      {"rgba(1,2,3)", dflt},
      {"rgba(", dflt},
      {"#ff0000", Rgba{1, 0, 0, 1}},
      {"no such colour", dflt},
      {5, dflt},
      {Vec4{1, 1, 1, 1}, dflt},
  };
  for (const auto& c : cases) {
    Rgba got = J::objectToColor(c.value, dflt);
    EXPECT_EQ(got, c.expected) << J::objectToJson(c.value) << " gave " << Show(got);
  }
}
