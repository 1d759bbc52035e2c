/*
 * Checks that Camera::attachController looks up the camera's controller name in the owner's
 * CameraControllerTable, calls updateCamera once on a match and makes that controller active, and
 * that detachController makes it inactive without another update. RecordingController notes which
 * camera it was given and how often. Each case resets it and uses a fresh camera.
 */
#include "camera/CameraController.h"
#include "camera/Camera.h"

#include <gtest/gtest.h>

namespace {

struct RecordingController : video::CameraController {
  Camera *attached = nullptr;
  int attachCount = 0;
  void updateCamera(Camera &camera) override {
    attached = &camera;
    ++attachCount;
  }
};

struct Owner : CameraControllerOwner {
  CameraControllerTable table;
  CameraControllerTable &cameraControllers() override { return table; }
};

} // namespace

TEST(CameraController, CameraAttachesAndDetachesItsNamedController) {
  Owner owner;
  RecordingController heli;
  owner.table.put(Symbol::intern(L"heli"), &heli);

  struct Case {
    const wchar_t *name;
    bool attaches;
  };
  // An empty name and a name missing from the table must both leave the controller untouched and
  // inactive.
  const Case cases[] = {{L"", false}, {L"heli", true}, {L"nobody", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    heli.attached = nullptr;
    heli.attachCount = 0;
    Camera camera;
    camera.setController(Symbol::intern(c.name));
    camera.attachController(owner);
    EXPECT_EQ(heli.attachCount, c.attaches ? 1 : 0);
    EXPECT_EQ(heli.attached, c.attaches ? &camera : nullptr);
    EXPECT_EQ(heli.isActive(), c.attaches);

    camera.detachController(owner);
    EXPECT_FALSE(heli.isActive());
    EXPECT_EQ(heli.attachCount, c.attaches ? 1 : 0); // detaching takes nothing
  }
}
