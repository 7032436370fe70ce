#pragma once
// The desktop downloader: libcurl's multi interface on one worker thread. Transfers run there; their
// results wait in a queue until the next frame's input step hands them to the game thread.

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/http.h"

namespace tf {

class CurlHttpDownloader : public HttpDownloader {
 public:
  // `caFile`: certificates to trust instead of the system's (a private server's, or a test's).
  explicit CurlHttpDownloader(std::filesystem::path caFile = {});
  ~CurlHttpDownloader() override;

  const char* name() const override { return "curl"; }
  void Start(std::shared_ptr<HttpDownload> download) override;
  void OnInput() override;

  // Blocks until every started transfer has finished on the worker (not yet handed over), or the
  // limit passes; true when none is left running. Tests use it so that stepping frames, not the
  // speed of the loopback server, decides when a routine sees its download.
  bool WaitForTransfers(std::chrono::milliseconds limit);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

std::unique_ptr<HttpDownloader> MakeCurlHttpDownloader();

}  // namespace tf
