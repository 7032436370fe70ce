#include "app/EngineServices.h"

#include "backends/audio_sdl/SdlAudioBackend.h"
#include "backends/http_curl/CurlHttpDownloader.h"
#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "backends/window_sdl/DesktopWindow.h"
#include "backends/xml_pugixml/PugiXmlParser.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace tf {

void InstallEngineServices(Engine& engine, const ServiceOptions& options) {
  // The window and its drawing, at 1280x720; headless runs have neither.
  if (options.windowed) DesktopWindow::Install(engine);
  // Sound: the mixer when a window is open, else (or when the device will not open) silence.
  std::unique_ptr<AudioBackend> audio = options.windowed ? OpenSdlAudioBackend() : nullptr;
  engine.SetService<AudioBackend>(audio ? std::move(audio) : MakeNullAudioBackend());
  // Physics and navigation run the same with or without a window.
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation());
  // Configuration documents and their pictures: real downloads (headless too) and their parser.
  engine.SetService<HttpDownloader>(MakeCurlHttpDownloader());
  engine.SetService<XmlParser>(MakePugiXmlParser());
}

}  // namespace tf
