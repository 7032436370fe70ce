#pragma once
// What would change for players between two configuration documents, as the game's reader sees
// them: a value read in one and not the other (the reading stops before it, or it is absent)
// keeps the game's initial value there.

#include <iosfwd>
#include <string>

#include "app/config/DocumentLint.h"

namespace tf {

class DocumentDiff {
 public:
  // Prints the differences of `after` from `before`; returns 0 when players would see none, 1
  // when they would, 2 when either document does not parse.
  static int Print(const LintReport& before, const std::string& beforeName, const LintReport& after,
                   const std::string& afterName, std::ostream& out);
};

}  // namespace tf
