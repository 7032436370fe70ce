// Downloads through libcurl against a loopback server: results reach the game only at a frame's
// hand-over, every failure is a failed download with a log line, and nothing but web addresses is
// fetched.
#include "backends/http_curl/CurlHttpDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "backends/http_curl/LoopbackServer.h"
#include "backends/prefs_sqlite/TempDir.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using namespace std::chrono_literals;

class CurlDownloadTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    curl_ =
        &static_cast<CurlHttpDownloader&>(engine().SetService<HttpDownloader>(std::make_unique<CurlHttpDownloader>()));
  }
  // Lets the worker finish what it has, then runs the frame that hands the results over.
  void Settle() {
    ASSERT_TRUE(curl_->WaitForTransfers(10s));
    engine().Step();
  }

  testing::LoopbackServer server_;
  CurlHttpDownloader* curl_ = nullptr;
};

TEST_F(CurlDownloadTest, TextIsHandedOverAtTheNextFrameNotOnTheWorker) {
  server_.Serve("/ads/common.xml", 200, "<GameData/>");
  auto download = Http::Get(server_.Url("/ads/common.xml"));
  ASSERT_TRUE(curl_->WaitForTransfers(10s));
  // Finished on the worker thread, but the game must not see it until the frame picks it up.
  EXPECT_FALSE(download->isDone);
  engine().Step();
  ASSERT_TRUE(download->isDone);
  EXPECT_TRUE(download->succeeded()) << download->error;
  EXPECT_EQ(download->responseCode, 200);
  EXPECT_EQ(download->text(), "<GameData/>");
}

TEST_F(CurlDownloadTest, FailuresAreFailedDownloadsWithALogLine) {
  server_.Serve("/refused.xml", 404, "not here");
  server_.Serve("/broken.xml", 500, "oops");
  server_.Serve("/huge.png", 200, std::string(Http::kMaxBodyBytes + 1, 'x'), "image/png");

  struct Case {
    std::string url;
    std::string reason;
  };
  const Case cases[] = {
      {server_.Url("/refused.xml"), "HTTP 404"},
      {server_.Url("/broken.xml"), "HTTP 500"},
      {server_.Url("/huge.png"), "larger than"},
      // Addresses come from downloaded documents: a file address must never read the disk.
      {"file:///etc/hostname", "file"},
      {"gopher://127.0.0.1/", "gopher"},
      // An option that does not take fails the download with its reason.
      {"http://127.0.0.1/" + std::string(9 << 20, 'a'), "cannot set the address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 80));
    Log::Clear();
    auto download = Http::Get(c.url);
    Settle();
    ASSERT_TRUE(download->isDone);
    EXPECT_FALSE(download->succeeded());
    EXPECT_NE(download->error.find(c.reason), std::string::npos) << download->error;
    EXPECT_TRUE(download->data.empty());
    EXPECT_TRUE(Log::Contains("download failed: " + c.url + ": ")) << "no log line";
  }
}

// A TLS server on 127.0.0.1 with a certificate made for the test, trusted by the downloader.
class TlsRedirectTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (dir_.path() / "key.pem").string() + " -out " + (dir_.path() / "cert.pem").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the openssl tool could not make a certificate";
    tls_ = std::make_unique<httplib::SSLServer>((dir_.path() / "cert.pem").c_str(), (dir_.path() / "key.pem").c_str());
    ASSERT_TRUE(tls_->is_valid());
    tls_->Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(plain_.Url("/menu.png"));
    });
    tls_->Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("https://127.0.0.1:" + std::to_string(port_) + "/menu.png");
    });
    tls_->Get("/menu.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("picture over tls", "image/png");
    });
    port_ = tls_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { tls_->listen_after_bind(); });
    while (!tls_->is_running()) std::this_thread::yield();
    plain_.Serve("/menu.png", 200, "picture in the clear", "image/png");
    curl_ = &static_cast<CurlHttpDownloader&>(
        engine().SetService<HttpDownloader>(std::make_unique<CurlHttpDownloader>(dir_.path() / "cert.pem")));
  }
  void TearDown() override {
    EngineFixture::TearDown();  // closes the downloader's connections, so the server stops at once
    if (tls_) {
      tls_->stop();
      thread_.join();
    }
  }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

  testing::TempDir dir_;
  testing::LoopbackServer plain_;
  std::unique_ptr<httplib::SSLServer> tls_;
  std::thread thread_;
  int port_ = -1;
  CurlHttpDownloader* curl_ = nullptr;
};

