// The widgets that place another subsystem's asset on a page: shapes whose
// texture scrolls, ribbons that reveal themselves, particle systems and
// drops that are never culled, and the 3-D scene's viewport and camera.

#include "support/GuiTestSupport.h"

#include "camera/CameraController.h"
#include "gui/DropWidget.h"
#include "gui/ParticleSystemWidget.h"
#include "gui/Scene.h"
#include "gui/SceneWorld.h"
#include "gui/ShapeWidget.h"
#include "gui/Spline2DWidget.h"
#include "math/Spline2D.h"
#include "quip/ReadContext.h"
#include "shape/Shape.h"
#include "support/RecordingCanvas.h"
#include "video/VertexRenderer.h"

#include <memory>

#include <string>

using namespace guitest;
using framework::InputEvent;

namespace {

class MediaWidgetsTest : public GuiTest {};

// The scroll is applied per update and not scaled by the time step: five updates of 0.01 move u by
// 0.05 at any frame rate, and v stays put because the step has no y part.
TEST_F(MediaWidgetsTest, AShapeTextureScrollsOneStepPerFrameAtAnyFrameRate) {
  for (float dt : {1.0f / 60, 1.0f / 10, 0.5f}) {
    SCOPED_TRACE(dt);
    GUI::ShapeWidget widget;
    auto *shape = new shape::Shape;
    shape->setVertexCount(2);
    shape->uv(1) = math::Vector2(1.0f, 1.0f);
    widget.setShape(shape);
    widget.setScrollTexture(math::Vector2(0.01f, 0.0f));
    for (int frame = 0; frame < 5; ++frame)
      widget.update(dt);
    EXPECT_NEAR(shape->uv(0).x, 0.05f, 1e-6);
    EXPECT_NEAR(shape->uv(1).x, 1.05f, 1e-6);
    EXPECT_EQ(shape->uv(1).y, 1.0f);
  }
}

// With no shape the bounds are empty. Vertices span x -1..3 and y -2..2; a scale of [2 0.5] turns
// these into x -2..6 (width 8) and y -1..1 (height 2).
TEST_F(MediaWidgetsTest, AShapeIsBoundedByItsScaledVerticesAndTinted) {
  GUI::ShapeWidget widget;
  EXPECT_TRUE(widget.localRectangle() == math::Rectangle());
  auto *shape = new shape::Shape;
  shape->setVertexCount(3);
  shape->vertexPosition(0) = math::Vector3(-1, -2, 0);
  shape->vertexPosition(1) = math::Vector3(3, 0, 0);
  shape->vertexPosition(2) = math::Vector3(0, 2, 0);
  shape->strips().push(new mesh::IndexList(video::PRIMITIVE_TRIANGLE_STRIP));
  widget.setShape(shape);
  widget.load(dictionaryOf(L"( scale: [ 2 0.5 ] color: [ 1 0 0 1 ] )"));
  math::Rectangle r = widget.localRectangle();
  EXPECT_EQ(r.x, -2.0f);
  EXPECT_EQ(r.width, 8.0f);
  EXPECT_EQ(r.y, -1.0f);
  EXPECT_EQ(r.height, 2.0f);
  EXPECT_EQ(widget.color().g, 0.0f);
}

// copy() has to be deep: the copy gets its own strip object with the same indices, so scrolling
// its UVs leaves the original's values alone.
TEST_F(MediaWidgetsTest, AShapeWidgetOwnsACopyOfTheNamedShape) {
  shape::Shape original;
  original.setVertexCount(2);
  original.uv(0) = math::Vector2(0.25f, 0.5f);
  original.strips().push(new mesh::IndexList(video::PRIMITIVE_TRIANGLE_STRIP));
  // The strip is sized first so that index 1 exists before it is written.
  original.strips()[0]->resize(2);
  (*original.strips()[0])[1] = 1;
  original.color = math::Color(0.0f, 1.0f, 0.0f, 1.0f);
  std::unique_ptr<shape::Shape> copy(original.copy());
  ASSERT_EQ(copy->vertexCount(), 2u);
  EXPECT_EQ(copy->uv(0).y, 0.5f);
  ASSERT_EQ(copy->strips().size(), 1u);
  EXPECT_NE(copy->strips()[0], original.strips()[0]);
  EXPECT_EQ((*copy->strips()[0])[1], 1);
  EXPECT_EQ(copy->color.g, 1.0f);
  // Scrolling the copy leaves the original.
  copy->offsetUVs(math::Vector2(1.0f, 0.0f));
  EXPECT_EQ(original.uv(0).x, 0.25f);
}

// With speed 0.5 and buffer 0.1 the fade starts at 0.5 × t and ends 0.1 later, both capped at 1:
// at t = 1 they are 0.5 and 0.6, at 1.8 they are 0.9 and 1.0, and from 2 s on both stay at 1.
TEST_F(MediaWidgetsTest, ARevealRunsTheFadeOutAlongTheRibbon) {
  GUI::Spline2DWidget widget;
  widget.load(
      dictionaryOf(L"( action: ( method: beginReveal: revealSpeed: 0.5 revealBuffer: 0.1 ) )"));
  EXPECT_EQ(widget.effect(), GUI::Spline2DWidget::REVEAL);
  struct Step {
    float until;
    float start, end;
  };
  // Revealed over two seconds; then it stays whole.
  const Step steps[] = {
      {0.0f, 0.0f, 0.1f}, {1.0f, 0.5f, 0.6f}, {1.8f, 0.9f, 1.0f},
      {2.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 1.0f},
  };
  // Time carries over from step to step, so each row continues the reveal where the previous row
  // left it.
  float time = 0.0f;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.until);
    // The 1e-4 slack keeps rounding in the summed 0.1 steps from adding one update too many.
    for (; time < s.until - 1e-4f; time += 0.1f)
      widget.update(0.1f);
    EXPECT_NEAR(widget.format().fadeOutStart, s.start, 1e-4);
    EXPECT_NEAR(widget.format().fadeOutEnd, s.end, 1e-4);
  }
  // Removing the effect puts both fade points back to 1, which shows the whole ribbon.
  widget.load(dictionaryOf(L"( action: ( method: removeEffect: ) )"));
  EXPECT_EQ(widget.effect(), GUI::Spline2DWidget::NONE);
  EXPECT_EQ(widget.format().fadeOutStart, 1.0f);
  EXPECT_EQ(widget.format().fadeOutEnd, 1.0f);
}

