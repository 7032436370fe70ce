/*
 * Turns the lab's battle rows into a folder with data files, a gnuplot script, images and an HTML
 * page. Write drives it: rows are averaged into one cell per level and tank, and the cells feed
 * the win-rate grid, the per-level curves and the list of hard levels. One tank's cells are also
 * walked in level order into running totals, which are matched against tank prices and rank XP.
 * The data and the script must be on disk before gnuplot runs, and its exit status decides whether
 * the page says the plots could not be drawn.
 */
#include "app/balance/LabReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/balance/LabPool.h"
#include "content/tuning/TankRecords.h"
#include "game/progression/RankTitles.h"
#include "game/progression/XpTable.h"
#include "game/state/GameData.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMissing = "?";  // gnuplot leaves a gap for it
constexpr size_t kListedRuns = 10;     // lost and slowest runs listed with their replay command

// Four significant digits, not four decimals: 0.66667 becomes 0.6667 and 123.456 becomes 123.5.
// From 10000 up the stream changes to exponent form, so 12346 gives 1.235e+04, which gnuplot reads
// as a number too.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(4);
  text << value;
  return text.str();
}

// Goes over the input once, so the ampersands it adds are not escaped again. Single quotes pass
// unchanged.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

struct Axes {
  std::vector<int32_t> levels;
  std::vector<int32_t> tanks;
};

// The sets sort the numbers and drop duplicates, so rows and columns come out in rising order
// whatever order the battles were played in.
Axes AxesOf(const std::vector<LabCell>& cells) {
  std::set<int32_t> levels, tanks;
  for (const LabCell& c : cells) {
    levels.insert(c.level);
    tanks.insert(c.tank);
  }
  return {{levels.begin(), levels.end()}, {tanks.begin(), tanks.end()}};
}

// Null when the pair has no battle with a result. The pointer is into `cells` and holds only while
// that vector is unchanged.
const LabCell* Find(const std::vector<LabCell>& cells, int32_t level, int32_t tank) {
  for (const LabCell& c : cells) {
    if (c.level == level && c.tank == tank) return &c;
  }
  return nullptr;
}

// Tank numbers start at 1 and garage indexes at 0, so tank 3 is garage[2]. A number outside the
// garage is shown without a name.
std::string TankName(const std::vector<TankRecord>& garage, int32_t tank) {
  std::string number = "tank " + std::to_string(tank);
  if (tank < 1 || tank > static_cast<int32_t>(garage.size())) return number;
  return number + " " + garage[static_cast<size_t>(tank - 1)].name;
}

// Level rows, one column per tank, of a value of the cell (missing where `value` gives none).
void WritePerLevel(const fs::path& file, const std::vector<LabCell>& cells, const Axes& axes,
                   const std::vector<TankRecord>& garage, std::optional<double> (*value)(const LabCell&)) {
  std::ofstream out(file);
  // The plots take their line titles from this row through columnheader(i), so it has to stay
  // first, with one quoted name per tank.
  out << "level";
  for (int32_t tank : axes.tanks) out << "\t\"" << TankName(garage, tank) << "\"";
  out << "\n";
  for (int32_t level : axes.levels) {
    out << level;
    for (int32_t tank : axes.tanks) {
      const LabCell* cell = Find(cells, level, tank);
      // A null cell never reaches `value`. It and an empty result both become the missing mark, so
      // the later columns of the row stay under their tanks.
      std::optional<double> v = cell != nullptr ? value(*cell) : std::nullopt;
      out << "\t" << (v ? Number(*v) : kMissing);
    }
    out << "\n";
  }
}

void WriteWinRates(const fs::path& file, const std::vector<LabCell>& cells, const Axes& axes) {
  // A grid for gnuplot's image style: x the level's column, y the tank's row, one scan line per tank.
  std::ofstream out(file);
  for (size_t t = 0; t < axes.tanks.size(); ++t) {
    for (size_t l = 0; l < axes.levels.size(); ++l) {
      const LabCell* cell = Find(cells, axes.levels[l], axes.tanks[t]);
      // Positions are indexes, not level or tank numbers: levels 1, 5 and 10 sit side by side at x
      // 0, 1 and 2. Tics puts the real numbers on the axes.
      out << l << "\t" << t << "\t" << (cell != nullptr ? Number(cell->winRate()) : kMissing) << "\n";
    }
    // gnuplot reads a blank line as the end of a scan line.
    out << "\n";
  }
}