TEST_F(TlsRedirectTest, WhatIsAskedForOverHttpsIsNeverFollowedToHttp) {
  auto lowered = Http::Get(Url("/to-http"));
  auto kept = Http::Get(Url("/to-https"));
  ASSERT_TRUE(curl_->WaitForTransfers(10s));
  engine().Step();

  ASSERT_TRUE(kept->isDone);
  EXPECT_TRUE(kept->succeeded()) << kept->error;  // the server and its certificate are sound
  EXPECT_EQ(std::string(kept->data.begin(), kept->data.end()), "picture over tls");

  ASSERT_TRUE(lowered->isDone);
  EXPECT_FALSE(lowered->succeeded());
  EXPECT_TRUE(lowered->data.empty());
  EXPECT_NE(lowered->error.find("http"), std::string::npos) << lowered->error;
  EXPECT_EQ(plain_.Hits("/menu.png"), 0);
  EXPECT_TRUE(Log::Contains("download failed: " + Url("/to-http")));
}

TEST_F(CurlDownloadTest, AnUnansweredPortFails) {
  std::string url;
  {
    testing::LoopbackServer gone;
    url = gone.Url("/common.xml");
  }  // stopped: the port is closed now
  auto download = Http::Get(url);
  Settle();
  ASSERT_TRUE(download->isDone);
  EXPECT_FALSE(download->succeeded());
  EXPECT_TRUE(Log::Contains("download failed: " + url));
}

TEST_F(CurlDownloadTest, WithoutNetworkOrDownloaderTheDownloadFailsAtOnce) {
  server_.Serve("/common.xml", 200, "<GameData/>");
  Device::SetNetworkReachable(false);
  auto offline = Http::Get(server_.Url("/common.xml"));
  EXPECT_TRUE(offline->isDone);
  EXPECT_EQ(offline->error, "no network connection");

  Device::SetNetworkReachable(true);
  engine().RemoveService(typeid(HttpDownloader));
  auto noDownloader = Http::Get(server_.Url("/common.xml"));
  EXPECT_TRUE(noDownloader->isDone);
  EXPECT_FALSE(noDownloader->succeeded());
  EXPECT_EQ(server_.Hits("/common.xml"), 0);
}

// Records the frame at which its routine saw the download complete.
class WaitingReader : public Component {
 public:
  std::string url;
  int64_t resumedAtFrame = -1;
  std::string text;
  void Start() override { StartCoroutine(Fetch()); }
  Routine Fetch() {
    auto download = Http::Get(url);
    co_await Http::Completion(download);
    resumedAtFrame = Time::frameCount();
    text = download->text();
  }
};

TEST_F(CurlDownloadTest, AWaitingRoutineResumesInTheFrameOfTheHandOver) {
  server_.Serve("/menu.xml", 200, "<games/>");
  auto& reader = engine().CreateObject("Reader").AddComponent<WaitingReader>();
  reader.url = server_.Url("/menu.xml");
  engine().Step();  // Start: the download begins
  EXPECT_EQ(reader.resumedAtFrame, -1);
  Settle();
  EXPECT_EQ(reader.resumedAtFrame, Time::frameCount());
  EXPECT_EQ(reader.text, "<games/>");
}

TEST_F(CurlDownloadTest, ClosingTheGameWithATransferInFlightNeitherHangsNorTouchesTheDownload) {
  server_.Serve("/slow.xml", 200, "<GameData/>", "text/xml", 300ms);
  auto download = Http::Get(server_.Url("/slow.xml"));
  TearDown();  // the engine and its downloader go away mid-transfer
  EXPECT_FALSE(download->isDone);
  SetUp();
}

}  // namespace
}  // namespace tf
