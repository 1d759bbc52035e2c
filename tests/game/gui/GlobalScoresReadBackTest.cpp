// The online scores panel on a page of its own, drawn through the layers on
// a real GLES 1.1 context with the data tree's generated pictures, fonts and
// skeletons, pressed with SDL events as the program gets them (SDL's y runs
// down, the pages' up), against the seeded score server, and read back.

#include "error/Clock.h"
#include "file/Pdl.h"
#include "gamesupport/ProfileTestSupport.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "support/GLFixture.h"
#include "support/ScoreServerProcess.h"
#include "support/ShellTestSupport.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/Server.h"
#include "video/LayerManager.h"
#include "video/Window.h"

#include <chrono>
#include <functional>

using namespace profiletest;
using GUI::GlobalScores;
using testing_support::ScoreServerProcess;
using video::Globe;

namespace {

// A score page as the game's are: the panel in the middle of the screen,
// told what to show once the page has entered.
class ScoresPage : public GUI::Page {
public:
  ScoresPage() {
    setName(Symbol::intern(L"globalScoresTest"));
    setLayerName(Symbol::intern(L"foregroundMenu"));
    auto *area = new math::Rectangle;
    area->set(0.0f, 0.0f, 320.0f, 480.0f);
    setHitArea(area);
    panel = new GlobalScores;
    panel->setPosition(math::Vector2(160.0f, 240.0f));
    addChild(panel);
  }
  void afterEnter() override { panel->update(GlobalScores::LEVEL_FAR, 0, 1); }
  GlobalScores *panel;
};

class GlobalScoresReadBack : public profiletest::ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    gltest::resetWindow();
    gltest::canvas();
    shelltest::startSdl();
    Globe::destroy();
    framework::Shell::setInstance(new shelltest::TestShell);
    Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
    framework->mask = CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                      CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS;
    testing::internal::CaptureStderr();
    framework->setState(FRAMEWORK_LOADING);
    for (int step = 0; step < 200 && framework->state() != FRAMEWORK_RUNNING; ++step)
      framework->update(1.0f / 30.0f);
    log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(framework->state(), FRAMEWORK_RUNNING) << log;
  }
  void TearDown() override {
    pdl::clearLocationResult();
    pdl::enableLocationTracking(false);
    UserProfile::destroy();
    Globe::destroy();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
    framework::Shell::destroyInstance();
    ProfileTest::TearDown();
  }

  // The pending SDL events, the look-up poll, then a frame of the
  // framework: the input to the layers, the pages' update.
  void frame(float dt = 1.0f / 30.0f) {
    shelltest::pump();
    Server::update();
    framework->update(dt);
  }
  bool framesUntil(const std::function<bool()> &done, double seconds = 120.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frame();
      if (done())
        return true;
      sleepMilliseconds(2);
    }
    return false;
  }
  void draw() {
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    canvas.setScreenProjection(320.0f, 480.0f);
    video::LayerManager::instance().render(canvas);
    canvas.flush();
  }
  static SDL_Event button(bool down, math::Vector2 at) {
    return shelltest::buttonEvent(down, SDL_BUTTON_LEFT, Uint16(at.x), Uint16(480.0f - at.y));
  }
  static SDL_Event motion(math::Vector2 at) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.state = SDL_BUTTON(1);
    e.motion.x = Uint16(at.x);
    e.motion.y = Uint16(480.0f - at.y);
    return e;
  }
  // Pixels in the box (page coordinates) that pass the test.
  template <class Test> static int count(const math::Rectangle &box, Test test) {
    int n = 0;
    for (int y = int(box.y); y <= int(box.y + box.height); ++y)
      for (int x = int(box.x); x <= int(box.x + box.width); ++x)
        n += test(gltest::glPixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool bright(const gltest::Rgba &p) { return p.r + p.g + p.b > 450; }
  static bool lit(const gltest::Rgba &p) { return p.r + p.g + p.b > 200; }
  static bool teal(const gltest::Rgba &p) { return p.g > 170 && p.b > 160 && p.r < 120; }
  static bool magenta(const gltest::Rgba &p) { return p.r > 150 && p.b > 150 && p.g < 90; }

  std::string log;
};

} // namespace

