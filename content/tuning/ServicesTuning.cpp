/*
 * Reads the services settings over a struct of defaults and builds the common document's address
 * from the result. Parse replaces one field for each setting it knows; an unreadable number or an
 * unknown name is reported and leaves the struct as it was.
 */
#include "content/tuning/ServicesTuning.h"

#include "content/tuning/SettingLines.h"
#include "platform/engine.h"

namespace tf {

ServicesTuning ServicesTuning::Load() {
  auto text = LoadSettings(kResourcePath, "services");
  // Without the file the defaults hold, with this run's overrides over them.
  return Parse(text.value_or(""), kResourcePath);
}

ServicesTuning ServicesTuning::Parse(const std::string& text, const std::string& source) {
  ServicesTuning tuning;
  ForEachSetting(text, source, [&](const SettingLine& line) {
    if (line.name == "DocumentServerUrl") {
      tuning.DocumentServerUrl = line.value;
    } else if (line.name == "CommonDocumentServerUrl") {
      tuning.CommonDocumentServerUrl = line.value;
    } else if (line.name == "PictureMaxWidth" || line.name == "PictureMaxHeight" ||
               line.name == "PictureMaxDecodedMiB") {
      int32_t parsed = 0;
      // Zero is refused along with negative numbers, so a picture limit stays positive whatever
      // the settings say.
      if (!ParseWholeNumber(line.value, parsed) || parsed <= 0) {
        WarnSetting(source, line, line.name + " is not a positive whole number");
        return;
      }
      if (line.name == "PictureMaxWidth") tuning.Pictures.maxWidth = parsed;
      if (line.name == "PictureMaxHeight") tuning.Pictures.maxHeight = parsed;
      // Widened to 64 bits before the shift, since 2048 MiB is already 2^31 bytes and no longer
      // fits an int32; 64 gives 67108864.
      if (line.name == "PictureMaxDecodedMiB") tuning.Pictures.maxDecodedBytes = int64_t{parsed} << 20;
    } else if (line.name == "Game_Category" || line.name == "WelcomeGiftReward") {
      int32_t parsed = 0;
      if (!ParseWholeNumber(line.value, parsed)) {
        WarnSetting(source, line, line.name + " is not a whole number");
        return;
      }
      (line.name == "Game_Category" ? tuning.Game_Category : tuning.WelcomeGiftReward) = parsed;
    } else {
      WarnSetting(source, line, "unknown setting \"" + line.name + "\"");
    }
  });
  return tuning;
}

std::string ServicesTuning::AllCommonUrl() const {
  // The fixed path starts with a slash, so those ending the host are dropped to leave exactly one
  // between them. An empty host gives the bare path.
  std::string host = CommonDocumentServerUrl;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + kCommonDocumentPath;
}

}  // namespace tf
