#include "app/EngineServices.h"

#include <string>

#include "backends/audio_sdl/SdlAudioBackend.h"
#include "backends/datetime_date/DateCalendar.h"
#include "backends/desktop_ads/DesktopAdNetworks.h"
#include "backends/desktop_playgames/DesktopPlayGames.h"
#include "backends/desktop_push/DesktopPushService.h"
#include "backends/desktop_serviceslog/JsonServicesLog.h"
#include "backends/desktop_social/DesktopFacebookSdk.h"
#include "backends/desktop_webview/DesktopWebView.h"
#include "backends/device_desktop/DesktopDevice.h"
#include "backends/http_curl/CurlHttpDownloader.h"
#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "backends/window_sdl/DesktopWindow.h"
#include "backends/xml_pugixml/PugiXmlParser.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "runtime/random/SeededRandom.h"
#include "runtime/tween/TweenSystem.h"

namespace tf {

void InstallEngineServices(Engine& engine, const ServiceOptions& options) {
  // The pages tween from their first click on; the runner joins the frame now rather than in the
  // middle of the frame in which a click first opens a page.
  engine.SetService(std::make_unique<TweenSystem>());
  // Sound: the mixer when a window is open, else (or when the device will not open) silence. The
  // device opens on a thread of its own while the window and its drawing context are made.
  std::unique_ptr<AudioBackend> audio = options.windowed ? StartSdlAudioBackend() : nullptr;
  // The window and its drawing, at 1280x720; headless runs have neither.
  if (options.windowed) DesktopWindow::Install(engine);
  // Links open in the browser only for a player at a window; headless runs check and report them.
  engine.SetService<DesktopDevice>(std::make_unique<DesktopDevice>(options.windowed ? "xdg-open" : ""));
  // What the stand-ins did, for --dev and --services-log.
  if (options.dev || options.servicesLog) {
    engine.SetService<ServicesLog>(std::make_unique<JsonServicesLog>(options.servicesLog, options.dev));
  }
  engine.SetService<AudioBackend>(audio ? std::move(audio) : MakeNullAudioBackend());
  // One generator for every random choice of the run, so that a seed repeats the run.
  engine.SetService<RandomSource>(MakeSeededRandom(options.seed));
  Log::Info("random seed " + std::to_string(options.seed));
  // Physics and navigation run the same with or without a window.
  engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  engine.SetService<NavigationService>(MakeDetourNavigation(options.navigationCache));
  // Configuration documents and their pictures: real downloads (headless too) and their parser.
  engine.SetService<HttpDownloader>(MakeCurlHttpDownloader());
  engine.SetService<XmlParser>(MakePugiXmlParser());
  // Ad networks: none serves a desktop; the stand-in has every ad in stock and counts videos watched.
  engine.SetService<AdNetworks>(MakeDesktopAdNetworks());
  // Wall-clock dates for the reward notifications, in the device's time zone.
  engine.SetService<Calendar>(MakeDateCalendar());
  // Push and social SDKs: a desktop has neither. The push stand-in accepts reminders and logs when
  // each would be delivered; the social stand-in opens shared links in the browser.
  engine.SetService<PushService>(MakeDesktopPushService());
  engine.SetService<FacebookSdk>(MakeDesktopFacebookSdk());
  // Leaderboards and web pages: a desktop has neither. The leaderboard stand-in signs in a local
  // player and logs the reports; the web-view stand-in opens pages in the system browser.
  engine.SetService<PlayGamesPlatform>(MakeDesktopPlayGames());
  engine.SetService<WebViewActivity>(MakeDesktopWebView());
}

}  // namespace tf
