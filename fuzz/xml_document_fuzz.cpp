// Feeds arbitrary text to the configuration reader as if the server had sent it: the XML parser,
// the value syntax and both document readings (common and category) must log and fall back, never
// crash, whatever arrives. Run: xml_document_fuzz fuzz/corpus/xml_document
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/xml_pugixml/PugiXmlParser.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/XMLReader.h"
#include "game/services/notifications/NotificationController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/xml.h"
#include "runtime/core/ProcessState.h"

namespace {

// The services of the start-up scene, offline, so that pictures named by a document fail at once.
struct Services {
  Services() {
    tf::ResetProcessState();
    tf::Log::SetEcho(false);
    tf::Device::SetNetworkReachable(false);
    engine = std::make_unique<tf::Engine>();
    engine->SetPrefs(tf::MakeMemoryPrefsStore());
    engine->SetService<tf::XmlParser>(tf::MakePugiXmlParser());
    engine->BeginConstruction();
    engine->CreateObject("AdManager").AddComponent<tf::AdManager>();
    engine->CreateObject("NotificationController").AddComponent<tf::NotificationController>();
    engine->CreateObject("XMLReader").AddComponent<tf::XMLReader>();
    engine->EndConstruction();
    engine->Step();
  }

  void Read(const std::string& text) {
    tf::Log::Clear();
    tf::XMLReader& reader = *tf::XMLReader::instance;
    tf::XmlDocument document;
    document.LoadXml(text);
    reader.MainNode = document.SelectSingleNode("GameData");
    reader.ReadAllCommonXmlData();
    reader.MainMenuAdNode = document.SelectSingleNode("games");
    reader.ReadMenuAdXmlData();
    engine->Step();  // runs the picture chain the reading may have started
  }

  std::unique_ptr<tf::Engine> engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Services services;
  services.Read(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