TEST_F(GlobalScoresReadBack, LoadingThenTheRankThenTheFirstPlace) {
  // Two hundred records a board: a nearer higher score than most.
  ScoreServerProcess server("", 200);
  ASSERT_GT(server.port(), 0);
  Server::setServer(String(L"127.0.0.1"), server.port());
  Server::setTimeoutMs(10000);
  // Level 1 completed with 1,200 points, posting allowed for good, and a
  // location service that knows where the player is.
  UserProfile &p = profile();
  p.setPlayerId(String(L"Palm_readback"));
  p.setLevelsUnlocked(3);
  p.setLevelsCompleted(2);
  p.localLevel(1)->setScore(1200);
  p.setPostScoresPermission(UserProfile::ALLOWED, true);
  const double fix[5] = {45.5, -73.5, -1.0, 10.0, -1.0};
  pdl::setLocationFix(fix);

  auto *page = new ScoresPage;
  GUI::PageFactory::instance()->addPage(page);
  page->enter();
  GlobalScores &panel = *page->panel;
  ASSERT_EQ(panel.status(), uint32_t(GlobalScores::FINDING_LOCATION));

  // The loading icon at its place under the globe.
  frame();
  draw();
  ASSERT_TRUE(panel.showsLoadingIcon());
  const math::Vector2 icon = panel.loadingIconPosition();
  math::Rectangle iconBox;
  // Above the status line's text.
  iconBox.set(icon.x - 25.0f, icon.y - 10.0f, 50.0f, 35.0f);
  EXPECT_GT(count(iconBox, lit), 30) << "the loading icon";

  // The place comes, the score is posted, the rank comes with the answer.
  ASSERT_TRUE(framesUntil([&] { return panel.status() == GlobalScores::SHOWN; })) << panel.status();
  EXPECT_EQ(coords().m_location.x, -73.5f);
  ASSERT_GT(p.globalLevel(1)->m_answer.rank, 0);
  for (int i = 0; i < 45; ++i)
    frame();
  draw();
  EXPECT_FALSE(panel.showsLoadingIcon());
  EXPECT_EQ(narrow(panel.rankLabel().text()), "Rank:");
  const math::Rectangle label = panel.rankLabel().getBounds();
  ASSERT_GT(label.width, 20.0f);
  EXPECT_GT(count(label, bright), 20) << "Rank:";
  // The ring round the player: points of its band differ from the same
  // frame without the rank.
  Globe &globe = Globe::instance();
  ASSERT_TRUE(globe.drawsStaticRing());
  const math::Vector3 player =
      globe.orientation().rotate(Globe::locationToVector(globe.pin(0).location));
  math::Vector3 a = player.cross(math::Vector3(0.0f, 1.0f, 0.0f));
  a.normalize();
  const math::Vector3 b = player.cross(a);
  const float band = (globe.ringAngle() * 180.0f - globe.pixelAngle(4.0f)) * 0.0174533f;
  std::vector<math::Vector2> ring;
  std::vector<gltest::Rgba> withRing;
  for (int i = 0; i < 8; ++i) {
    const float turn = float(i) * 0.785398f;
    const math::Vector3 at =
        player * std::cos(band) + (a * std::cos(turn) + b * std::sin(turn)) * std::sin(band);
    ring.push_back(globe.projectToPixel(at));
    withRing.push_back(gltest::glPixel(int(ring.back().x), int(ring.back().y)));
  }
  globe.hideRank();
  draw();
  int differ = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const gltest::Rgba q = gltest::glPixel(int(ring[i].x), int(ring[i].y));
    differ += std::abs(q.r - withRing[i].r) + std::abs(q.g - withRing[i].g) +
                          std::abs(q.b - withRing[i].b) >
                      60
                  ? 1
                  : 0;
  }
  EXPECT_GE(differ, 5) << "the ring";

  // Shown again; the first place turned to the front and tapped.
  page->afterEnter();
  ASSERT_EQ(panel.status(), uint32_t(GlobalScores::SHOWN));
  ASSERT_TRUE(globe.pin(1).active);
  globe.turnTo(globe.pin(1).location);
  for (int i = 0; i < 45; ++i)
    frame();
  const math::Vector2 first = globe.projectToPixel(globe.pin(1).position());
  shelltest::push(button(true, first));
  shelltest::push(button(false, first));
  frame();
  EXPECT_EQ(globe.view(), uint32_t(Globe::VIEW_FIRST));
  EXPECT_EQ(narrow(panel.message().text()), "Tumblix champion!");
  EXPECT_EQ(narrow(panel.rankValue().text()), "1st");
  draw();
  const math::Rectangle value = panel.rankValue().getBounds();
  math::Rectangle line;
  line.set(label.x, value.y - 2.0f, value.x + value.width - label.x, 4.0f);
  EXPECT_GT(count(line, magenta), 10) << "the magenta underline";

  // A drag on the globe keeps the page's pointer until it is let go.
  for (int i = 0; i < 15; ++i)
    frame();
  const math::Vector2 centre = globe.projectToPixel(math::Vector3());
  shelltest::push(button(true, centre));
  frame();
  EXPECT_EQ(page->pointerCapture(), &panel);
  for (int i = 1; i <= 5; ++i) {
    shelltest::push(motion(centre + math::Vector2(float(i) * 12.0f, 0.0f)));
    frame();
    EXPECT_EQ(page->pointerCapture(), &panel);
  }
  EXPECT_TRUE(globe.dragging());
  shelltest::push(button(false, centre + math::Vector2(60.0f, 0.0f)));
  frame();
  EXPECT_EQ(page->pointerCapture(), nullptr);
  EXPECT_FALSE(globe.hasTouches());
}

