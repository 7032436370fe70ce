// What the 3D drawing puts on screen and into the minimap texture.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/camera.h"
#include "platform/postfx.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace tf::testing {
namespace {

class SceneDrawingTest : public WindowFixture {
 protected:
  Object& Box(const std::string& name, Vector3 at, Vector3 size, Color colour, int layer = Layers::kDefault) {
    Object& box = CreatePrimitive(PrimitiveType::Box, name);
    box.transform().SetPosition(at);
    box.transform().SetLocalScale(size);
    box.GetComponent<MeshRenderer>()->material.color = colour;
    box.SetLayer(layer);
    return box;
  }

  // The camera hangs 50 units above the origin and takes in a single layer, so an object has to be
  // put on kMiniCamObject to appear. The texture comes in by value and is moved on; a caller that
  // passes its own pointer keeps a share and can read the picture later.
  Camera& MinimapCamera(std::shared_ptr<RenderTexture> texture) {
    Object& object = engine().CreateObject("MiniMapCam");
    object.transform().SetPosition({0, 50, 0});
    object.transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto& camera = object.AddComponent<Camera>();
    camera.cullingMask = Layers::Mask(Layers::kMiniCamObject);
    camera.targetTexture = std::move(texture);
    camera.backgroundColor = Color::black();
    return camera;
  }

