// An installed break source decides where lines wrap (the browser installs one); the
// end of a text always ends its last line, whatever the source says there.
#include <gtest/gtest.h>

#include "engine/text_layout.h"

using namespace Orvek::Platform;

namespace {
float Measure(std::string_view text, bool) { return 10.f * static_cast<float>(text.size()); }

std::vector<std::string> Lines(std::string_view text, float width) {
  std::vector<std::string> out;
  for (const auto& l : LayoutText(text, width, Measure)) {
    std::string s;
    for (const auto& r : l.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

struct SourceGuard {
  ~SourceGuard() { SetBreakSource(nullptr); }
};
}  // namespace

TEST(BreakSource, InstalledSourceDecidesAndNullRestoresTheBuiltIn) {
  SourceGuard guard;
  const std::vector<std::string> builtIn{"ab cd", "ef"};
  EXPECT_EQ(Lines("ab cd ef", 60), builtIn);

  // A source that allows a break only after "c", and says nothing at the end.
  std::string seen;
  SetBreakSource([&](std::string_view text, const char*) {
    seen = text;
    std::vector<LineBreak> out(text.size(), LineBreak::No);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == 'c') out[i] = LineBreak::Allow;
    return out;
  });
  EXPECT_EQ(Lines("ab cd ef", 60), (std::vector<std::string>{"ab c", "d ef"}));
  EXPECT_EQ(seen, "ab cd ef");

  // Must breaks end lines even with room to spare.
  SetBreakSource([](std::string_view text, const char*) {
    std::vector<LineBreak> out(text.size(), LineBreak::No);
    out[1] = LineBreak::Must;
    return out;
  });
  EXPECT_EQ(Lines("abcd", 0), (std::vector<std::string>{"ab", "cd"}));

  SetBreakSource(nullptr);
  EXPECT_EQ(Lines("ab cd ef", 60), builtIn);
}
