#pragma once
// A web server on 127.0.0.1 for download tests: each path answers with a set status and body, and
// counts its requests. It serves on its own thread, as a real server would, while the test steps
// frames. (Lives with the downloader's tests; the configuration reader's tests include it too.)

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tf::testing {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(".*",
                [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the accept loop runs would be lost and leave the thread serving forever.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Answers GET `path` with this status and body; `answerAfter` holds the answer back (server side).
  void Serve(const std::string& path, int status, std::string body, std::string contentType = "text/xml",
             std::chrono::milliseconds answerAfter = {}) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{status, std::move(body), std::move(contentType), answerAfter};
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
  }
  int port() const { return port_; }

 private:
  struct Route {
    int status = 404;
    std::string body;
    std::string contentType;
    std::chrono::milliseconds answerAfter{};
  };

  void Answer(const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      hits_[request.path]++;
      auto found = routes_.find(request.path);
      if (found != routes_.end()) route = found->second;
    }
    if (route.answerAfter.count() > 0) std::this_thread::sleep_for(route.answerAfter);
    response.status = route.status;
    response.set_content(route.body, route.contentType.empty() ? "text/plain" : route.contentType.c_str());
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace tf::testing
