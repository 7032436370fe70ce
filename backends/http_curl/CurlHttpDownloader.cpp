#include "backends/http_curl/CurlHttpDownloader.h"

#include <curl/curl.h>

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tf {
namespace {

// A hung server must not hold a routine for the whole run.
constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 60;
constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 1000;

struct Job {
  uint64_t id;
  std::string url;
};

struct Finished {
  uint64_t id;
  std::string error;
  long responseCode = 0;
  std::vector<uint8_t> body;
};

// One transfer on the worker thread; reached from curl through CURLOPT_PRIVATE.
struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t AppendBody(char* bytes, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t length = size * count;
  if (transfer->body.size() + length > Http::kMaxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  transfer->body.insert(transfer->body.end(), bytes, bytes + length);
  return length;
}

bool IsHttps(const std::string& url) {
  static constexpr std::string_view kScheme = "https:";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  }
  return true;
}

// Sets every option of one transfer; empty when all took, else the option that did not and why
// (a transfer without its limits or its checks must not run).
std::string ConfigureTransfer(Transfer& transfer, const std::string& url, const std::string& caFile) {
  CURL* easy = transfer.easy;
  std::string error;
  auto set = [&](CURLoption option, const char* name, auto value) {
    if (!error.empty()) return;
    CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK) error = std::string("cannot set ") + name + " (" + curl_easy_strerror(code) + ")";
  };
  set(CURLOPT_URL, "the address", url.c_str());
  set(CURLOPT_PRIVATE, "CURLOPT_PRIVATE", static_cast<void*>(&transfer));
  set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", AppendBody);
  set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", static_cast<void*>(&transfer));
  set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", static_cast<char*>(transfer.errorText));
  // Addresses come from downloaded documents too: only web addresses are fetched, never files,
  // and what was asked for over https is never followed to plain http.
  set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "CURLOPT_REDIR_PROTOCOLS_STR", IsHttps(url) ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 1L);
  set(CURLOPT_MAXREDIRS, "CURLOPT_MAXREDIRS", kMaxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", 1L);
  set(CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", 2L);
  if (!caFile.empty()) set(CURLOPT_CAINFO, "CURLOPT_CAINFO", caFile.c_str());
  set(CURLOPT_CONNECTTIMEOUT, "CURLOPT_CONNECTTIMEOUT", kConnectTimeoutSeconds);
  set(CURLOPT_TIMEOUT, "CURLOPT_TIMEOUT", kTransferTimeoutSeconds);
  set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE", static_cast<curl_off_t>(Http::kMaxBodyBytes));
  set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
  // A transfer still resolving its host when the game quits must not hold up the exit: its resolver
  // thread is left to end with the process instead of being waited for.
  set(CURLOPT_QUICK_EXIT, "CURLOPT_QUICK_EXIT", 1L);
  set(CURLOPT_ACCEPT_ENCODING, "CURLOPT_ACCEPT_ENCODING", "");
  set(CURLOPT_USERAGENT, "CURLOPT_USERAGENT", "treadfire");
  return error;
}

Finished Conclude(Transfer& transfer, CURLcode code) {
  Finished finished{transfer.id, "", 0, {}};
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &finished.responseCode);
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    finished.error = "larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    finished.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
  } else if (finished.responseCode >= 400) {
    // curl counts any answer as a success; for the game a refused request is a failed download.
    finished.error = "HTTP " + std::to_string(finished.responseCode);
  } else {
    finished.body = std::move(transfer.body);
  }
  return finished;
}

}  // namespace

struct CurlHttpDownloader::Worker {
  CURLM* multi = nullptr;
  std::string caFile;
  std::thread thread;

  std::mutex mutex;  // guards the fields below up to `stopping`
  std::condition_variable transfersIdle;
  std::vector<Job> incoming;
  std::vector<Finished> finished;
  size_t running = 0;  // started and not yet finished on the worker
  bool stopping = false;

