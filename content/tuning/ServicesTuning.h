#pragma once
// The services object's tuning, read from content/data/services/services.txt: the game's category,
// the welcome gift and the document server. A missing file or a bad line keeps the default.

#include <cstdint>
#include <string>

#include "platform/resources.h"

namespace tf {

struct ServicesTuning {
  int32_t Game_Category = 7;
  int32_t WelcomeGiftReward = 500;
  std::string DocumentServerUrl = "https://config.treadfire.example";
  // Host of the common configuration document (a different server from the category documents').
  std::string CommonDocumentServerUrl = "https://ads.treadfire.example";
  // The largest downloaded picture that is decoded (PictureMaxWidth, PictureMaxHeight,
  // PictureMaxDecodedMiB).
  PictureLimits Pictures;

  static constexpr const char* kCommonDocumentPath = "/ads2018/allcomman.xml";
  // The common document's full address: the configured host and the document's fixed path.
  std::string AllCommonUrl() const;

  static constexpr const char* kResourcePath = "services/services";

  static ServicesTuning Load();
  // Reads "name = value" lines; `source` names the text in log lines.
  static ServicesTuning Parse(const std::string& text, const std::string& source);
};

}  // namespace tf