  // Steps before reading, so the picture includes whatever the test changed since its last call.
  // The result may be null, hence the check on the first picture in the minimap test.
  std::shared_ptr<Picture> DrawAndRead(const RenderTexture& texture) {
    engine().Step();
    return window().renderer().ReadRenderTexture(texture);
  }
};

// Takes three pictures of one unmoving scene: marker alone, marker with a tank on the default
// layer, and the same tank moved to the minimap layer. As nothing else changes, whole pictures can
// be compared byte for byte.
TEST_F(SceneDrawingTest, MinimapCameraDrawsOnlyItsLayer) {
  auto texture = RenderTexture::Create(128, 128);
  MinimapCamera(texture);
  Box("PlayerArrow", {6, 0, 0}, {4, 1, 4}, Color::red(), Layers::kMiniCamObject);
  auto markerOnly = DrawAndRead(*texture);
  ASSERT_NE(markerOnly, nullptr);
  // A texture holding nothing but the black background would have exactly one colour.
  EXPECT_GT(DistinctColours(*markerOnly), 1u) << "the marker on the minimap layer was not drawn";

  Object& tank = Box("EnemyTank", {-6, 0, 0}, {4, 1, 4}, Color::green());
  auto withTank = DrawAndRead(*texture);
  EXPECT_EQ(withTank->rgba, markerOnly->rgba) << "an object on the default layer changed the minimap";

  tank.SetLayer(Layers::kMiniCamObject);
  auto tankOnLayer = DrawAndRead(*texture);
  EXPECT_NE(tankOnLayer->rgba, markerOnly->rgba) << "an object moved onto the minimap layer did not show";
}

TEST_F(SceneDrawingTest, MinimapTextureShowsThroughARawImage) {
  auto texture = RenderTexture::Create(64, 64);
  MinimapCamera(texture);
  Box("Marker", {0, 0, 0}, {60, 1, 60}, Color::red(), Layers::kMiniCamObject);  // fills the minimap's view
  Object& canvas = CreateCanvas("HUD");
  Object& minimap = CreateUiObject("MiniMap", &canvas.transform(), {0, 0}, {200, 200});
  minimap.AddComponent<RawImage>().texture = texture->picture();
  engine().Step(2);
  auto screen = Screen();
  // The widget is 200 by 200 at the middle of a 1280x720 window, so it covers x 540 to 740 and y
  // 260 to 460. The sampled square, 600 to 680 by 320 to 400, lies well inside and touches no
  // edge.
  Pixel centre = MeanColour(*screen, 600, 320, 680, 400);
  EXPECT_GT(centre.r, 100);
  EXPECT_LT(centre.g, 60);
}

TEST_F(SceneDrawingTest, SunlightShadesAndCastsShadows) {
  Object& ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
  ground.transform().SetLocalScale({4, 1, 4});
  Box("Roof", {0, 3, 0}, {2, 0.2f, 2}, Color{0.9f, 0.2f, 0.2f, 1});
  Object& sun = engine().CreateObject("Sun");
  sun.transform().SetEulerAngles({60, 0, 0});  // down and towards +z: the shadow falls on +z
  sun.AddComponent<Light>();
  Object& eye = engine().CreateObject("Main Camera");
  eye.transform().SetPosition({0, 20, 0});
  eye.transform().SetEulerAngles({90, 0, 0});
  Camera& camera = eye.AddComponent<Camera>();
  engine().Step();
  auto screen = Screen();

  // Screen points count y from the bottom, while picture rows count from the top, hence the flip:
  // in a picture 720 high, y 0 is row 719.
  auto pixelOf = [&](Vector3 world) {
    Vector3 p = camera.WorldToScreenPoint(world);
    return PixelAt(*screen, static_cast<int>(p.x), screen->height - 1 - static_cast<int>(p.y));
  };
  // At 60 degrees the light moves 3 / tan 60, about 1.7 units, along z while falling from the roof
  // to the ground. The roof's span of -1 to 1 thus casts its shadow on about 0.7 to 2.7. From the
  // camera at height 20 the roof itself hides the ground only to about z 1.2, so 2.2 is both
  // shadowed and visible, and -4 is clear of both.
  Pixel shadowed = pixelOf({0, 0, 2.2f});
  Pixel lit = pixelOf({0, 0, -4});
  Pixel roof = pixelOf({0, 3.1f, 0});
  EXPECT_GT(lit.r + lit.g + lit.b, shadowed.r + shadowed.g + shadowed.b + 60) << "no shadow under the roof";
  EXPECT_GT(roof.r, roof.g + 60) << "the red roof is not drawn over the ground";
}

TEST_F(SceneDrawingTest, BlurFlagSoftensAndDimsThePictureBehindPopUps) {
  // Posts one unit wide stand two units apart, from x -7 to 7, leaving gaps as wide as the posts.
  // That gives many hard black and white edges for the blur to work on.
  for (int i = 0; i < 8; ++i) Box("Post" + std::to_string(i), {-7.0f + 2 * i, 0, 10}, {1, 6, 1}, Color::white());
  Object& eye = engine().CreateObject("Main Camera");
  auto& filters = eye.AddComponent<PostProcessingBehaviour>();
  eye.AddComponent<Camera>().backgroundColor = Color::black();
  engine().Step();
  auto sharp = Screen();
  filters.profile->depthOfField.enabled = true;
  engine().Step();
  auto blurred = Screen();
  Pixel sharpMean = MeanColour(*sharp, 0, 0, sharp->width, sharp->height);
  Pixel blurredMean = MeanColour(*blurred, 0, 0, blurred->width, blurred->height);
  // Blurring by itself mostly spreads light around and hardly alters the mean of the whole
  // picture, so a lower mean points to the dimming. The extra colours checked next are the
  // in-between shades along the softened edges.
  EXPECT_LT(blurredMean.r, sharpMean.r) << "the blurred picture is not dimmed";
  EXPECT_GT(DistinctColours(*blurred), DistinctColours(*sharp)) << "the edges were not softened";
}

// A camera ten metres behind the origin, looking at it along +z.
Camera& FrontCamera(Engine& engine, Color background = Color::black()) {
  // Each call makes another object with the same name and pose. A test that calls this twice has
  // two cameras with the same view, told apart by the references returned and by their depth.
  Object& eye = engine.CreateObject("Main Camera");
  eye.transform().SetPosition({0, 0, -10});
  Camera& camera = eye.AddComponent<Camera>();
  camera.backgroundColor = background;
  return camera;
}

// The sum of three channels, from 0 to 765, so a limit of 30 means about 10 per channel.
int Brightness(const Pixel& p) { return p.r + p.g + p.b; }

TEST_F(SceneDrawingTest, AModelNodeIsDrawnInsteadOfItsBoxAndAMissingOneFallsBackWithALogLine) {
  FrontCamera(engine());
  Object& sun = engine().CreateObject("Sun");
  sun.transform().SetEulerAngles({30, 20, 0});
  sun.AddComponent<Light>().shadows = false;
  Object& part = Box("Part", {0, 0, 0}, {4, 4, 4}, Color::white());
  auto* renderer = part.GetComponent<MeshRenderer>();
  engine().Step();
  // Kept as the reference for the fallback: with the part, the light and the camera unmoved, a
  // missing model must give this very picture again.
  auto box = Screen();

  // The light tank's turret is a cone-topped drum: its corners are empty where the box's are not.
  renderer->model = "tanks/light.glb#Turret";
  engine().Step();
  auto turret = Screen();
  Pixel corner = MeanColour(*turret, 470, 190, 500, 220);
  EXPECT_LT(Brightness(corner), 30) << "the turret's outline is not the model's";
  EXPECT_GT(Brightness(MeanColour(*turret, 620, 340, 660, 380)), 60) << "the turret was not drawn";
  EXPECT_NE(turret->rgba, box->rgba);

  // Cleared before the bad name is set, so the count below covers only the two frames drawn with
  // it.
  Log::Clear();
  renderer->model = "props/no-such-model.glb#Thing";
  engine().Step(2);
  auto fallback = Screen();
  EXPECT_EQ(fallback->rgba, box->rgba) << "a missing model did not fall back to its box";
  EXPECT_TRUE(Log::Contains("props/no-such-model.glb")) << "the missing model was not logged";
  int lines = 0;
  for (const LogLine& line : Log::Lines()) lines += line.text.find("no-such-model") != std::string::npos ? 1 : 0;
  EXPECT_LE(lines, 2) << "the missing model is logged every frame";  // the file, then the node
}

TEST_F(SceneDrawingTest, ParticlesGlowOnlyInCamerasThatTakeInTheirLayer) {
  Camera& camera = FrontCamera(engine());
  engine().BeginConstruction();
  Object& fire = engine().CreateObject("Fire");
  auto& emitter = fire.AddComponent<ParticleEmitter>();
  // One particle with no speed and with equal start and end values looks the same throughout its
  // ten seconds, so fixed pixels can be sampled. Added onto black, its red of 0.9 comes to about
  // 230, above the limit of 200.
  emitter.burst = 1;
  emitter.speed = 0;
  emitter.lifetime = 10;
  emitter.startSize = emitter.endSize = 3;
  emitter.startColour = emitter.endColour = {0.9f, 0.4f, 0.05f, 1};
  emitter.blend = ParticleEmitter::Blend::Additive;
  engine().EndConstruction();
  engine().Step();
  Pixel centre = MeanColour(*Screen(), 630, 350, 650, 370);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.r, centre.b + 100);
  EXPECT_LT(Brightness(MeanColour(*Screen(), 0, 0, 40, 40)), 10) << "particles spread over the whole view";