  // Game thread only: the downloads waiting for their result, by job id.
  std::unordered_map<uint64_t, std::shared_ptr<HttpDownload>> waiting;
  uint64_t nextId = 1;

  // Worker thread only.
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;

  void Run() {
    while (TakeJobs()) {
      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      CollectFinished();
      curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    for (auto& [id, transfer] : transfers) {
      curl_multi_remove_handle(multi, transfer->easy);
      curl_easy_cleanup(transfer->easy);
    }
    transfers.clear();
  }

  // Adds the newly started jobs to the multi handle; false once the downloader is going away.
  bool TakeJobs() {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex);
      if (stopping) return false;
      jobs.swap(incoming);
    }
    for (Job& job : jobs) {
      auto transfer = std::make_unique<Transfer>();
      transfer->id = job.id;
      transfer->easy = curl_easy_init();
      if (transfer->easy == nullptr) {
        Publish(Finished{job.id, "the transfer could not be created", 0, {}});
        continue;
      }
      std::string error = ConfigureTransfer(*transfer, job.url, caFile);
      if (error.empty()) {
        CURLMcode added = curl_multi_add_handle(multi, transfer->easy);
        if (added != CURLM_OK) error = std::string("cannot start the transfer (") + curl_multi_strerror(added) + ")";
      }
      if (!error.empty()) {
        curl_easy_cleanup(transfer->easy);
        Publish(Finished{job.id, error, 0, {}});
        continue;
      }
      transfers.emplace(job.id, std::move(transfer));
    }
    return true;
  }

  void CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      CURLcode code = message->data.result;
      Finished result = Conclude(*transfer, code);
      curl_multi_remove_handle(multi, transfer->easy);
      curl_easy_cleanup(transfer->easy);
      const uint64_t finishedId = transfer->id;  // the key must outlive the entry it erases
      transfers.erase(finishedId);
      Publish(std::move(result));
    }
  }

  void Publish(Finished result) {
    std::lock_guard lock(mutex);
    finished.push_back(std::move(result));
    running--;
    if (running == 0) transfersIdle.notify_all();
  }
};

CurlHttpDownloader::CurlHttpDownloader(std::filesystem::path caFile) : worker_(std::make_unique<Worker>()) {
  worker_->caFile = caFile.string();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  worker_->multi = curl_multi_init();
  worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
}

CurlHttpDownloader::~CurlHttpDownloader() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  curl_multi_wakeup(worker_->multi);
  worker_->thread.join();
  curl_multi_cleanup(worker_->multi);
  curl_global_cleanup();
}

void CurlHttpDownloader::Start(std::shared_ptr<HttpDownload> download) {
  uint64_t id = worker_->nextId++;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(Job{id, download->url});
    worker_->running++;
  }
  worker_->waiting.emplace(id, std::move(download));
  curl_multi_wakeup(worker_->multi);
}

void CurlHttpDownloader::OnInput() {
  std::vector<Finished> results;
  {
    std::lock_guard lock(worker_->mutex);
    results.swap(worker_->finished);
  }
  for (Finished& result : results) {
    auto found = worker_->waiting.find(result.id);
    if (found == worker_->waiting.end()) continue;
    std::shared_ptr<HttpDownload> download = std::move(found->second);
    worker_->waiting.erase(found);
    download->responseCode = result.responseCode;
    if (!result.error.empty()) {
      Http::Fail(*download, result.error);
      continue;
    }
    download->data = std::move(result.body);
    download->isDone = true;
    Log::Info("downloaded " + download->url + " (" + std::to_string(download->data.size()) + " bytes)");
  }
}

bool CurlHttpDownloader::WaitForTransfers(std::chrono::milliseconds limit) {
  std::unique_lock lock(worker_->mutex);
  return worker_->transfersIdle.wait_for(lock, limit, [this] { return worker_->running == 0; });
}

std::unique_ptr<HttpDownloader> MakeCurlHttpDownloader() { return std::make_unique<CurlHttpDownloader>(); }

}  // namespace tf
