#pragma once
// HTTP downloads of text documents and pictures. A download runs off the game thread; its result is
// handed back at the start of a later frame, before any game state is touched, so a routine waits
// for it with `co_await Http::Completion(download)` and then reads it on the game thread.
//
// A download fails (with a log line naming the address and the reason) when the device reports no
// network, when no downloader is installed (the offline form: headless runs that may not use the
// network), on any transport or TLS error, and on an HTTP status of 400 or above.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"

namespace tf {

// One download as the game sees it. Written only on the game thread.
struct HttpDownload {
  std::string url;
  bool isDone = false;
  std::string error;  // empty when the download succeeded
  long responseCode = 0;
  std::vector<uint8_t> data;

  bool succeeded() const { return isDone && error.empty(); }
  std::string text() const { return std::string(data.begin(), data.end()); }
};

// The downloader behind the downloads. It takes part in the frame: on input it hands over the
// downloads that completed since the last frame (marking them done, logging failures).
class HttpDownloader : public EngineSystem {
 public:
  virtual const char* name() const = 0;
  // Begins fetching download->url; the download is completed at a later frame's hand-over.
  virtual void Start(std::shared_ptr<HttpDownload> download) = 0;
};

class Http {
 public:
  // Largest body a download keeps; anything bigger fails rather than fill memory.
  static constexpr size_t kMaxBodyBytes = 16u << 20;

  // Starts an HTTP GET of `url` through the running engine's downloader.
  static std::shared_ptr<HttpDownload> Get(const std::string& url) {
    auto download = std::make_shared<HttpDownload>();
    download->url = url;
    if (url.empty()) {
      Fail(*download, "no address to download from");
      return download;
    }
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
      Fail(*download, "no network connection");
      return download;
    }
    Engine* engine = Engine::TryCurrent();
    HttpDownloader* downloader = engine != nullptr ? engine->Service<HttpDownloader>() : nullptr;
    if (downloader == nullptr) {
      Fail(*download, "downloads are off in this run");
      return download;
    }
    downloader->Start(download);
    return download;
  }

  // A routine wait that ends once the download has completed, either way.
  static WaitUntil Completion(std::shared_ptr<HttpDownload> download) {
    return WaitUntil{[download] { return download->isDone; }};
  }

  // Completes a download as failed, with the log line every failure gets.
  static void Fail(HttpDownload& download, const std::string& reason) {
    download.error = reason;
    download.data.clear();
    download.isDone = true;
    Log::Warning("download failed: " + download.url + ": " + reason);
  }
};

}  // namespace tf