  // The inverted mask takes in every layer but the minimap's. The emitter has to move to that
  // layer as well, or the camera would still draw it. Its particle lives for ten seconds, so a
  // dark centre one step later can't come from its running out.
  camera.cullingMask = ~Layers::Mask(Layers::kMiniCamObject);
  fire.SetLayer(Layers::kMiniCamObject);
  engine().Step();
  EXPECT_LT(Brightness(MeanColour(*Screen(), 630, 350, 650, 370)), 10) << "a left-out layer's particles were drawn";
}

TEST_F(SceneDrawingTest, AtmospherePaintsTheSkyAndHidesTheFarInFog) {
  FrontCamera(engine());
  Object& sun = engine().CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 0, 0});
  sun.AddComponent<Light>().shadows = false;
  Box("Near", {-3, 0, 5}, {2, 2, 2}, Color::red());
  // Seen from the camera at z -10, the near box begins 14 units away, short of the fog's start at
  // 20. This one begins at 225, beyond the end at 150, so it should take on the full fog colour.
  // Both boxes are red and the fog is green, which lets a comparison of two channels tell them
  // apart.
  Box("Far", {30, 0, 230}, {30, 30, 30}, Color::red());
  engine().Step();
  auto clear = Screen();

  Object& air = engine().CreateObject("Air");
  auto& atmosphere = air.AddComponent<Atmosphere>();
  atmosphere.skyTop = {0, 0, 1, 1};
  atmosphere.skyHorizon = {0, 1, 0, 1};
  atmosphere.fogColour = {0, 1, 0, 1};
  atmosphere.fogStart = 20;
  atmosphere.fogEnd = 150;
  atmosphere.sunSize = 0;
  engine().Step();
  auto hazy = Screen();
  Pixel top = PixelAt(*hazy, 640, 2);
  // The camera is level, so the horizon lies at the middle of the 720 rows, and row 362 is right
  // beside it.
  Pixel horizon = PixelAt(*hazy, 100, 362);
  EXPECT_GT(top.b, top.g) << "the sky's top is not its top colour";
  EXPECT_GT(horizon.g, horizon.b) << "the horizon is not its colour";
  EXPECT_LT(Brightness(PixelAt(*clear, 640, 2)), 10);

  Pixel nearBox = MeanColour(*hazy, 480, 340, 500, 360);
  Pixel farBox = MeanColour(*hazy, 700, 355, 720, 365);
  EXPECT_GT(nearBox.r, nearBox.g + 60) << "the near box is fogged";
  EXPECT_GT(farBox.g, farBox.r + 60) << "the far box is not hidden in the fog";
}

