// The options, calibration and tester options pages in the application on
// the data tree, drawn through the layers on a real GLES 1.1 context, driven
// by SDL mouse and joystick events as the program gets them, and read back.
// Needs the generated data (texpack, fontmake, skeletonc and levelwriter on
// data/).

#include "FrontEndWorld.h"

#include "framework/Accelerometer.h"
#include "gamesupport/PicturedTumblix.h"
#include "gui/CheckButton.h"
#include "gui/GeneralButton.h"
#include "gui/SkeletonWidget.h"
#include "support/FakeWindow.h"
#include "support/GLFixture.h"
#include "support/ShellTestSupport.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/GravityMeter.h"
#include "tumblix/gui/PageCalibration.h"
#include "tumblix/gui/PageHelp.h"
#include "tumblix/gui/PageOptionsHome.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/screen/GameScreens.h"
#include "video/LayerManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using gltest::Rgba;

// The application with its start-up cut short after the engine: the
// profile, the menu pages, the screens and the engine, no network.
class LoadedTumblix : public PicturedTumblix {
public:
  using PicturedTumblix::PicturedTumblix;
  void finishLoad1() override {
    if (m_stage <= 4)
      runStartupStage(m_stage++);
  }
  bool finishLoad2() override { return m_stage > 4; }
  void finishLoad3() override {}

private:
  uint32_t m_stage = 0;
};

class OptionsReadBack : public testing::Test {
protected:
  void SetUp() override {
    gltest::resetWindow();
    gltest::canvas();
    shelltest::startSdl();
    FrontEnd::install(&frontEnd);
    app = new LoadedTumblix(folder);
    // Device points to page points (y up), as the program's shell turns them.
    framework::Shell::setInstance(new shelltest::TestShell);
    log = gametest::loadAsTheProgram(*app, String(CORVANE_SOURCE_DIR) + L"/data");
    ASSERT_EQ(app->state(), FRAMEWORK_RUNNING) << log;
    engine = Engine::instance();
    ASSERT_NE(engine, nullptr);
    // Past the tutorial, which shows while only the first level is open.
    UserProfile::instance().unlockLevel(1);
  }
  void TearDown() override { gametest::endLoaded(); }

  // The pending SDL events, then a frame of the application.
  void frame(float dt) {
    shelltest::pump();
    app->update(dt);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      frame(1.0f / 30.0f);
  }
  void switchTo(const wchar_t *screen) {
    testing::internal::CaptureStderr();
    screen::ScreenRegistry::instance().switchScreen(Symbol::intern(screen));
    frames(15);
    log += testing::internal::GetCapturedStderr();
  }
  // The layers drawn over a black screen.
  void draw() {
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    canvas.setScreenProjection(320.0f, 480.0f);
    video::LayerManager::instance().render(canvas);
    canvas.flush();
  }
  // Mouse events at page points (y up), as SDL gives them.
  static void press(float x, float y) {
    shelltest::push(shelltest::buttonEvent(true, SDL_BUTTON_LEFT, Uint16(x), Uint16(480 - y)));
  }
  static void release(float x, float y) {
    shelltest::push(shelltest::buttonEvent(false, SDL_BUTTON_LEFT, Uint16(x), Uint16(480 - y)));
  }
  static void move(float x, float y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(480 - y);
    shelltest::push(e);
  }
  static void click(math::Vector2 at) {
    press(at.x, at.y);
    release(at.x, at.y);
  }
  // A widget's centre in page points.
  static math::Vector2 centreOf(const GUI::Widget *widget) {
    const math::Rectangle r = widget->hitRectangle();
    math::Vector2 at(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
    for (const GUI::Widget *w = widget; w; w = w->parent())
      at = at + w->position();
    return at;
  }
  template <typename P> P *page(const wchar_t *name) {
    return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  LoadedTumblix *app = nullptr;
  Engine *engine = nullptr;
  std::string log;
};

bool purple(const Rgba &p) { return p.r > p.g + 40 && p.b > p.g + 40; }

} // namespace

TEST_F(OptionsReadBack, TheOptionsShowTheSkyGradientAndTouchesToggleBothChecks) {
  switchTo(L"options");
  auto *options = page<GUI::PageOptionsHome>(L"optionsHome");
  ASSERT_EQ(options->state(), uint32_t(GUI::Page::ACTIVE)) << log;
  draw();
  // Deep blue along the top, pale along the bottom.
  const struct {
    int x, y;
    int r, g, b;
  } corners[] = {{1, 478, 49, 178, 255},
                 {318, 478, 49, 178, 255},
                 {1, 1, 173, 227, 247},
                 {318, 1, 173, 227, 247}};
  for (const auto &c : corners) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    gltest::expectRgb(c.x, c.y, c.r, c.g, c.b, 3);
  }

