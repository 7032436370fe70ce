// The camera's screen mappings, and the aim ray through the centre of the view meeting what is there.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/physics.h"
#include "runtime/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace tf::testing {
namespace {

// Checks the camera's conversions between pixels and world space, first by known angles, then by a
// round trip, then by a physics ray. MakeCamera places a camera on a new object, and each test
// compares what the camera returns with geometry worked out by hand. The screen size is static, so
// it is shared by all cameras, and the pixel coordinates written into the tests hold only while it
// is 1280 by 720.
class CameraTest : public EngineFixture {
 protected:
  Camera& MakeCamera(Vector3 position, Quaternion rotation) {
    Object& object = engine().CreateObject("Cam");
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    return object.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, TheCentreOfTheScreenLooksStraightAheadAndEdgesSpanTheFieldOfView) {
  Camera& camera = MakeCamera({1, 2, 3}, Quaternion::Euler(0, 90, 0));  // looking along +X
  Ray centre = camera.ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(centre.direction.x, 1, 1e-5f);
  EXPECT_NEAR(centre.origin.x, 1 + camera.nearClipPlane, 1e-4f) << "from the near plane";

  // Pixel (640, 720) is straight above the centre on the top edge, so its ray leaves the centre
  // ray by half of the vertical field of view.
  Ray top = camera.ScreenPointToRay({640, 720, 0});
  EXPECT_NEAR(Vector3::Angle(centre.direction, top.direction), camera.fieldOfView / 2, 0.01f);
  EXPECT_GT(top.direction.y, 0) << "screen y grows upwards";
  Ray right = camera.ScreenPointToRay({1280, 360, 0});
  EXPECT_LT(right.direction.z, 0) << "the right edge of a camera facing +X looks towards -Z";
}

TEST_F(CameraTest, WorldToScreenPointUndoesScreenToWorldPointAcrossScreenSizes) {
  struct Case {
    int width, height;
    Vector3 screen;
  };
  // The third component is a depth in world units, not a pixel. The second case sits one pixel
  // from the right and bottom edges of an 800 by 600 screen.
  const Case cases[] = {{1280, 720, {100, 50, 10}}, {800, 600, {799, 1, 3.5f}}, {1920, 1080, {960, 540, 250}}};
  Camera& camera = MakeCamera({0, 5, -10}, Quaternion::Euler(20, -30, 0));
  for (const Case& c : cases) {
    Camera::SetScreenSize(c.width, c.height);
    Vector3 world = camera.ScreenToWorldPoint(c.screen);
    Vector3 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, c.screen.z, 1e-3f) << "depth in front of the camera";
  }
  // One unit behind the camera still maps to a screen point; only the negative depth tells it
  // apart.
  EXPECT_LT(camera.WorldToScreenPoint(camera.transform().position() - camera.transform().forward()).z, 0)
      << "behind the camera";
}

TEST_F(CameraTest, AResetProcessStateRestoresTheHeadlessScreenSize) {
  Camera::SetScreenSize(0, -5);
  EXPECT_EQ(Camera::screenWidth(), 1);
  EXPECT_EQ(Camera::screenHeight(), 1) << "a broken size never divides by zero";
  ResetProcessState();
  EXPECT_EQ(Camera::screenWidth(), 1280);
  EXPECT_EQ(Camera::screenHeight(), 720);
}

TEST_F(CameraTest, ARayThroughTheMiddleOfTheViewMeetsWhatTheCameraLooksAt) {
  engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  // The view direction is the camera's position negated, so the line of sight passes through the
  // origin, where the target is left standing.
  Camera& camera = MakeCamera({0, 3, -20}, Quaternion::LookRotation({0, -3, 20}));
  Object& target = engine().CreateObject("Target");
  target.AddComponent<BoxCollider>().size = {2, 2, 2};
  Ray ray = camera.ScreenPointToRay(
      {static_cast<float>(Camera::screenWidth() / 2), static_cast<float>(Camera::screenHeight() / 2), 1000});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit, 10000));
  EXPECT_EQ(&hit.gameObject(), &target);
  // The hit lies on the ray through the centre pixel, so it must project back to 640, 360 whatever
  // its depth.
  Vector3 onScreen = camera.WorldToScreenPoint(hit.point);
  EXPECT_NEAR(onScreen.x, 640, 0.5f);
  EXPECT_NEAR(onScreen.y, 360, 0.5f);
}

}  // namespace
}  // namespace tf::testing
