#pragma once
// Decodes pictures on one worker thread, so that a large download never holds up a frame. Finished
// decodes wait in a queue until the next frame's input step hands them to the game thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/event_queue.h"
#include "platform/resources.h"

namespace tf {

class PictureDecoder final : public EngineSystem {
 public:
  PictureDecoder();
  // Finishes the decode in progress, drops those not begun (their waiters go with the engine).
  ~PictureDecoder() override;
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Game thread: queues `bytes` for decoding within `limits`; `decode` is completed at a later
  // frame's input step.
  void Start(std::shared_ptr<PictureDecode> decode, std::vector<uint8_t> bytes, PictureLimits limits);
  void OnInput() override;
  bool WaitForDecodes(std::chrono::milliseconds limit);

 private:
  struct Job {
    std::shared_ptr<PictureDecode> decode;
    std::string source;
    std::vector<uint8_t> bytes;
    PictureLimits limits;
  };
  void Run();

  std::mutex mutex_;  // guards the fields below up to `stopping_`
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  size_t unfinished_ = 0;  // queued or decoding
  bool stopping_ = false;

  EventQueue finished_;
  std::thread thread_;
};

}  // namespace tf
