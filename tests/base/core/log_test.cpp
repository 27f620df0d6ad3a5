/*
 * Checks that captured log entries keep their level and order, and that text which cannot be
 * formatted is logged as written instead of raising an error.
 */
#include <gtest/gtest.h>

#include "base/log.h"

using namespace Orvek::Utility;

TEST(Log, CapturesLevelsAndFormats) {
  CapturingLogSink sink;
  Log::Info("JsonPathEx:{0}", "a.b");
  Log::Warning("plain {not a placeholder}");
  Log::Error("bad {9}", 1);
  ASSERT_EQ(sink.Entries().size(), 3u);
  EXPECT_EQ(sink.Entries()[0], std::make_pair(LogLevel::Information, std::string("JsonPathEx:a.b")));
  EXPECT_EQ(sink.Texts(LogLevel::Warning), std::vector<std::string>{"plain {not a placeholder}"});
  EXPECT_EQ(sink.Texts(LogLevel::Error), std::vector<std::string>{"bad {9}"});
}