void WriteMarks(const fs::path& file, const std::vector<ProgressMark>& marks) {
  std::ofstream out(file);
  for (const ProgressMark& mark : marks) {
    // A goal that was not reached gets no bar; MarkTable still lists it.
    if (mark.battles) out << "\"" << mark.name << "\"\t" << Number(*mark.battles) << "\n";
  }
}

std::string Join(const std::vector<int32_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
  return text;
}

// Labels each index with its number: 5 and 10 with an empty prefix give ("5" 0, "10" 1), matching
// the positions WriteWinRates uses.
std::string Tics(const std::vector<int32_t>& numbers, const std::string& prefix) {
  std::string tics = "(";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) tics += ", ";
    tics += "\"" + prefix + std::to_string(numbers[i]) + "\" " + std::to_string(i);
  }
  return tics + ")";
}

// The script names the .dat files and their columns as the writers above lay them out, so a change
// of file name or column order there has to be made here too.
std::string PlotScript(const Axes& axes) {
  // Column 1 is the level, so two tanks make three columns and the plot loop takes i from 2 to 3.
  size_t columns = axes.tanks.size() + 1;
  std::ostringstream gp;
  // Cells of the grid are one unit wide and centred on whole numbers, hence ranges that reach half
  // a unit past the ends: three levels give -0.5 to 2.5. The reset drops those ranges and tics
  // before the line plots, whose x axis is the level number itself, so the settings they share
  // with the grid are written a second time.
  gp << "set terminal pngcairo size 960,540 font 'DejaVu Sans,10'\n"
     << "set datafile missing '" << kMissing << "'\n"
     << "set datafile separator '\\t'\n"
     << "set output 'winrate.png'\n"
     << "set title 'Win rate per level and tank'\n"
     << "set xlabel 'level'\nset ylabel 'tank'\n"
     << "set xtics " << Tics(axes.levels, "") << "\n"
     << "set ytics " << Tics(axes.tanks, "") << "\n"
     << "set cbrange [0:1]\nset cblabel 'win rate'\n"
     << "set palette defined (0 '#b2182b', 0.5 '#fddbc7', 1 '#2166ac')\n"
     << "set xrange [-0.5:" << axes.levels.size() - 0.5 << "]\nset yrange [-0.5:" << axes.tanks.size() - 0.5 << "]\n"
     << "plot 'winrate.dat' using 1:2:3 with image notitle, \\\n"
     << "     '' using 1:2:(sprintf('%d%%', int($3 * 100 + 0.5))) with labels notitle\n"
     << "reset\n"
     << "set terminal pngcairo size 960,540 font 'DejaVu Sans,10'\n"
     << "set datafile missing '" << kMissing << "'\n"
     << "set datafile separator '\\t'\n"
     << "set key outside right\nset grid\nset xlabel 'level'\nset xtics 1\n";
  auto lines = [&](const char* file, const char* title, const char* ylabel) {
    gp << "set output '" << file << ".png'\nset title '" << title << "'\nset ylabel '" << ylabel << "'\n"
       << "plot for [i=2:" << columns << "] '" << file << ".dat' using 1:i with linespoints title columnheader(i)\n";
  };
  lines("time", "Game seconds to win (mean of the won runs)", "seconds");
  lines("coins", "Coins a battle pays (mean of all runs)", "coins");
  lines("xp", "XP a battle pays (mean of all runs)", "XP");
  // Column 0 is gnuplot's own row number, so the bars stand in file order, and xtic(1) names them
  // from the first column.
  gp << "set style fill solid 0.7\nset boxwidth 0.7\nset xtics rotate by -40\nset key off\n"
     << "set xlabel ''\nset ylabel 'battles played'\n"
     << "set output 'progression_tanks.png'\n"
     << "set title 'Battles played before affording each tank'\n"
     << "plot 'progression_tanks.dat' using 0:2:xtic(1) with boxes lc rgb '#2166ac'\n"
     << "set output 'progression_ranks.png'\n"
     << "set title 'Battles played before reaching each rank'\n"
     << "plot 'progression_ranks.dat' using 0:2:xtic(1) with boxes lc rgb '#1b7837'\n";
  return gp.str();
}