TEST_F(SceneDrawingTest, ACamerasOwnSkyIsForThatCameraAlone) {
  // The menu's outdoor views carry their sky; the garage's showroom in the same scene has none.
  Camera& outdoor = FrontCamera(engine());
  // The atmosphere sits on the camera's own object here, unlike the one in the fog test, which has
  // an object to itself and applies to the camera there.
  auto& sky = outdoor.gameObject().AddComponent<Atmosphere>();
  sky.skyTop = {0, 0, 1, 1};
  sky.skyHorizon = {0, 0, 1, 1};
  sky.sunSize = 0;
  Camera& indoor = FrontCamera(engine());
  // The higher depth makes this camera draw after the outdoor one. With the same pose and a black
  // background, it leaves the sampled pixel black unless the other camera's sky leaks into its
  // view.
  indoor.depth = 1;
  indoor.gameObject().SetActive(false);
  engine().Step();
  Pixel outside = PixelAt(*Screen(), 640, 2);
  EXPECT_GT(outside.b, 150) << "the camera's own sky is not drawn";
  // Both on: the indoor one draws over the whole screen last.
  indoor.gameObject().SetActive(true);
  engine().Step();
  EXPECT_LT(Brightness(PixelAt(*Screen(), 640, 2)), 10) << "another camera's sky shows indoors";
}

TEST_F(SceneDrawingTest, AShakeMovesThePictureAndAVignetteTintsItsEdges) {
  // Mid-grey leaves room for the tint: a red vignette has to pull green below red at the corner,
  // which a black background could not show as a loss of green.
  Camera& camera = FrontCamera(engine(), {0.5f, 0.5f, 0.5f, 1});
  Box("Post", {0, 0, 0}, {1, 6, 1}, Color::white());
  engine().Step();
  auto still = Screen();
  auto& shake = camera.gameObject().AddComponent<CameraShake>();
  shake.Shake(0.5f);
  engine().Step();
  EXPECT_NE(Screen()->rgba, still->rgba) << "the shake did not move the picture";
  // The shake may shift only the drawn view. Were it written into the transform, game code that
  // reads the camera's position would see it too.
  EXPECT_FLOAT_EQ(camera.transform().position().x, 0) << "the shake moved the camera itself";
  // Switched off before the vignette is tested, because the centre pixel is compared with the
  // still picture and a moved view could differ there without any tint.
  shake.SetEnabled(false);

  auto& vignette = camera.gameObject().AddComponent<ScreenVignette>();
  vignette.colour = Color::red();
  vignette.strength = 1;
  engine().Step();
  auto tinted = Screen();
  Pixel corner = PixelAt(*tinted, 4, 4);
  Pixel centre = PixelAt(*tinted, 640, 200);
  EXPECT_GT(corner.r, corner.g + 80) << "the corner is not red";
  EXPECT_LT(centre.Distance(PixelAt(*still, 640, 200)), 12) << "the middle of the view is tinted";
}

}  // namespace
}  // namespace tf::testing