// A beginReveal without revealBuffer is reported on stderr with the missing key named, and it
// leaves the effect and the fade unchanged.
TEST_F(MediaWidgetsTest, ABeginRevealWithoutItsNumbersIsReportedAndChangesNothing) {
  GUI::Spline2DWidget widget;
  testing::internal::CaptureStderr();
  widget.load(dictionaryOf(L"( action: ( method: beginReveal: revealSpeed: 0.5 ) )"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("revealBuffer"), std::string::npos) << err;
  EXPECT_EQ(widget.effect(), GUI::Spline2DWidget::NONE);
  EXPECT_EQ(widget.format().fadeOutStart, 1.0f);
  // Keys and effect names.
  widget.load(dictionaryOf(L"( effect: reveal: revealSpeed: 2 revealBuffer: 0.3 )"));
  EXPECT_EQ(widget.effect(), GUI::Spline2DWidget::REVEAL);
  EXPECT_EQ(widget.revealSpeed(), 2.0f);
  // An unknown effect word keeps the effect set by the previous load.
  widget.load(dictionaryOf(L"( effect: sideways: )"));
  EXPECT_EQ(widget.effect(), GUI::Spline2DWidget::REVEAL);
}

// A spline type with no known builder clears the spline; the widget then has empty bounds and
// draws nothing.
TEST_F(MediaWidgetsTest, ASplineOfAnUnknownTypeLeavesNoSpline) {
  GUI::Spline2DWidget widget;
  widget.load(dictionaryOf(
      L"( spline: ( type: catmullRom2D: points: [ [ 0 0 ] [ 10 0 ] [ 20 5 ] [ 30 0 ] ] ) )"));
  ASSERT_NE(widget.spline(), nullptr);
  widget.load(dictionaryOf(L"( spline: ( type: wiggly: ) )"));
  EXPECT_EQ(widget.spline(), nullptr);
  EXPECT_TRUE(widget.localRectangle() == math::Rectangle());
  testing_support::RecordingCanvas canvas;
  widget.draw(canvas);
  EXPECT_TRUE(canvas.drawn.empty());
}

// Particle systems and drops opt out of culling, while shapes keep it.
TEST_F(MediaWidgetsTest, ParticleSystemsAndDropsAreNeverCulled) {
  GUI::ParticleSystemWidget particles;
  GUI::DropWidget drop;
  GUI::ShapeWidget shape;
  EXPECT_FALSE(particles.isCullable());
  EXPECT_FALSE(drop.isCullable());
  EXPECT_TRUE(shape.isCullable());
  // Without their asset they update and draw nothing.
  testing_support::RecordingCanvas canvas;
  // The casts give the braced list a single element type, Widget *.
  for (GUI::Widget *w :
       {static_cast<GUI::Widget *>(&particles), static_cast<GUI::Widget *>(&drop)}) {
    w->update(0.1f);
    w->draw(canvas);
  }
  EXPECT_TRUE(canvas.drawn.empty());
  // A drop name the factory does not hold is reported.
  testing::internal::CaptureStderr();
  // The missing drop is reported by name and leaves the widget with no drop.
  drop.load(dictionaryOf(L"( drop: nowhere: )"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("nowhere"), std::string::npos) << err;
  EXPECT_EQ(drop.drop(), nullptr);
}

// A world that notes its drawing and a controller that notes its events.
class NotingController : public video::CameraController {
public:
  // The note marks where the scene hands its camera to the controller.
  void updateCamera(Camera &) override { note("attach"); }
  // Every event reaching the controller is noted by its kind and taken.
  bool handleEvent(Camera &, const InputEvent &event) override {
    note("controller:" + std::to_string(event.kind));
    return true;
  }
};

class NotingWorld : public GUI::SceneWorld {
public:
  // The scene looks up its camera controller by name in this table, so "orbit" resolves and any
  // other name does not.
  NotingWorld() { m_controllers.put(Symbol::intern(L"orbit"), &controller); }
  CameraControllerTable &cameraControllers() override { return m_controllers; }
  // The note records whether the controller is active and whether the canvas has a camera at the
  // moment of rendering; the draw test checks that both are cleared once the draw is over.
  void renderScene(video::Canvas &canvas) override {
    note(std::string("render") + (controller.isActive() ? ":active" : "") +
         (canvas.camera() ? ":camera" : ""));
  }
  void updateScene(float) override { note("update"); }
  // What the world answers is set by takesEvents, so tests can choose whether it accepts what no
  // controller takes.
  bool handleSceneEvent(const InputEvent &event) override {
    note("world:" + std::to_string(event.kind));
    return takesEvents;
  }
  NotingController controller;
  bool takesEvents = false;

private:
  CameraControllerTable m_controllers;
};

// The finder lambda captures nothing, so it reaches the fixture's world through this pointer.
NotingWorld *g_world = nullptr;

class SceneTest : public GuiTest {
protected:
  // The finder is cleared so that a later test does not reach this fixture's world once the
  // fixture is gone.
  ~SceneTest() override { GUI::setSceneWorldFinder(nullptr); }

  // The viewport gives the scene bounds starting at 100 with a width of 100, so a point at (150,
  // 150) lies inside them and (20, 20) lies outside.
  GUI::Scene *addScene() {
    page = shownPage();
    scene = new GUI::Scene;
    scene->load(dictionaryOf(L"( viewport: [ 100 100 100 100 ] camera: ( controller: orbit: ) )"));
    page->addChild(scene);
    return scene;
  }
  void withWorld() {
    GUI::setSceneWorldFinder([](Database &) -> GUI::SceneWorld * { return g_world; });
    g_world = &world;
  }
  // Events go through the page, which is what routes them to a widget holding the pointer capture.
  bool send(uint32_t kind, int x, int y) { return page->handleEvent(pointer(kind, x, y)); }

  NotingWorld world;
  GUI::Page *page = nullptr;
  GUI::Scene *scene = nullptr;
};

TEST_F(SceneTest, WithoutAWorldItDrawsNothing) {
  addScene();
  testing_support::RecordingCanvas canvas;
  scene->draw(canvas);
  EXPECT_TRUE(canvas.drawn.empty());
  EXPECT_EQ(canvas.camera(), nullptr);
  EXPECT_EQ(window->viewportCount(), 0u);
  math::Rectangle r = scene->localRectangle();
  EXPECT_EQ(r.x, 100.0f);
  EXPECT_EQ(r.width, 100.0f);
  // Events still take the capture, but no controller takes them.
  EXPECT_FALSE(send(InputEvent::BUTTON_DOWN, 150, 150));
  EXPECT_EQ(page->pointerCapture(), scene);
  EXPECT_EQ(g_log, "");
}

TEST_F(SceneTest, TheWorldDrawsThroughTheCameraWithItsControllerInUse) {
  withWorld();
  addScene();
  testing_support::RecordingCanvas canvas;
  scene->draw(canvas);
  // The controller is attached before the world renders.
  EXPECT_EQ(g_log, "attach render:active:camera ");
  EXPECT_FALSE(world.controller.isActive());
  EXPECT_EQ(canvas.camera(), nullptr);
  EXPECT_EQ(window->viewportCount(), 0u);
}

TEST_F(SceneTest, ADragThatStartsInsideFeedsTheControllerUntilTheRelease) {
  withWorld();
  addScene();
  // Outside the viewport nothing is taken.
  EXPECT_FALSE(send(InputEvent::BUTTON_DOWN, 20, 20));
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, 150, 150));
  EXPECT_EQ(g_log, "");
  EXPECT_TRUE(send(InputEvent::BUTTON_DOWN, 150, 150));
  EXPECT_TRUE(send(InputEvent::POINTER_MOTION, 20, 20));
  EXPECT_TRUE(send(InputEvent::POINTER_MOTION, 300, 400));
  // The release ends the capture, and the controller sees it end.
  EXPECT_TRUE(send(InputEvent::BUTTON_UP, 300, 400));
  EXPECT_EQ(page->pointerCapture(), nullptr);
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, 150, 150));
  // Kinds 1, 0 and 2 are the press, the motions and the release sent above; the motion to (20, 20)
  // still reaches the controller because the pointer is captured, and the motion after the release
  // does not.
  EXPECT_EQ(g_log, "controller:1 controller:0 controller:0 controller:2 ");
}

