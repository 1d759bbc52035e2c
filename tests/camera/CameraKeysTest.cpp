// Every key of a camera given every wrong value. A "controller: 42" was
// read as a name and ended the program when the camera was attached, and a
// "transform" that was a string, an array, a number or a symbol was walked
// as a dictionary; a controller name that no controller has was dropped
// without a word.

#include "camera/Camera.h"
#include "camera/CameraController.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"

#include <gtest/gtest.h>

#include <string>

using namespace wrongvalues;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

std::string describe(const Camera &camera) {
  quip::Dictionary out;
  camera.write(out);
  return printed(out) + quiptest::utf8(camera.controller().toString()) +
         std::to_string(camera.forward().z) + std::to_string(camera.up().x);
}

struct Owner : CameraControllerOwner {
  CameraControllerTable table;
  CameraControllerTable &cameraControllers() override { return table; }
};

struct StillController : video::CameraController {
  int updates = 0;
  void updateCamera(Camera &) override { ++updates; }
};

} // namespace

TEST(CameraKeys, EveryKeyTakesOnlyItsType) {
  sweepKeys(dictionaryOf(L"(controller: chase: position: [1 2 3] fovX: 50 orthoSize: [10 20]"
                         L" clipNear: 2 clipFar: 50 transform: (angle: 90 axis: [0 1 0]))"),
            {{L"controller", FREE_NAME},
             {L"transform", DICTIONARY},
             {L"position", NUMBERS3},
             {L"fovX", NUMBER},
             {L"fovY", NUMBER},
             {L"orthoSize", NUMBERS2},
             {L"clipNear", NUMBER},
             {L"clipFar", NUMBER}},
            [](const quip::Dictionary &d) {
              Camera camera;
              camera.read(d, L"view camera");
              return describe(camera);
            });
  // Another projection's name is read as the one that draws nothing, and
  // said.
  Camera camera;
  std::string said =
      quiptest::captureErrors([&] { camera.read(dictionaryOf(L"(projection: fisheye:)")); });
  EXPECT_EQ(camera.projection(), Camera::OTHER_PROJECTION);
  EXPECT_NE(said.find("\"projection\" is neither perspective nor orthographic"), std::string::npos)
      << said;
}

// A controller of another type is said where the camera is read and never
// looked up; a name no controller has is said once, however often the
// camera is attached.
TEST(CameraKeys, AControllerThatIsNotThereIsSaidOnce) {
  Owner owner;
  StillController chase;
  owner.table.put(sym(L"chase"), &chase);
  Camera numbered;
  std::string said = quiptest::captureErrors([&] {
    numbered.read(dictionaryOf(L"(controller: 42)"), L"view camera");
    numbered.attachController(owner);
    numbered.detachController(owner);
  });
  EXPECT_NE(said.find("view camera: controller: 42."), std::string::npos) << said;
  EXPECT_TRUE(numbered.controller().isEmpty());

  Camera lost;
  lost.read(dictionaryOf(L"(controller: nowhere:)"));
  said = quiptest::captureErrors([&] {
    for (int frame = 0; frame < 3; ++frame)
      lost.attachController(owner);
  });
  const std::string line = "Camera controller nowhere not found";
  EXPECT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;

  Camera found;
  found.read(dictionaryOf(L"(controller: chase:)"));
  said = quiptest::captureErrors([&] { found.attachController(owner); });
  EXPECT_EQ(said, "");
  EXPECT_EQ(chase.updates, 1);
  EXPECT_TRUE(chase.isActive());
}
