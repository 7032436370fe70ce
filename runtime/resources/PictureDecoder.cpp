/*
 * Passes picture bytes from the game thread to one worker and brings the results back. DecodeLater
 * queues a job, or decodes on the spot when there is no current engine. Run takes jobs in order,
 * decodes outside the lock and posts a closure to finished_, which OnInput drains; that closure,
 * not the worker, fills in the picture and isDone. mutex_ covers the queue, the count of
 * unfinished jobs and the stop flag.
 */
#include "runtime/resources/PictureDecoder.h"

#include <utility>

namespace tf {

PictureDecoder::PictureDecoder() : thread_([this] { Run(); }) {}

PictureDecoder::~PictureDecoder() {
  {
    // Set under the lock, so the worker cannot miss the flag between testing its condition and
    // going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PictureDecoder::Start(std::shared_ptr<PictureDecode> decode, std::vector<uint8_t> bytes, PictureLimits limits) {
  // Copied, so that the worker reads a string of its own and not the shared decode.
  std::string source = decode->source;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(decode), std::move(source), std::move(bytes), limits});
    ++unfinished_;
  }
  wake_.notify_one();
}

void PictureDecoder::OnInput() { finished_.Drain(); }

bool PictureDecoder::WaitForDecodes(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
}

void PictureDecoder::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    std::string error;
    std::shared_ptr<Picture> picture = Picture::Decode(job.bytes, job.source, job.limits, error);
    // Only the game thread logs and touches the decode.
    finished_.Post([decode = std::move(job.decode), picture = std::move(picture), error = std::move(error)] {
      if (picture == nullptr) Log::Error("picture " + decode->source + " " + error);
      decode->picture = picture;
      decode->isDone = true;
    });
    {
      std::lock_guard lock(mutex_);
      // Counted down after the post, so zero means the results are already in finished_; isDone
      // still waits for OnInput.
      if (--unfinished_ == 0) idle_.notify_all();
    }
  }
}

std::shared_ptr<PictureDecode> Pictures::DecodeLater(std::vector<uint8_t> bytes, std::string source) {
  auto decode = std::make_shared<PictureDecode>();
  decode->source = std::move(source);
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) {
    decode->picture = Picture::Decode(bytes, decode->source);
    decode->isDone = true;
    return decode;
  }
  PictureDecoder* decoder = engine->Service<PictureDecoder>();
  if (decoder == nullptr) decoder = &engine->SetService<PictureDecoder>(std::make_unique<PictureDecoder>());
  decoder->Start(decode, std::move(bytes), Picture::limits);
  return decode;
}

bool Pictures::WaitForDecodes(std::chrono::milliseconds limit) {
  Engine* engine = Engine::TryCurrent();
  PictureDecoder* decoder = engine != nullptr ? engine->Service<PictureDecoder>() : nullptr;
  return decoder == nullptr || decoder->WaitForDecodes(limit);
}

}  // namespace tf