  // Each check toggled by a touch on its words, and back.
  const bool sound = options->soundCheck()->isChecked();
  const bool post = options->postCheck()->isChecked();
  ASSERT_TRUE(sound);
  ASSERT_TRUE(post);
  for (GUI::CheckButton *check : {options->soundCheck(), options->postCheck()}) {
    const math::Vector2 words = check->position() + math::Vector2(60.0f, 0.0f);
    click(words);
    frame(1.0f / 30.0f);
    EXPECT_FALSE(check->isChecked());
    click(words);
    frame(1.0f / 30.0f);
    EXPECT_TRUE(check->isChecked());
  }
  EXPECT_TRUE(UserProfile::instance().soundEnabled());
  EXPECT_EQ(UserProfile::instance().postScoresSaved(), uint8_t(UserProfile::ALLOWED));
}

TEST_F(OptionsReadBack, TheCalibrationMeterTurnsWithTheJoystickAxes) {
  switchTo(L"calibration");
  auto *calibration = page<GUI::PageCalibration>(L"calibration");
  ASSERT_EQ(calibration->state(), uint32_t(GUI::Page::ACTIVE)) << log;
  const math::Vector2 at = calibration->meter()->position();
  // Probes half an arrow's length from the meter's centre: right, up, left,
  // down.
  const math::Vector2 offsets[4] = {{45, 0}, {0, 45}, {-45, 0}, {0, -45}};
  auto arrowAt = [&] {
    draw();
    std::string where;
    for (int i = 0; i < 4; ++i) {
      const Rgba p = gltest::glPixel(int(at.x + offsets[i].x), int(at.y + offsets[i].y));
      where += purple(p) ? char('0' + i) : '.';
    }
    return where;
  };
  // The white ball over the meter's centre; the gradient there is blue.
  auto ballAt = [&] {
    const Rgba p = gltest::glPixel(int(at.x), int(at.y));
    return p.r > 200 && p.g > 200 && p.b > 200;
  };
  // Held flat the plane's part of gravity is nothing: no arrow and no ball.
  shelltest::push(shelltest::axisEvent(0, 0));
  shelltest::push(shelltest::axisEvent(1, 0));
  shelltest::push(shelltest::axisEvent(2, -32767));
  frames(40);
  EXPECT_EQ(calibration->meter()->magnitude(), 0.0f);
  EXPECT_EQ(arrowAt(), "....");
  EXPECT_FALSE(ballAt());
  // Tilted along x, then along y: axis 1 runs down the screen.
  const struct { Sint16 x, y; } tilts[] = {{16384, 0}, {0, -16384}, {-16384, 0}};
  std::string seen[3];
  float angles[3];
  for (int t = 0; t < 3; ++t) {
    shelltest::push(shelltest::axisEvent(0, tilts[t].x));
    shelltest::push(shelltest::axisEvent(1, tilts[t].y));
    shelltest::push(shelltest::axisEvent(2, -28378));
    frames(40);
    angles[t] = calibration->meter()->angle();
    EXPECT_NEAR(calibration->meter()->magnitude(), 0.5f, 0.02f);
    seen[t] = arrowAt();
    EXPECT_EQ(std::count(seen[t].begin(), seen[t].end(), '.'), 3) << seen[t];
    EXPECT_TRUE(ballAt()) << t;
  }
  // A quarter turn, then another.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[0], seen[2]);
  EXPECT_NEAR(std::fmod(angles[1] - angles[0] + 360.0f, 180.0f), 90.0f, 1.0f);
  EXPECT_NEAR(std::fmod(angles[2] - angles[0] + 360.0f, 360.0f), 180.0f, 1.0f);
}