// A text as a gnuplot string: in single quotes, where a quote is written twice.
std::string GnuplotString(const std::string& text) {
  std::string quoted = "'";
  // For example, it's becomes 'it''s'.
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// Runs gnuplot in the report folder (its script names its files there); its messages go to
// gnuplot.log there. The child is started with whole paths and changes folder itself, so a
// report folder given relative to where the lab runs works as well as a whole one.
bool DrawPlots(const fs::path& report) {
  fs::path folder = fs::absolute(report);
  // gnuplot works through its arguments in order, so the cd is done before the script opens its
  // data by bare file name.
  LabJob job{{"gnuplot", "-e", "cd " + GnuplotString(folder.string()), (folder / "plots.gp").string()},
             (folder / "gnuplot.log").string()};
  int status = -1;
  // Run returns only after it has called `finished`, so the captured reference is still valid
  // then. A gnuplot that cannot be started gives -1 and so counts as not drawn.
  LabPool(1).Run({job}, [&status](size_t, int s) { status = s; });
  return status == 0;
}

// Each level's win rate over all tanks, with the level: lowest first, and levels of one rate in order.
std::vector<std::pair<double, int32_t>> LevelWinRates(const std::vector<LabCell>& cells, const Axes& axes) {
  std::vector<std::pair<double, int32_t>> rates;
  for (int32_t level : axes.levels) {
    // Runs are pooled rather than averaging the tanks' rates: 1 win in 1 run with one tank and 0
    // in 3 with another make 25%, not 50%.
    int32_t runs = 0, wins = 0;
    for (const LabCell& c : cells) {
      if (c.level != level) continue;
      runs += c.runs;
      wins += c.wins;
    }
    if (runs > 0) rates.emplace_back(static_cast<double>(wins) / runs, level);
  }
  std::sort(rates.begin(), rates.end());
  return rates;
}

// The few levels with the lowest win rate over all tanks, with that rate.
std::string HardestLevels(const std::vector<std::pair<double, int32_t>>& rates) {
  constexpr size_t kShown = 3;
  std::string text;
  for (size_t i = 0; i < rates.size() && i < kShown; ++i) {
    // Adding 0.5 before the cut to int rounds to the nearest percent: 3 wins in 8 runs is 37.5 and
    // shows as 38%.
    text += (i > 0 ? ", " : "") + std::string("level ") + std::to_string(rates[i].second) + " (" +
            std::to_string(static_cast<int>(rates[i].first * 100 + 0.5)) + "%)";
  }
  return text.empty() ? "none" : text;
}

// A recording is preferred, and since its name is relative to the lab's folder, `dir` goes in
// front. Without one, the command starts the same battle from its seed, for example --battle 3:2
// --seed 7.
std::string ReplayCommand(const LabRow& row, const std::string& dir, const std::string& game) {
  if (!row.recording.empty()) return game + " --replay " + (fs::path(dir) / row.recording).string();
  return game + " --battle " + std::to_string(row.level) + ":" + std::to_string(row.tank) + " --seed " +
         std::to_string(row.seed);
}

void RunList(std::ostream& html, const char* title, const std::vector<const LabRow*>& rows, const std::string& dir,
             const std::string& game) {
  html << "<h3>" << title << "</h3>\n";
  if (rows.empty()) {
    html << "<p>None.</p>\n";
    return;
  }
  html << "<table><tr><th>level</th><th>tank</th><th>run</th><th>outcome</th><th>seconds</th><th>kills</th>"
          "<th>health left</th><th>replay in a window</th></tr>\n";
  for (const LabRow* r : rows) {
    html << "<tr><td>" << r->level << "</td><td>" << r->tank << "</td><td>" << r->run << "</td><td>" << r->outcome
         << "</td><td>" << Number(r->seconds) << "</td><td>" << r->kills << "</td><td>" << Number(r->healthLeft)
         << "</td><td><code>" << Escape(ReplayCommand(*r, dir, game)) << "</code></td></tr>\n";
  }
  html << "</table>\n";
}

void MarkTable(std::ostream& html, const char* what, const std::vector<ProgressMark>& marks, const char* unit) {
  html << "<table><tr><th>" << what << "</th><th>" << unit << "</th><th>battles played</th></tr>\n";
  for (const ProgressMark& m : marks) {
    html << "<tr><td>" << Escape(m.name) << "</td><td>" << m.cost << "</td><td>"
         << (m.battles ? Number(*m.battles) : "not within these levels") << "</td></tr>\n";
  }
  html << "</table>\n";
}

}  // namespace

