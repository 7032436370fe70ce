// A downloaded document's text reaches the pages and the log only as valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "game/services/config/XMLReader.h"

namespace tf {
namespace {

// Runs each byte string through RepairUtf8 and checks both the rewritten text and the returned
// count. A table drives it: valid text of one to four bytes per character must pass unchanged, and
// each kind of malformed sequence must come out with U+FFFD in its place.
TEST(DocumentTextTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string text, repaired;
    // Counts the marks put in, not the bytes lost: the cut-off F0 9F 8E is one mark for three
    // bytes, while the surrogate ED A0 80 gives three.
    size_t replaced;
  };
  const Case cases[] = {
      {"plain text", "Rate us!", "Rate us!", 0},
      {"valid UTF-8 of every length", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE", 0},
      {"a stray continuation byte", "a\x80z", "a" + r + "z", 1},
      {"a Latin-1 byte", "caf\xE9!", "caf" + r + "!", 1},
      {"a cut-off sequence at the end", "coins \xE2\x82", "coins " + r, 1},
      {"a cut-off sequence inside", "\xF0\x9F\x8Ex", r + "x", 1},
      {"an overlong slash", "\xC0\xAF", r + r, 2},
      {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r, 3},
      {"a surrogate", "\xED\xA0\x80", r + r + r, 3},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, 4},
      {"a byte that never starts anything", "\xFF", r, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The repair rewrites its argument in place, so it needs a copy of the const row.
    std::string text = c.text;
    EXPECT_EQ(XMLReader::RepairUtf8(text), c.replaced);
    EXPECT_EQ(text, c.repaired);
    std::string again = text;
    EXPECT_EQ(XMLReader::RepairUtf8(again), 0u);  // what comes out is valid
  }
}

}  // namespace
}  // namespace tf
