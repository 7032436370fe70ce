/*
 * Compares two finished lint reports and prints what differs in the values set and in the place
 * where reading stops. The values of both reports are indexed by their place name, and one list of
 * keys gives the order of printing. A key found on one side alone counts as a change, shown
 * against the initial value. The number of changes decides the status returned.
 */
#include "app/config/DocumentDiff.h"

#include <map>
#include <ostream>
#include <vector>

namespace tf {
namespace {

std::string Key(const LintValue& value) { return DocumentLint::Place(value.element, value.attribute); }

// A null pointer stands for a value that this reading did not set, which differs from one set to
// an empty string, shown as "".
std::string Shown(const LintValue* value) {
  return value != nullptr ? "\"" + value->value + "\"" : "not read (the game's initial value)";
}

// Where the reading ends; the line is left out for comparing, since moving a line changes nothing.
std::string StopText(const LintReport& report, bool withLine) {
  if (!report.stop) return "read to the end";
  const ReadingStop& stop = *report.stop;
  std::string text = "stops at " + DocumentLint::Place(stop.element, stop.attribute) +
                     (stop.value ? " on \"" + *stop.value + "\"" : " (missing)");
  if (withLine) text += " (" + std::to_string(report.stopAt.line) + ":" + std::to_string(report.stopAt.column) + ")";
  return text;
}

}  // namespace

int DocumentDiff::Print(const LintReport& before, const std::string& beforeName, const LintReport& after,
                        const std::string& afterName, std::ostream& out) {
  // The documents are checked in order and the first that does not parse ends the comparison, so
  // when both fail just the earlier one is named.
  for (const auto& [report, name] : {std::pair{&before, &beforeName}, std::pair{&after, &afterName}}) {
    if (report->outcome == LintReport::Outcome::DoesNotParse) {
      out << *name << ": does not parse: " << report->parseError << "\n";
      return 2;
    }
  }
  // Every value either reading sets, in the order the readings meet them.
  std::vector<std::string> order;
  std::map<std::string, const LintValue*> was;
  std::map<std::string, const LintValue*> becomes;
  for (const LintValue& value : before.values) {
    // emplace keeps the first value met for a key, so a repeated place is compared by its first
    // value and listed once. The maps hold pointers into the reports' own vectors.
    if (was.emplace(Key(value), &value).second) order.push_back(Key(value));
  }
  for (const LintValue& value : after.values) {
    // Keys that only the second document sets are put after all keys of the first.
    if (becomes.emplace(Key(value), &value).second && !was.count(Key(value))) order.push_back(Key(value));
  }
  out << "--- " << beforeName << "\n+++ " << afterName << "\n";
  int changes = 0;
  for (const std::string& key : order) {
    const LintValue* from = was.count(key) ? was[key] : nullptr;
    const LintValue* to = becomes.count(key) ? becomes[key] : nullptr;
    if (from != nullptr && to != nullptr && from->value == to->value) continue;
    // Each key came from at least one of the maps, so one pointer is set here; the newer value is
    // preferred.
    const LintValue& any = to != nullptr ? *to : *from;
    out << "  " << key << ": " << Shown(from) << " -> " << Shown(to);
    if (!any.controls.empty()) out << "  (" << any.controls << ")";
    out << "\n";
    changes++;
  }
  // The texts are compared without line and column but printed with them, so a stop that merely
  // moved from 4:3 to 6:3 is no change.
  if (StopText(before, false) != StopText(after, false)) {
    out << "  the reading: " << StopText(before, true) << " -> " << StopText(after, true) << "\n";
    changes++;
  }
  if (changes == 0) out << "  no change for players\n";
  return changes == 0 ? 0 : 1;
}

}  // namespace tf
