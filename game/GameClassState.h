#pragma once
// The game's class-wide fields (instance pointers, run-wide flags, remembered requests) back to
// their program-start values, so that every test starts from a fresh process. Every class that
// keeps such a field registers its reset here.

namespace tf {

void ResetGameClassState();

}  // namespace tf
