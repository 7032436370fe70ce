#pragma once
// Reads a configuration document exactly as the game does, with the game's own reader, and
// reports each value it would set and where the reading would stop. A reading stops silently at
// the first bad value for every player, so an operator checks a document before publishing it.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/config/SourcePositions.h"
#include "game/services/config/ReadingObserver.h"

namespace tf {

struct LintValue {
  std::string element;
  std::string attribute;
  std::string value;
  std::string controls;  // what the value changes for players
  SourcePosition at;
};

// Something a value does that the reading does not stop for but an operator would want to know:
// a link the game will refuse, a picture it cannot fetch.
struct LintNote {
  std::string element;
  std::string attribute;
  std::string text;
  SourcePosition at;
};

struct LintReport {
  enum class Outcome { ReadToTheEnd = 0, StoppedEarly = 1, DoesNotParse = 2 };

  Outcome outcome = Outcome::DoesNotParse;
  std::string kind;           // "common" or "category"
  std::string pickedElement;  // the category document's element the game takes
  std::string parseError;
  std::vector<LintValue> values;
  std::vector<LintNote> notes;
  std::optional<ReadingStop> stop;
  SourcePosition stopAt;

  int ExitStatus() const { return static_cast<int>(outcome); }
};

class DocumentLint {
 public:
  struct Options {
    // Reads the document as a category document whose element for this package identifier the
    // game would take (else its common element); unset: the root element decides, with this
    // game's own identifier.
    std::optional<std::string> category;
  };

  static LintReport Read(const std::string& text, const Options& options);
  static void Print(const LintReport& report, const std::string& name, std::ostream& out);
  // What a value of the common document (element/@attribute), or of a category element's
  // attribute, controls.
  static std::string Controls(const std::string& kind, const std::string& element, const std::string& attribute);
  // How a report names a place: element/@attribute, the element alone, or the root element.
  static std::string Place(const std::string& element, const std::string& attribute);

 private:
  // The notes on the values read, by the game's own link checks.
  static void AddNotes(LintReport& report);
};

}  // namespace tf
