// treadfire-config: the operator's tools for the remote configuration documents.
//   lint FILE... [--category NAME]   what the game's reader takes from each document, and where it stops
//   serve DIR [--port P]             serves documents and pictures on 127.0.0.1 for a game to read
//   diff A B [--category NAME]       what would change for players between two documents
#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/config/ConfigServer.h"
#include "app/config/DocumentDiff.h"
#include "app/config/DocumentLint.h"
#include "platform/engine.h"

namespace tf {
namespace {

constexpr const char* kUsage =
    "usage: treadfire-config lint FILE... [--category NAME]\n"
    "       treadfire-config serve DIR [--port P]\n"
    "       treadfire-config diff A B [--category NAME]\n"
    "  lint   prints each value the game would set from the document, in order, and where its\n"
    "         reading would stop and why; exit 0 read to the end, 1 stops early, 2 does not parse\n"
    "  serve  serves DIR on http://127.0.0.1:P/ (default 8080), logging each request; point a game\n"
    "         at it with --set services.DocumentServerUrl=... --set services.CommonDocumentServerUrl=...\n"
    "  diff   what would change for players between A and B, as the game's reader sees them\n"
    "  --category NAME  read as a category document, taking the element for the package NAME as the\n"
    "                   game would (else common); without it the root element tells the kind\n";

// A non-empty error means that parsing ended early and the other fields may be incomplete. An
// unset category differs from an empty one, which still forces a category reading.
struct Arguments {
  std::string command;
  std::vector<std::string> operands;
  std::optional<std::string> category;
  int port = 8080;
  std::string error;
};

// The first argument is taken as the command without a check; Main rejects unknown ones. Options
// and operands may be mixed after it, both options are accepted with each command, and the first
// error ends the parsing.
Arguments Parse(int argc, char** argv) {
  Arguments args;
  if (argc < 2) {
    args.error = "no command";
    return args;
  }
  args.command = argv[1];
  for (int i = 2; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--category" || arg == "--port") {
      if (i + 1 >= argc) {
        args.error = arg + " needs a value";
        return args;
      }
      // The next argument is consumed as the value whatever it looks like, even if it begins with
      // two dashes.
      std::string value = argv[++i];
      if (arg == "--category") {
        args.category = value;
        continue;
      }
      try {
        size_t used = 0;
        args.port = std::stoi(value, &used);
        // stoi stops quietly at the first character that is no digit, so "80x" would pass as 80;
        // comparing the 2 characters used with the length 3 rejects it. The exception thrown here
        // goes to the same handler as stoi's own. Port 0 is accepted and asks for any free port.
        if (used != value.size() || args.port < 0 || args.port > 65535) throw std::out_of_range(value);
      } catch (const std::exception&) {
        args.error = "--port takes a port number, not \"" + value + "\"";
        return args;
      }
    } else if (arg.rfind("--", 0) == 0) {
      args.error = "unknown option \"" + arg + "\"";
      return args;
    } else {
      args.operands.push_back(arg);
    }
  }
  return args;
}

// Binary mode leaves line endings as they are in the file, so the offsets and columns reported fit
// its bytes.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An unreadable file becomes a report whose outcome keeps its default, DoesNotParse. Lint and Diff
// thus handle it like a broken document, with status 2 and no position.
LintReport ReadDocument(const std::string& path, const Arguments& args) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) {
    LintReport unreadable;
    unreadable.parseError = "cannot read the file";
    return unreadable;
  }
  return DocumentLint::Read(*text, DocumentLint::Options{args.category});
}

// A bad document does not end the loop, so all of them are reported. The exit status is the worst
// one, which works because the outcome values rise with severity: 0, 2 and 1 give 2.
int Lint(const Arguments& args) {
  if (args.operands.empty()) {
    std::cerr << "treadfire-config: lint needs at least one document\n" << kUsage;
    return 2;
  }
  int status = 0;
  for (const std::string& path : args.operands) {
    LintReport report = ReadDocument(path, args);
    DocumentLint::Print(report, path, std::cout);
    status = std::max(status, report.ExitStatus());
  }
  return status;
}

// The category applies to both documents. Each is read in a scene of its own, and the comparison's
// result becomes the exit status.
int Diff(const Arguments& args) {
  if (args.operands.size() != 2) {
    std::cerr << "treadfire-config: diff needs two documents\n" << kUsage;
    return 2;
  }
  return DocumentDiff::Print(ReadDocument(args.operands[0], args), args.operands[0],
                             ReadDocument(args.operands[1], args), args.operands[1], std::cout);
}

// The signal handlers are plain functions that cannot capture the local server, so they reach it
// through this pointer.
ConfigServer* runningServer = nullptr;

// Blocks in Listen until a signal stops the server, then returns 0. A wrong operand or a port that
// cannot be bound gives 2 before anything is served.
int Serve(const Arguments& args) {
  if (args.operands.size() != 1 || !std::filesystem::is_directory(args.operands[0])) {
    std::cerr << "treadfire-config: serve needs one folder\n" << kUsage;
    return 2;
  }
  ConfigServer server(args.operands[0], [](const std::string& line) { std::cout << line << std::endl; });
  // Binding comes before the announcement, so the address printed holds the real port, which
  // matters when 0 was asked for.
  std::optional<int> port = server.Bind(args.port);
  if (!port) {
    std::cerr << "treadfire-config: cannot listen on 127.0.0.1:" << args.port << "\n";
    return 2;
  }
  std::cout << "serving " << args.operands[0] << " on http://127.0.0.1:" << *port << "/ (Ctrl-C stops)" << std::endl;
  // Set before the handlers are installed, since a signal may arrive as soon as they are.
  runningServer = &server;
  // Ctrl-C ends the accept loop; httplib's stop is safe to call from the signal's thread.
  std::signal(SIGINT, [](int) { runningServer->Stop(); });
  std::signal(SIGTERM, [](int) { runningServer->Stop(); });
  server.Listen();
  runningServer = nullptr;
  return 0;
}

// Help is tested before the parse error, so "help" followed by a bad option still prints the usage
// and returns 0. Usage goes to standard output when asked for and to standard error after a
// mistake.
int Main(int argc, char** argv) {
  Arguments args = Parse(argc, argv);
  if (args.command == "--help" || args.command == "-h" || args.command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (!args.error.empty()) {
    std::cerr << "treadfire-config: " << args.error << "\n" << kUsage;
    return 2;
  }
  // The reader's own log lines are the game's; the report says what matters here.
  Log::SetEcho(false);
  if (args.command == "lint") return Lint(args);
  if (args.command == "diff") return Diff(args);
  if (args.command == "serve") return Serve(args);
  std::cerr << "treadfire-config: unknown command \"" << args.command << "\"\n" << kUsage;
  return 2;
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) { return tf::Main(argc, argv); }
