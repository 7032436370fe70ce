#pragma once
// A watcher of a configuration document's reading, for the operator's tools: it hears each value
// the reader sets, in order, and the point where the reading stops. The game itself reads without
// one.

#include <optional>
#include <string>

namespace tf {

// Where and why a reading stopped: the element and attribute it was at (either may be empty when
// the element or the root itself is missing), the text it found there, and what it expected.
struct ReadingStop {
  std::string element;
  std::string attribute;
  std::optional<std::string> value;
  std::string expected;
};

class ReadingObserver {
 public:
  virtual ~ReadingObserver() = default;
  // `value` is the text as the reader took it (a list as written, a pair as written).
  virtual void ValueSet(const std::string& element, const std::string& attribute, const std::string& value) = 0;
  virtual void Stopped(const ReadingStop& stop) = 0;
};

}  // namespace tf
