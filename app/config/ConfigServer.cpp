/*
 * Answers HTTP GET requests with files from one folder. The constructor fixes the folder's
 * canonical path and routes each GET to Answer, which asks FileFor for a file, rewrites addresses
 * in XML documents and logs the outcome. Bind has to succeed before Listen is called, and it
 * records the port that Answer later hands to PointedAt. Listen then blocks its caller until Stop
 * is called.
 */
#include "app/config/ConfigServer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tf {
namespace {

namespace fs = std::filesystem;

// True when `path` lies inside `root` (both made absolute and free of "." and "..").
bool Inside(const fs::path& root, const fs::path& path) {
  // The comparison goes component by component, so "/srv/docs2" is not taken to be inside
  // "/srv/docs", as a plain text prefix test would have it.
  auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

}  // namespace

// The root is brought to the same canonical form that FileFor gives a requested path; otherwise
// the component comparison in Inside would not hold.
ConfigServer::ConfigServer(fs::path root, std::function<void(const std::string&)> log)
    : root_(fs::weakly_canonical(fs::absolute(std::move(root)))), log_(std::move(log)) {
  server_.Get(".*",
              [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
}

std::optional<int> ConfigServer::Bind(int port) {
  // Only this machine: the documents under test are nobody else's business.
  if (port == 0) {
    // With port 0 the system chooses the port, so the number returned has to be kept: it is the
    // one written into served documents.
    int bound = server_.bind_to_any_port("127.0.0.1");
    if (bound <= 0) return std::nullopt;
    port_ = bound;
    return bound;
  }
  if (!server_.bind_to_port("127.0.0.1", port)) return std::nullopt;
  port_ = port;
  return port;
}

void ConfigServer::Listen() { server_.listen_after_bind(); }

void ConfigServer::Stop() { server_.stop(); }

std::optional<fs::path> ConfigServer::FileFor(const std::string& requestPath) const {
  // A NUL would end the name early in the system's file calls, so such a path is refused.
  if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos) return std::nullopt;
  // relative_path drops the leading slash; joining a path that still had it would replace root_
  // instead of extending it.
  fs::path asked = fs::weakly_canonical(root_ / fs::path(requestPath).relative_path());
  if (Inside(root_, asked) && fs::is_regular_file(asked)) return asked;
  // The fallback keeps just the last component: "/ads2018/allcomman.xml" becomes "allcomman.xml"
  // at the top of the folder. A path ending in a slash has no last component and finds nothing
  // here.
  fs::path flat = root_ / fs::path(requestPath).filename();
  if (!fs::path(requestPath).filename().empty() && fs::is_regular_file(flat)) return flat;
  return std::nullopt;
}

std::string ConfigServer::ContentType(const fs::path& file) {
  std::string extension = file.extension().string();
  if (extension == ".xml") return "text/xml";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".html") return "text/html";
  return "application/octet-stream";
}

std::string ConfigServer::PointedAt(std::string document, int port) {
  const std::string usual = "http://127.0.0.1:" + std::to_string(kDefaultPort) + "/";
  const std::string served = "http://127.0.0.1:" + std::to_string(port) + "/";
  if (port == kDefaultPort) return document;
  for (size_t at = document.find(usual); at != std::string::npos; at = document.find(usual, at + served.size())) {
    document.replace(at, usual.size(), served);
  }
  return document;
}

void ConfigServer::Answer(const httplib::Request& request, httplib::Response& response) {
  std::optional<fs::path> file = FileFor(request.path);
  std::string body;
  if (file) {
    std::ifstream in(*file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    body = bytes.str();
    if (file->extension() == ".xml") body = PointedAt(std::move(body), port_);
  }
  if (!file) {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    log_("GET " + request.path + " 404 not found");
    return;
  }
  response.status = 200;
  response.set_content(body, ContentType(*file).c_str());
  log_("GET " + request.path + " 200 " + fs::relative(*file, root_).string() + " (" + std::to_string(body.size()) +
       " bytes)");
}

}  // namespace tf
