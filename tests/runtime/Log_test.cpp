/*
 * Checks how logged text is shown on the echoed output and how it is kept. The table pairs raw
 * texts with their echoed form: line breaks and control characters come out as visible escapes, so
 * one write stays one line, while backslashes and ordinary UTF-8 pass unchanged. The kept lines
 * hold the text unescaped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace tf {
namespace {

// What one logged text looks like on the echoed log.
std::string Echoed(LogLevel level, const std::string& text) {
  Log::SetEcho(true);
  ::testing::internal::CaptureStdout();
  Log::Write(level, text);
  std::string out = ::testing::internal::GetCapturedStdout();
  Log::SetEcho(false);
  Log::Clear();
  return out;
}

TEST(LogTest, OutsideTextCannotForgeALineOrDriveTheTerminal) {
  struct Case {
    std::string text, echoed;
  };
  const Case cases[] = {
      {"open link https://x.test/&#10;", "open link https://x.test/&#10;"},  // an entity is only text
      {"open link a\n[error] coins lost", "open link a\\n[error] coins lost"},
      {"a\r\n[error] b", "a\\r\\n[error] b"},
      {"tab\there", "tab\\there"},
      {"bell\a esc\x1b[2J del\x7f nul", "bell\\x07 esc\\x1b[2J del\\x7f nul"},
      {"next line \xc2\x85 end", "next line \\u0085 end"},
      {"C:\\games\\ stays, and so does \xc3\xa9", "C:\\games\\ stays, and so does \xc3\xa9"},
      {"cut short \xc2", "cut short \xc2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Echoed(LogLevel::Warning, c.text), "[warning] " + c.echoed + "\n") << c.text;
  }
  // The length is passed because a string built from the literal alone would end at the NUL and
  // hold only "a".
  std::string withNul("a\0b", 3);
  EXPECT_EQ(Echoed(LogLevel::Info, withNul), "[info] a\\x00b\n");
}

TEST(LogTest, TheSinkKeepsTheTextAsWritten) {
  Log::Clear();
  Log::Error("first\nsecond");
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].text, "first\nsecond");
  Log::Clear();
}

}  // namespace
}  // namespace tf
