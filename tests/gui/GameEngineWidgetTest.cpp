/*
 * Tests how GameEngineWidget passes its page's update, render and input to the current engine. The
 * fixture makes a CountingEngine current as both renderable and event handler, and builds a page
 * named game on the gui layer. That page holds the widget, with a full-screen Probe child over it,
 * and the fixture clears the engine again on teardown. frame() runs one update of 0.03 seconds and
 * then one render. Events reach the engine first and pass to the widget's children only when it
 * does not consume them.
 */
#include "support/GuiTestSupport.h"

#include "framework/GameEngine.h"
#include "gui/GameEngineWidget.h"
#include "support/NullCanvas.h"

using namespace guitest;
using framework::InputEvent;
using GUI::GameEngineWidget;
using GUI::Page;

namespace {

// An engine as the widget sees it: it counts what reaches it and consumes
// the events it is told to.
class CountingEngine : public video::Renderable, public framework::EventHandler {
public:
  void update(float) override { ++updates; }
  void render(video::Canvas &) override { ++renders; }
  bool handleEvent(const InputEvent &) override {
    ++events;
    return consume;
  }
  int updates = 0;
  int renders = 0;
  int events = 0;
  bool consume = false;
};

class GameEngineWidgetTest : public GuiTest {
protected:
  GameEngineWidgetTest() {
    // The same object is passed twice because it is both the renderable and the event handler.
    GameEngineWidget::setCurrentEngine(&engine, &engine);
    page = new Page;
    page->setName(Symbol::intern(L"game"));
    page->setLayerName(Symbol::intern(L"gui"));
    widget = new GameEngineWidget;
    page->addChild(widget);
    over = new Probe("over", rect(0, 0, 320, 480));
    widget->addChild(over);
    GUI::PageFactory::instance()->addPage(page);
  }
  // The engine is a member that dies with the fixture, so the widget's static pointer is cleared
  // before that happens.
  ~GameEngineWidgetTest() override { GameEngineWidget::setCurrentEngine(nullptr, nullptr); }

  void frame() {
    page->update(0.03f);
    page->render(canvas);
  }

  CountingEngine engine;
  Page *page;
  GameEngineWidget *widget;
  Probe *over;
  testing_support::NullCanvas canvas;
};

TEST_F(GameEngineWidgetTest, AnEventTheEngineConsumesNeverReachesTheChildren) {
  page->enter();
  g_log.clear();
  engine.consume = true;
  EXPECT_TRUE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10)));
  EXPECT_EQ(engine.events, 1);
  // A consumed event stops at the engine, so the probe notes nothing.
  EXPECT_EQ(g_log, "");

  // What the engine leaves goes to the widgets over it.
  engine.consume = false;
  page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10));
  EXPECT_EQ(engine.events, 2);
  EXPECT_EQ(g_log, "over.down ");
}

TEST_F(GameEngineWidgetTest, HidingTheWidgetStopsTheEnginesUpdateAndDrawing) {
  page->enter();
  frame();
  EXPECT_EQ(engine.updates, 1);
  EXPECT_EQ(engine.renders, 1);

  widget->setVisible(false);
  frame();
  EXPECT_EQ(engine.updates, 1);
  EXPECT_EQ(engine.renders, 1);
  // A hidden widget does not offer events to the engine either.
  EXPECT_FALSE(widget->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10)));
  EXPECT_EQ(engine.events, 0);

  widget->setVisible(true);
  frame();
  EXPECT_EQ(engine.updates, 2);
  EXPECT_EQ(engine.renders, 2);
}

TEST_F(GameEngineWidgetTest, FollowsItsPage) {
  struct Case {
    const char *name;
    uint32_t pageState;
    bool updated, drawn, offered;
  };
  // An exiting page still updates and draws its engine but no longer offers it input. An inactive
  // page does neither.
  const Case cases[] = {
      {"inactive", Page::INACTIVE, false, false, false},
      {"entering", Page::ENTER, true, true, true},
      {"active", Page::ACTIVE, true, true, true},
      {"exiting", Page::EXIT, true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Long transitions keep the page in the state for this frame.
    for (int s = 0; s < 4; ++s)
      page->stateTransition(s).duration = 10.0f;
    page->setState(int(c.pageState));
    // Counters are reset for each case by replacing the engine's value. The widget still points at
    // the same member.
    engine = CountingEngine();
    frame();
    page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10));
    EXPECT_EQ(engine.updates, c.updated ? 1 : 0);
    EXPECT_EQ(engine.renders, c.drawn ? 1 : 0);
    EXPECT_EQ(engine.events, c.offered ? 1 : 0);
  }
}

TEST_F(GameEngineWidgetTest, CoversTheScreenAndIsNeverCulled) {
  math::Rectangle whole = widget->localRectangle();
  EXPECT_EQ(whole.x, 0.0f);
  EXPECT_EQ(whole.y, 0.0f);
  EXPECT_EQ(whole.width, 320.0f);
  EXPECT_EQ(whole.height, 480.0f);
  page->enter();
  // Even moved off the screen, the engine is drawn.
  widget->setPosition(math::Vector2(-2000.0f, -2000.0f));
  frame();
  // The render still reaches the engine at (-2000, -2000), so the widget is not culled by its
  // position.
  EXPECT_EQ(engine.renders, 1);
}

TEST_F(GameEngineWidgetTest, WithoutAnEngineTheWidgetIsAnEmptyLayer) {
  GameEngineWidget::setCurrentEngine(nullptr, nullptr);
  page->enter();
  g_log.clear();
  frame();
  EXPECT_FALSE(page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 10, 10)));
  // With no engine the probe gets both the update and the press, and the unconsumed press returns
  // false.
  EXPECT_EQ(g_log, "over.update over.down ");
  EXPECT_EQ(engine.updates + engine.renders + engine.events, 0);
}

TEST_F(GameEngineWidgetTest, DrivesWhicheverEngineTheFrameworkMakesCurrent) {
  auto *current = new framework::NullEngine;
  framework::GameEngine::setCurrent(current);
  // The widget reads whatever the framework currently holds, and it sees null once that engine is
  // deleted.
  EXPECT_EQ(GameEngineWidget::currentEngine(), current);
  framework::GameEngine::deleteCurrent();
  EXPECT_EQ(GameEngineWidget::currentEngine(), nullptr);
}

} // namespace
