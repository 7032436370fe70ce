#pragma once
// A folder of configuration documents and pictures served over HTTP on 127.0.0.1, so that a game
// started with its document host pointed here reads them. Each request is logged. A path the
// folder lacks falls back to the file of the same name at the folder's top, so the samples answer
// the game's fixed document paths (/ads2018/allcomman.xml, /quellarid/categoryxmls/Action.xml).
// The samples name their pictures at the default address; served on another port, a document's
// addresses there are answered with the address actually served, so its pictures still arrive.

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tf {

class ConfigServer {
 public:
  static constexpr int kDefaultPort = 8080;

  // `log` hears one line per request.
  ConfigServer(std::filesystem::path root, std::function<void(const std::string&)> log);

  // Binds 127.0.0.1:`port` (0: any free port); the port bound, or nothing when it is taken.
  std::optional<int> Bind(int port);
  // Serves until Stop() (from another thread or a signal handler's thread).
  void Listen();
  void Stop();
  bool running() { return server_.is_running(); }

  // The file that answers a request path, or nothing (outside the folder, or absent).
  std::optional<std::filesystem::path> FileFor(const std::string& requestPath) const;
  static std::string ContentType(const std::filesystem::path& file);
  // A document's text as served from `port`: addresses at the default port point at `port`.
  static std::string PointedAt(std::string document, int port);

 private:
  void Answer(const httplib::Request& request, httplib::Response& response);

  std::filesystem::path root_;
  std::function<void(const std::string&)> log_;
  httplib::Server server_;
  int port_ = kDefaultPort;
};

}  // namespace tf