// Weighs the two means by their counts to get the mean of all runs: 3 wins at 100 coins and 1 loss
// at 20 give (300 + 20) / 4 = 80.
double LabCell::coins() const { return runs > 0 ? (coinsWon * wins + coinsLost * (runs - wins)) / runs : 0; }

double LabCell::xp() const { return runs > 0 ? (xpWon * wins + xpLost * (runs - wins)) / runs : 0; }

// Gives one cell per level and tank with a result, ordered by level and then tank, as the map
// sorts its keys. The fields hold sums during the first loop, and the second divides each by its
// own count: wins of 10, 20 and 30 seconds end as 20.
std::vector<LabCell> LabReport::Cells(const std::vector<LabRow>& rows) {
  std::map<std::pair<int32_t, int32_t>, LabCell> cells;
  for (const LabRow& row : rows) {
    // Counting a battle without a result would lower the win rate as if it had been lost.
    if (row.outcome != "won" && row.outcome != "lost") continue;
    LabCell& c = cells[{row.level, row.tank}];
    c.level = row.level;
    c.tank = row.tank;
    ++c.runs;
    if (row.won()) {
      ++c.wins;
      c.winSeconds += row.seconds;
      c.coinsWon += row.coins;
      c.xpWon += row.xp;
    } else {
      c.coinsLost += row.coins;
      c.xpLost += row.xp;
    }
  }
  std::vector<LabCell> out;
  for (auto& [key, c] : cells) {
    // Only won and lost runs got this far, so what is not a win is a loss. Where either count is
    // 0, its means stay 0 instead of being divided by zero.
    int32_t lost = c.runs - c.wins;
    if (c.wins > 0) {
      c.winSeconds /= c.wins;
      c.coinsWon /= c.wins;
      c.xpWon /= c.wins;
    }
    if (lost > 0) {
      c.coinsLost /= lost;
      c.xpLost /= lost;
    }
    out.push_back(c);
  }
  return out;
}

// Totals carry over from level to level, so each step holds all battles and pay up to and
// including its level. A level without a result for this tank is skipped and adds nothing.
std::vector<ProgressStep> LabReport::Path(const std::vector<LabCell>& cells, int32_t tank) {
  std::vector<ProgressStep> path;
  ProgressStep at;
  std::optional<int32_t> stuck = StuckAt(cells, tank);
  // An empty `stuck` is unequal to any number, so the loop then runs through the last level.
  // Stopping at the stuck level also keeps the win rate above zero for the division below.
  for (int32_t level = 1; level <= GameData::totalLevels && level != stuck; ++level) {
    const LabCell* cell = Find(cells, level, tank);
    if (cell == nullptr) continue;
    // Won one time in n: n - 1 losses and the win, on average.
    double losses = 1 / cell->winRate() - 1;
    at.level = level;
    // With 2 wins in 8 runs the rate is 0.25, so `losses` is 3: four battles are added, with the
    // pay of one win and three losses.
    at.battles += losses + 1;
    at.coins += cell->coinsWon + losses * cell->coinsLost;
    at.xp += cell->xpWon + losses * cell->xpLost;
    path.push_back(at);
  }
  return path;
}

// A level without a cell is passed over, since having no result is not the same as never being
// won.
std::optional<int32_t> LabReport::StuckAt(const std::vector<LabCell>& cells, int32_t tank) {
  for (int32_t level = 1; level <= GameData::totalLevels; ++level) {
    const LabCell* cell = Find(cells, level, tank);
    if (cell != nullptr && cell->wins == 0) return level;
  }
  return std::nullopt;
}