TEST_F(OptionsReadBack, TheCheatGestureOnPauseOpensTheTesterOptionsWhoseCheckSwitchesTheTester) {
  switchTo(L"game");
  testing::internal::CaptureStderr();
  engine->restartLevel();
  frames(5);
  auto *pause = page<GUI::PagePause>(L"pause");
  pause->enter();
  frames(20);
  log += testing::internal::GetCapturedStderr();
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  ASSERT_EQ(pause->state(), uint32_t(GUI::Page::ACTIVE));

  // From the centre through lower right, upper left, lower left, upper
  // right (twice) and lower right again, clear of the pause page's buttons.
  press(160, 240);
  for (math::Vector2 p : {math::Vector2(300, 40), math::Vector2(20, 460), math::Vector2(20, 20),
                          math::Vector2(300, 460), math::Vector2(290, 450), math::Vector2(300, 40)})
    move(p.x, p.y);
  release(300, 40);
  frame(1.0f / 30.0f);
  auto *tester = page<GUI::PageOptionsTester>(L"optionsTester");
  ASSERT_EQ(tester->state(), uint32_t(GUI::Page::ACTIVE));
  frames(2);
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_FALSE(tester->prevButton()->dimmed());

  // Auto Tester switches the tester on and off.
  ASSERT_FALSE(frontEnd.tester().enabled);
  const math::Vector2 check = centreOf(tester->testerCheck());
  click(check);
  frame(1.0f / 30.0f);
  EXPECT_TRUE(tester->testerCheck()->isChecked());
  EXPECT_TRUE(frontEnd.tester().enabled);
  click(check);
  frame(1.0f / 30.0f);
  EXPECT_FALSE(frontEnd.tester().enabled);
  // The application's two frame-rate switches.
  click(centreOf(tester->freeFrameRateCheck()));
  frame(1.0f / 30.0f);
  click(centreOf(tester->frameRateCheck()));
  frame(1.0f / 30.0f);
  EXPECT_TRUE(app->freeFrameRate());
  EXPECT_TRUE(app->showsFrameRate());

  // OK closes it over the pause page.
  click(centreOf(tester->okButton()));
  frame(1.0f / 30.0f);
  EXPECT_EQ(tester->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(pause->state(), uint32_t(GUI::Page::ACTIVE));
}

TEST_F(OptionsReadBack, TheHelpPictureShrinksToSmallWindowsAndIsNeverEnlarged) {
  auto *help = page<GUI::PageHelp>(L"help");
  const math::Rectangle bounds = help->help()->localRectangle();
  ASSERT_GT(bounds.width, 0.0f);
  EXPECT_FLOAT_EQ(help->help()->scale().x, 1.0f);
  const struct {
    int w, h;
    float scale;
  } windows[] = {{1024, 768, 1.0f},
                 {320, 480, 1.0f},
                 {200, 300, std::min(200.0f / bounds.width, 150.0f / bounds.height)}};
  for (const auto &w : windows) {
    SCOPED_TRACE(w.w);
    testing_support::FakeWindow window(w.w, w.h);
    testing_support::WindowSwap swap(&window);
    GUI::PageHelp built;
    EXPECT_NEAR(built.help()->scale().x, w.scale, 1e-4f);
    EXPECT_EQ(built.help()->scale().x, built.help()->scale().y);
  }
}