TEST_F(SceneTest, WhatNoControllerTakesGoesToTheWorldWhileCaptured) {
  withWorld();
  addScene();
  // With no controller name, the press is taken only by the capture.
  scene->camera().setController(Symbol());
  // The press is the scene's once it captured the pointer, taken or not.
  EXPECT_TRUE(send(InputEvent::BUTTON_DOWN, 150, 150));
  EXPECT_EQ(page->pointerCapture(), scene);
  // A name missing from the world's table leaves no controller, so later events fall through to
  // the world.
  scene->camera().setController(Symbol::intern(L"elsewhere"));
  world.takesEvents = true;
  EXPECT_TRUE(send(InputEvent::POINTER_MOTION, 150, 150));
  // The release that ends the capture still reaches it; after it nothing does.
  EXPECT_TRUE(send(InputEvent::BUTTON_UP, 150, 150));
  EXPECT_FALSE(send(InputEvent::POINTER_MOTION, 150, 150));
  EXPECT_EQ(g_log, "world:1 world:0 world:2 ");
}

// A controller the shown world lacks is said when the page loads, naming
// the file and the widget, and not again at each draw; without a world at
// load it is said at the first draw, once.
TEST_F(SceneTest, AControllerTheWorldLacksIsSaidOnceAtLoad) {
  const std::string line = "Camera controller elsewhere not found";
  // Counts every occurrence of the line, so a message repeated at each draw would fail the checks.
  const auto count = [&](const std::string &text) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      ++n;
    return n;
  };
  const String file(L"pages/scene.!");
  testing_support::RecordingCanvas canvas;
  for (bool worldAtLoad : {true, false}) {
    SCOPED_TRACE(worldAtLoad);
    // Each pass starts without a world, so the second pass truly loads with none.
    GUI::setSceneWorldFinder(nullptr);
    g_world = nullptr;
    if (worldAtLoad)
      withWorld();
    GUI::Scene shown;
    testing::internal::CaptureStderr();
    {
      // The read context is kept only around the load, so a message said at load is prefixed with
      // this file name followed by scene: camera:.
      quip::ReadContext reading(file);
      shown.load(dictionaryOf(L"( camera: ( controller: elsewhere: ) )"));
    }
    std::string atLoad = testing::internal::GetCapturedStderr();
    // Both passes have a world by the time of the draws; two draws show the message is not
    // repeated.
    withWorld();
    testing::internal::CaptureStderr();
    shown.draw(canvas);
    shown.draw(canvas);
    std::string atDraw = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(atLoad), worldAtLoad ? 1u : 0u) << atLoad;
    EXPECT_EQ(count(atDraw), worldAtLoad ? 0u : 1u) << atDraw;
    if (worldAtLoad) {
      EXPECT_NE(atLoad.find("pages/scene.!: scene: camera: " + line), std::string::npos) << atLoad;
    }
  }
  // A controller the world has is not said.
  GUI::Scene known;
  testing::internal::CaptureStderr();
  known.load(dictionaryOf(L"( camera: ( controller: orbit: ) )"));
  known.draw(canvas);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("not found"), std::string::npos) << said;
}

TEST_F(SceneTest, AVisibleSceneUpdatesItsWorld) {
  addScene();
  scene->update(0.03f);
  // Without a world, update has nothing to call.
  EXPECT_EQ(g_log, "");
  withWorld();
  scene->update(0.03f);
  scene->setVisible(false);
  // A hidden scene leaves its world alone, so only the one visible update is noted.
  scene->update(0.03f);
  EXPECT_EQ(g_log, "update ");
}

} // namespace