// The first step whose total covers the cost sets the mark. With 300 coins after 2 battles and 700
// after 5, a price of 500 is marked at 5, because totals are known only at the end of a level.
// Nothing is spent on the way: each goal is held against the whole total, not against what earlier
// goals left.
std::vector<ProgressMark> LabReport::Marks(const std::vector<ProgressStep>& path,
                                           const std::vector<std::pair<std::string, int64_t>>& goals, bool xp) {
  std::vector<ProgressMark> marks;
  for (const auto& [name, cost] : goals) {
    ProgressMark mark{name, cost, std::nullopt};
    // A free goal is met before the first battle, even when the path is empty.
    if (cost <= 0) mark.battles = 0;
    for (const ProgressStep& step : path) {
      if (mark.battles) break;
      if ((xp ? step.xp : step.coins) >= static_cast<double>(cost)) mark.battles = step.battles;
    }
    marks.push_back(mark);
  }
  return marks;
}

bool LabReport::Write(const std::vector<LabRow>& rows, const std::string& dir, const std::string& game,
                      std::string& why) {
  fs::path report = fs::path(dir) / "report";
  std::error_code error;
  // A folder that is already there is no error, so a repeated run writes over the earlier report's
  // files.
  fs::create_directories(report, error);
  if (error) {
    why = "cannot make " + report.string() + ": " + error.message();
    return false;
  }
  std::vector<LabCell> cells = Cells(rows);
  Axes axes = AxesOf(cells);
  std::vector<TankRecord> garage = TankRecords::Load();

  WriteWinRates(report / "winrate.dat", cells, axes);
  // WritePerLevel takes a plain function pointer, so these lambdas cannot capture anything. A
  // level without wins gives no time, because its stored 0 would be drawn as an instant win.
  WritePerLevel(report / "time.dat", cells, axes, garage,
                [](const LabCell& c) { return c.wins > 0 ? std::optional(c.winSeconds) : std::nullopt; });
  WritePerLevel(report / "coins.dat", cells, axes, garage, [](const LabCell& c) { return std::optional(c.coins()); });
  WritePerLevel(report / "xp.dat", cells, axes, garage, [](const LabCell& c) { return std::optional(c.xp()); });

  // The progression of a player on the first tank asked for: the one a new player would hold.
  int32_t pathTank = axes.tanks.empty() ? 1 : axes.tanks.front();
  // The axes are sorted, so `pathTank` is the lowest-numbered tank that has a result. With no
  // results at all the path is empty, and only free goals are marked.
  std::vector<ProgressStep> path = Path(cells, pathTank);
  std::vector<std::pair<std::string, int64_t>> tankGoals, rankGoals;
  for (size_t i = 0; i < garage.size(); ++i) {
    tankGoals.emplace_back(TankName(garage, static_cast<int32_t>(i) + 1), garage[i].price);
  }
  XpTable xpTable = XpTable::Load();
  RankTitles titles = RankTitles::Load();
  // Adds up over the ranks: with targets of 100 for rank 1 and 150 for rank 2, rank 2 is a goal of
  // 100 XP and rank 3 one of 250.
  int64_t needed = 0;
  for (int32_t rank = 1; rank < xpTable.MaxLevel(); ++rank) {
    // Rank r + 1 comes once the targets of ranks 1 to r are collected.
    needed += xpTable.lines()[static_cast<size_t>(rank)];
    size_t next = static_cast<size_t>(rank) + 1;
    // A rank beyond the end of the titles is listed by its number alone.
    std::string title = next < titles.lines().size() ? titles.lines()[next] : std::string();
    rankGoals.emplace_back("rank " + std::to_string(next) + (title.empty() ? "" : " " + title), needed);
  }
  // The top rank's target, where prestige opens.
  if (xpTable.MaxLevel() > 0) rankGoals.emplace_back("prestige", needed + xpTable.MaxXpLevel());
  std::vector<ProgressMark> tankMarks = Marks(path, tankGoals, false);
  std::vector<ProgressMark> rankMarks = Marks(path, rankGoals, true);
  WriteMarks(report / "progression_tanks.dat", tankMarks);
  WriteMarks(report / "progression_ranks.dat", rankMarks);

  // The temporary stream closes at the end of this statement, so the script is written out before
  // gnuplot opens it.
  std::ofstream(report / "plots.gp") << PlotScript(axes);
  bool drawn = DrawPlots(report);

  std::ofstream html(report / "index.html");
  html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Treadfire balance lab</title>\n"
       << "<style>body{font-family:sans-serif;max-width:1000px;margin:2em auto}table{border-collapse:collapse}"
          "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}code{font-size:90%}</style></head><body>\n"
       << "<h1>Treadfire balance lab</h1>\n<p>" << rows.size() << " battles: levels " << Join(axes.levels)
       << " with tanks " << Join(axes.tanks) << ".</p>\n";
  std::vector<std::pair<double, int32_t>> rates = LevelWinRates(cells, axes);
  std::vector<int32_t> unwon;
  for (const auto& [rate, level] : rates) {
    // Comparing with 0 exactly works here, as zero wins divided by the runs is exactly 0. These
    // levels lead the sorted rates in level order, so they are listed from low to high.
    if (rate == 0) unwon.push_back(level);
  }
  size_t failedRuns = 0;
  for (const LabRow& r : rows) failedRuns += r.outcome == "error" ? 1 : 0;
  html << "<p><b>Levels no tank wins:</b> " << (unwon.empty() ? "none" : Join(unwon)) << ". <b>Hardest levels</b> "
       << "(lowest win rate over the tanks): " << HardestLevels(rates) << ".";
  if (failedRuns > 0) html << " <b>" << failedRuns << " battles gave no result</b> (see their battle.log).";
  html << "</p>\n";
  if (!drawn)
    html << "<p><b>The plots could not be drawn</b>: gnuplot is missing or failed (report/gnuplot.log).</p>\n";
  auto image = [&](const char* file, const char* alt) {
    html << "<p><img src=\"" << file << "\" alt=\"" << alt << "\" width=\"960\"></p>\n";
  };
  html << "<h2>Win rate</h2>\n";
  image("winrate.png", "win rate per level and tank");
  html << "<h2>Time to win</h2>\n";
  image("time.png", "seconds to win per level");
  html << "<h2>Coins and XP per level</h2>\n";
  image("coins.png", "coins per level");
  image("xp.png", "XP per level");
  html << "<h2>Progression</h2>\n<p>A player on " << Escape(TankName(garage, pathTank))
       << " plays the levels in order and replays each until it is won; coins and XP are those the battles "
          "pay (the welcome gift and other rewards are not counted).";
  // Path stops on this same test, so the sentence and the curve agree.
  if (std::optional<int32_t> stuck = StuckAt(cells, pathTank)) {
    html << " The path stops at level " << *stuck << ": no run of it was won.";
  }
  html << "</p>\n";
  image("progression_tanks.png", "battles before each tank is affordable");
  MarkTable(html, "tank", tankMarks, "price (coins)");
  image("progression_ranks.png", "battles before each rank");
  MarkTable(html, "rank", rankMarks, "career XP");

  // These point into `rows`, so they are valid only while that vector is unchanged.
  std::vector<const LabRow*> lost, slowest;
  for (const LabRow& r : rows) {
    if (r.outcome == "lost") lost.push_back(&r);  // a battle without a result lost nothing
    if (r.won()) slowest.push_back(&r);
  }
  // Sorted before the cut below, so the wins kept are the slowest of them all. The lost runs are
  // not sorted: the first ones in row order are kept.
  std::sort(slowest.begin(), slowest.end(), [](const LabRow* a, const LabRow* b) { return a->seconds > b->seconds; });
  if (lost.size() > kListedRuns) lost.resize(kListedRuns);
  if (slowest.size() > kListedRuns) slowest.resize(kListedRuns);
  html << "<h2>Runs to watch</h2>\n";
  RunList(html, "Lost runs", lost, dir, game);
  RunList(html, "Slowest wins", slowest, dir, game);
  html << "<p>Every row of <code>balance.csv</code> names its recording; <code>" << Escape(game)
       << " --replay FILE</code> plays it in a window.</p>\n</body></html>\n";
  return true;
}

}  // namespace tf
