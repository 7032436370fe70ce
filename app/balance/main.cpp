// treadfire-balance: the balance lab. Plays every chosen level with every chosen tank, several runs
// each, as separate headless game processes, and writes a CSV of the battles and a report folder.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/balance/LabOptions.h"
#include "app/balance/LabPool.h"
#include "app/balance/LabReport.h"
#include "app/balance/LabRow.h"
#include "app/balance/ProgressBar.h"
#include "runtime/resources/ContentDirectory.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Zero-padded fields keep the names in numeric order when sorted as text: level 3, tank 1, run 2
// gives "l03-t01-r02". The same name is used for the run's folder and inside its recording path,
// so both have to come from here.
std::string RunName(const LabRow& row) {
  char name[64];
  std::snprintf(name, sizeof name, "l%02d-t%02d-r%02d", row.level, row.tank, row.run);
  return name;
}

// A given path is made absolute. Without one, the game is looked for beside this executable, or in
// the current directory when the executable's own path comes back empty.
fs::path GameBinary(const LabOptions& options) {
  if (!options.game.empty()) return fs::absolute(options.game);
  fs::path self = RunningExecutable();
  return (self.empty() ? fs::path(".") : self.parent_path()) / "treadfire";
}

// The first line that the row accepts as a result ends the search. If the log cannot be opened,
// the loop body does not run and the row keeps the values it had.
void ReadResult(LabRow& row, const fs::path& log) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (row.ReadResultLine(line)) return;
  }
}

// Exit status: 0 for help or when no battle ended as "error", 2 for bad options or an absent game
// binary, 1 when an output cannot be made or some battle ended as "error".
int Main(int argc, char** argv) {
  LabOptions options = LabOptions::Parse(argc, argv);
  if (options.help) {
    std::cout << LabOptions::Usage();
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "treadfire-balance: " << options.error << "\n" << LabOptions::Usage();
    return 2;
  }
  fs::path game = GameBinary(options);
  if (!fs::exists(game)) {
    std::cerr << "treadfire-balance: no game binary at " << game.string() << " (give it with --game)\n";
    return 2;
  }
  fs::path out = options.out;
  // With an error_code, the filesystem calls report failure through it instead of throwing.
  std::error_code error;
  fs::create_directories(out / "runs", error);
  if (error) {
    std::cerr << "treadfire-balance: cannot make " << (out / "runs").string() << ": " << error.message() << "\n";
    return 1;
  }

  std::vector<LabRow> rows;
  std::vector<LabJob> jobs;
  for (int32_t level : options.levels) {
    for (int32_t tank : options.tanks) {
      for (int32_t run = 1; run <= options.runs; ++run) {
        LabRow row;
        row.level = level;
        row.tank = tank;
        row.run = run;
        // Run 1 gets the base seed itself, so seed 100 with three runs gives 100, 101 and 102.
        // Neither level nor tank enters the sum, so run 2 has the same seed for each pairing.
        row.seed = options.seed + static_cast<uint64_t>(run - 1);
        fs::path dir = out / "runs" / RunName(row);
        fs::remove_all(dir, error);  // every battle starts from a fresh store
        fs::create_directories(dir, error);
        // The row stores the recording's path relative to the output folder, while the game
        // process below is given that path joined to the folder.
        row.recording = (fs::path("runs") / RunName(row) / "battle.rec").string();
        jobs.push_back({{game.string(), "--headless", "--battle", std::to_string(level) + ":" + std::to_string(tank),
                         "--seed", std::to_string(row.seed), "--data-dir", (dir / "data").string(), "--record",
                         (out / row.recording).string()},
                        (dir / "battle.log").string()});
        // One row is added for each job, in the same order. The callback below relies on this,
        // using a job's index to find its row.
        rows.push_back(row);
      }
    }
  }

  int parallel = options.jobs > 0 ? options.jobs : LabPool::DefaultParallel();
  std::cerr << "treadfire-balance: " << rows.size() << " battles, " << parallel << " at a time\n";
  auto start = std::chrono::steady_clock::now();
  ProgressBar progress(std::cerr, rows.size());
  size_t done = 0, lost = 0;
  progress.Update(0, 0);
  // A job's log is read when its callback comes, and the result lands in the row at the same
  // index. The rows therefore stay in level, tank, run order, whatever order the battles finish
  // in.
  LabPool(parallel).Run(jobs, [&](size_t index, int /*status*/) {
    LabRow& row = rows[index];
    ReadResult(row, jobs[index].outputFile);
    if (row.outcome == "lost") ++lost;  // a battle without a result is told apart at the end
    progress.Update(++done, lost);
  });
  progress.Finish();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  fs::path csv = out / "balance.csv";
  {
    // The enclosing block closes the CSV before the report is written.
    std::ofstream file(csv);
    file << LabRow::CsvHeader() << "\n";
    for (const LabRow& row : rows) file << row.CsvLine() << "\n";
    if (!file) {
      std::cerr << "treadfire-balance: cannot write " << csv.string() << "\n";
      return 1;
    }
  }
  std::string why;
  if (!LabReport::Write(rows, out.string(), game.string(), why)) {
    std::cerr << "treadfire-balance: " << why << "\n";
    return 1;
  }
  size_t errors = 0;
  // Failed battles are counted after the CSV and the report are written, so a run with errors
  // still leaves both behind and just changes the exit status.
  for (const LabRow& row : rows) errors += row.outcome == "error" ? 1 : 0;
  std::printf("%zu battles in %.1f s (%.2f battles per second): %s, %s\n", rows.size(), seconds,
              seconds > 0 ? static_cast<double>(rows.size()) / seconds : 0.0, csv.string().c_str(),
              (out / "report" / "index.html").string().c_str());
  if (errors > 0) std::fprintf(stderr, "treadfire-balance: %zu battles gave no result; see their battle.log\n", errors);
  return errors > 0 ? 1 : 0;
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) { return tf::Main(argc, argv); }