// The globe as a person sees it: ice at the pole, not a white hole; a
// round outline, with no background showing between the globe and its
// glow line and no step in the line's edge; and a glow that keeps its
// colour while the game's tint swings.
TEST_F(GlobalScoresReadBack, TheGlobeHasIceAtThePoleARoundOutlineAndASteadyGlow) {
  auto *page = new ScoresPage;
  GUI::PageFactory::instance()->addPage(page);
  page->enter();
  for (int i = 0; i < 30; ++i)
    frame();
  Globe &globe = Globe::instance();
  // Turned to a high latitude, so that the north cap faces the camera.
  globe.turnTo(math::Vector2(20.0f, 55.0f));
  for (int i = 0; i < 40; ++i)
    frame();
  draw();
  const math::Vector2 centre = globe.projectToPixel(math::Vector3());
  const float radius = (globe.projectToPixel(math::Vector3(1.0f, 0.0f, 0.0f)) - centre).length();
  ASSERT_GT(radius, 60.0f);

  // The cap: around the pole, lit ice, bluish and shaded, never flat white.
  const math::Vector3 pole = globe.orientation().rotate(math::Vector3(0.0f, 1.0f, 0.0f));
  ASSERT_GT(pole.z, 0.3f);
  int white = 0, icy = 0, samples = 0;
  int low = 765, high = 0;
  for (float x = -0.08f; x <= 0.08f; x += 0.02f)
    for (float z = -0.08f; z <= 0.08f; z += 0.02f) {
      math::Vector3 p(x, 1.0f, z);
      p.normalize();
      const math::Vector2 at = globe.projectToPixel(globe.orientation().rotate(p));
      const gltest::Rgba c = gltest::glPixel(int(at.x), int(at.y));
      ++samples;
      white += c.r > 245 && c.g > 245 && c.b > 245;
      icy += c.b > c.r + 10 && c.r > 120;
      low = std::min(low, c.r + c.g + c.b);
      high = std::max(high, c.r + c.g + c.b);
    }
  EXPECT_EQ(white, 0);
  EXPECT_GT(icy, samples * 3 / 4);
  EXPECT_GT(high - low, 15) << "the ice is one flat colour";

  // Along rays out of the centre, two degrees apart: from inside the globe
  // to past its edge the pixels grow no lighter and then darker again (a
  // sliver of the page between the globe's many-sided outline and the glow
  // line), and where the line gives way to the glow changes smoothly from
  // ray to ray, without steps.
  auto brightness = [](const gltest::Rgba &c) { return c.r + c.g + c.b; };
  float nearest = 1e9f, farthest = 0.0f, previous = 0.0f;
  int rays = 0, steps = 0;
  for (int step = 0; step < 180; ++step) {
    const float turn = float(step) * 0.0349066f;
    const math::Vector2 dir(std::cos(turn), std::sin(turn));
    // Only rays that stay in the window.
    const math::Vector2 end = centre + dir * (1.06f * radius);
    if (end.x < 1.0f || end.y < 1.0f || end.x > 318.0f || end.y > 478.0f)
      continue;
    int darkest = 765, slivers = 0;
    float edge = 0.0f;
    for (float r = 0.9f * radius; r < 1.06f * radius; r += 0.5f) {
      const math::Vector2 at = centre + dir * r;
      const gltest::Rgba c = gltest::glPixel(int(std::lround(at.x)), int(std::lround(at.y)));
      const int b = brightness(c);
      if (r > 0.97f * radius && r < radius && b > darkest + 120)
        ++slivers;
      darkest = std::min(darkest, b);
      // The line: deep blue, no red.
      if (c.r < 40 && c.b > 150)
        edge = r;
    }
    EXPECT_EQ(slivers, 0) << "a light sliver at the outline, turn " << turn;
    if (edge > 0.0f) {
      ++rays;
      steps += previous > 0.0f && std::fabs(edge - previous) > 1.0f;
      nearest = std::min(nearest, edge);
      farthest = std::max(farthest, edge);
    }
    previous = edge;
  }
  ASSERT_GT(rays, 90) << "no glow line round the globe";
  EXPECT_EQ(steps, 0);
  EXPECT_LT(farthest - nearest, 0.05f * radius) << nearest << " to " << farthest;

  // The glow past the line over a whole swing of the tint (a period of 2 pi
  // seconds): one colour, give or take.
  const math::Vector2 haze = centre + math::Vector2(-1.0f, 0.0f) * (1.08f * radius);
  int lowest[3] = {255, 255, 255}, highest[3] = {0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    frame(0.785398f);
    draw();
    const gltest::Rgba c = gltest::glPixel(int(haze.x), int(haze.y));
    const int channels[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      lowest[k] = std::min(lowest[k], channels[k]);
      highest[k] = std::max(highest[k], channels[k]);
    }
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_LE(highest[k] - lowest[k], 16) << "channel " << k;
}
