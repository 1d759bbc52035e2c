// The score globe: places and vectors, taps, double taps, pinches, flings,
// the settle, the reveal, the rank pins and rings; then drawn on a real GLES
// 1.1 context with the data tree's textures and read back.

#include "tumblix/scores/Globe.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/Widget.h"
#include "input/InputEvent.h"
#include "mesh/MeshDefinition.h"
#include "support/FrameworkTestSupport.h"
#include "support/GLFixture.h"

#include <cmath>
#include <gtest/gtest.h>

#include <vector>

namespace {

using video::Globe;

// Builds a pointer event for one finger (device), rounding the pixel to the nearest integer;
// clicks = 2 is used as a double tap. The kind is left unset here; GlobeReadBack::send sets it.
framework::InputEvent touch(uint32_t device, math::Vector2 at, uint32_t clicks = 1) {
  framework::InputEvent e;
  e.device = device;
  e.position = math::Vector2i(int(std::lround(at.x)), int(std::lround(at.y)));
  e.clicks = clicks;
  return e;
}

// Counts globeViewChanged calls and keeps the last view; last starts at 99, so a 1 there proves a
// call came.
struct Listener : video::GlobeListener {
  void globeViewChanged(uint32_t view) override {
    ++calls;
    last = view;
  }
  int calls = 0;
  uint32_t last = 99;
};

// A fresh globe in the 320 x 480 window, camera at 6.5 as the panel puts it.
class GlobeTest : public testing::Test {
protected:
  // Destroying the singleton after resetting the window makes instance() build a globe in its
  // default state for each test.
  void SetUp() override {
    gltest::resetWindow();
    Globe::destroy();
    globe = &Globe::instance();
  }
  void TearDown() override { Globe::destroy(); }

  // Steps update at a fixed dt until the given time has passed. The 1e-4 margin stops float
  // accumulation from adding a step: 1.1 s at 1/30 s gives exactly 33 updates.
  void run(float seconds, float dt = 1.0f / 30.0f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
      globe->update(dt);
  }
  // centre is the pixel of the globe's origin. up is the globe's north axis after rotation; up().x
  // near 0 means north points straight up on screen.
  math::Vector2 centre() const { return globe->projectToPixel(math::Vector3()); }
  math::Vector3 up() const { return globe->orientation().rotate(math::Vector3(0, 1, 0)); }

  Globe *globe = nullptr;
};

// Longitudes outside ±180 wrap: 190 gives −170 and −190 gives 170. At the poles longitude has no
// meaning, so only latitude is checked there.
TEST_F(GlobeTest, PlacesBecomeUnitVectorsAndBack) {
  const struct {
    math::Vector2 in, out;
  } cases[] = {
      {{0, 0}, {0, 0}},        {{45, 30}, {45, 30}},  {{-120, -60}, {-120, -60}},
      {{190, 10}, {-170, 10}}, {{-190, 0}, {170, 0}}, {{180, 0}, {180, 0}},
      {{0, 90}, {0, 90}},      {{0, -90}, {0, -90}},
  };
  for (const auto &c : cases) {
    const math::Vector3 v = Globe::locationToVector(c.in);
    EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
    const math::Vector2 back = Globe::vectorToLocation(v);
    EXPECT_NEAR(back.y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y;
    if (std::fabs(c.out.y) < 89.0f) {
      const float d = std::fabs(back.x - c.out.x);
      // A difference of exactly 360 counts as a match, so 180 may come back as −180.
      EXPECT_NEAR(std::fabs(d - 360.0f) < 1e-3f ? 0.0f : d, 0.0f, 1e-3f) << c.in.x << "," << c.in.y;
    }
  }
  // The place (0, 0) lies at the back; (180, 0) faces the camera at +z.
  EXPECT_NEAR(Globe::locationToVector({0, 0}).z, -1.0f, 1e-6f);
  EXPECT_NEAR(Globe::locationToVector({0, 90}).y, 1.0f, 1e-6f);
}

TEST_F(GlobeTest, TurnToBringsThePlaceToTheFrontNorthUp) {
  // 190 lies outside ±180; turnTo must still face it. After 1.1 s the turn is over, the place sits
  // at z = 1 facing the camera, and north is up.
  const math::Vector2 place(190.0f, 35.0f);
  globe->turnTo(place);
  EXPECT_TRUE(globe->rotating());
  run(1.1f);
  EXPECT_FALSE(globe->rotating());
  const math::Vector3 front = globe->orientation().rotate(Globe::locationToVector(place));
  EXPECT_NEAR(front.z, 1.0f, 1e-4f);
  EXPECT_NEAR(up().x, 0.0f, 1e-4f);
}

// A first-place pin facing the camera (at the centre), the others hidden.
class GlobePinTest : public GlobeTest {
protected:
  void SetUp() override {
    GlobeTest::SetUp();
    globe->hideOwnPin();
    // The first-place pin goes to (180, 0), the place that faces the camera, so pin 1 projects
    // onto centre(). update(0) positions the pins before any tap.
    globe->showRank(true, 5, 0.1f, 0, math::Vector2(0, 0), math::Vector2(180, 0));
    globe->addListener(&a);
    globe->addListener(&b);
    globe->update(0.0f);
  }
  Listener a, b;
};

TEST_F(GlobePinTest, ATapWithin30PixelsOfItsStartPicksAPin) {
  const struct {
    float offset;
    bool picked;
  } cases[] = {{29.0f, true}, {30.0f, false}, {31.0f, false}};
  for (const auto &c : cases) {
    // Each case starts at view 0, and the run afterwards lets a pick's turn finish before the next
    // case.
    globe->setView(0);
    a.calls = b.calls = 0;
    const math::Vector2 pin = globe->projectToPixel(globe->pin(1).position());
    ASSERT_NEAR((pin - centre()).length(), 0.0f, 1.0f);
    globe->touchDown(touch(0, pin));
    // touchUp reports the tap as handled whether or not it picked the pin.
    EXPECT_TRUE(globe->touchUp(touch(0, pin + math::Vector2(c.offset, 0.0f))));
    EXPECT_EQ(globe->view(), c.picked ? 1u : 0u) << c.offset;
    EXPECT_EQ(a.calls, c.picked ? 1 : 0) << c.offset;
    EXPECT_EQ(b.calls, c.picked ? 1 : 0) << c.offset;
    EXPECT_EQ(globe->rotating(), c.picked) << c.offset;
    EXPECT_EQ(globe->pin(1).selected, c.picked);
    EXPECT_FALSE(globe->hasTouches());
    run(1.1f);
  }
  EXPECT_EQ(a.last, 1u);
  // An inactive pin is never picked.
  globe->setView(0);
  // Rank 0 makes pin 1 inactive (as in the rank table below), so a tap on it leaves the view at 0.
  globe->showRank(true, 0, 0.1f, 0, math::Vector2(0, 0), math::Vector2(180, 0));
  globe->update(0.0f);
  globe->touchDown(touch(0, centre()));
  globe->touchUp(touch(0, centre()));
  EXPECT_EQ(globe->view(), 0u);
}

TEST_F(GlobePinTest, DoubleTaps) {
  // With no listeners and no rank pins, the double tap at the centre below lands on bare sphere.
  globe->removeListener(&a);
  globe->removeListener(&b);
  globe->hideRank();
  // On empty space: nothing.
  const math::Vector2 corner(3.0f, 3.0f);
  globe->touchDown(touch(0, corner));
  // (3, 3) is off the sphere, so the double tap is not handled and starts nothing.
  EXPECT_FALSE(globe->touchUp(touch(0, corner, 2)));
  EXPECT_FALSE(globe->zooming());
  EXPECT_FALSE(globe->rotating());
  // On the sphere while zoomed out: in to 0.1 over 1.5 s, turning to the place.
  const math::Vector2 tapped = centre() + math::Vector2(40.0f, 30.0f);
  globe->touchDown(touch(0, tapped));
  EXPECT_TRUE(globe->touchUp(touch(0, tapped, 2)));
  EXPECT_TRUE(globe->zooming());
  EXPECT_TRUE(globe->rotating());
  // The zoom is still above 0.1 after 1.4 s and exactly 0.1 by 1.6 s, in line with the 1.5 s
  // zoom-in.
  run(1.4f);
  EXPECT_GT(globe->zoom(), 0.1f);
  run(0.2f);
  EXPECT_FLOAT_EQ(globe->zoom(), 0.1f);
  EXPECT_FALSE(globe->zooming());
  EXPECT_FALSE(globe->rotating());
  // Zoomed in, a double tap zooms out without turning.
  globe->touchDown(touch(0, centre()));
  EXPECT_TRUE(globe->touchUp(touch(0, centre(), 2)));
  EXPECT_FALSE(globe->rotating());
  // Zooming back out reaches 20 within 1.6 s.
  run(1.6f);
  EXPECT_FLOAT_EQ(globe->zoom(), 20.0f);
}

TEST_F(GlobeTest, APinchKeepsTheZoomBetweenATenthAnd20Degrees) {
  const math::Vector2 a(100.0f, 240.0f), b(200.0f, 240.0f);
  const struct {
    float factor, zoom;
  } cases[] = {{0.01f, 20.0f}, {100.0f, 0.2f}, {1000.0f, 0.1f}, {2.0f, 10.0f}};
  for (const auto &c : cases) {
    globe->resetZoom();
    globe->touchDown(touch(0, a));
    globe->touchDown(touch(1, b));
    globe->update(1.0f / 30.0f);
    EXPECT_TRUE(globe->pinching());
    globe->touchMoved(touch(1, a + math::Vector2(100.0f * c.factor, 0.0f)));
    globe->update(1.0f / 30.0f);
    EXPECT_NEAR(globe->zoom(), c.zoom, c.zoom * 0.02f) << c.factor;
    globe->touchUp(touch(1, b));
    globe->touchUp(touch(0, a));
    globe->update(1.0f / 30.0f);
    EXPECT_FALSE(globe->pinching());
  }
}

// Device 7 never went down, so its move stores nothing, starts no drag, and its release is not
// handled even as a double tap.
TEST_F(GlobeTest, AMoveOfATouchNeverStoredIsIgnored) {
  globe->touchMoved(touch(7, centre()));
  EXPECT_FALSE(globe->hasTouches());
  globe->update(1.0f / 30.0f);
  EXPECT_FALSE(globe->dragging());
  EXPECT_FALSE(globe->touchUp(touch(7, math::Vector2(1, 1), 2)));
}

TEST_F(GlobeTest, AFlingIsLimitedTo15AndKeeps5PercentASecond) {
  // Eight 30-pixel moves at 1/120 s each make a fast drag, so the spin exceeds 15 before release.
  math::Vector2 at = centre() - math::Vector2(120.0f, 0.0f);
  globe->touchDown(touch(0, at));
  globe->update(1.0f / 120.0f);
  ASSERT_TRUE(globe->dragging());
  for (int i = 0; i < 8; ++i) {
    at += math::Vector2(30.0f, 0.0f);
    globe->touchMoved(touch(0, at));
    globe->update(1.0f / 120.0f);
  }
  EXPECT_GT(globe->spin().length(), 15.0f);
  globe->touchUp(touch(0, at));
  // A tiny update applies the release, which caps the spin at 15.
  globe->update(1e-4f);
  EXPECT_NEAR(globe->spin().length(), 15.0f, 0.01f);
  // One second later 5% of the spin remains: 15 × 0.05 = 0.75.
  run(1.0f, 0.01f);
  EXPECT_NEAR(globe->spin().length(), 0.75f, 0.02f);
}

TEST_F(GlobeTest, TheSteadySpinDoesNotDecayAndADragEndsIt) {
  // The steady spin is 0.5 rad/s and does not decay. orientation().angle() is in degrees, so one
  // second gives 0.5 × 57.3 ≈ 28.6°.
  globe->startSpin();
  run(1.0f);
  EXPECT_TRUE(globe->spinning());
  EXPECT_FLOAT_EQ(globe->spin().length(), 0.5f);
  // Half a radian about y in a second.
  EXPECT_NEAR(globe->orientation().angle(), 0.5f * 57.2957795f, 0.5f);
  globe->touchDown(touch(0, centre()));
  globe->update(1.0f / 30.0f);
  EXPECT_TRUE(globe->dragging());
  EXPECT_FALSE(globe->spinning());
}

TEST_F(GlobeTest, AfterTwoIdleSecondsNorthTurnsUp) {
  // A diagonal drag rolls the globe.
  math::Vector2 at = centre();
  globe->touchDown(touch(0, at));
  globe->update(1.0f / 30.0f);
  // Five diagonal moves of (12, 12) tilt north off vertical by more than 0.05 in x.
  for (int i = 0; i < 5; ++i) {
    at += math::Vector2(12.0f, 12.0f);
    globe->touchMoved(touch(0, at));
    globe->update(1.0f / 30.0f);
  }
  globe->touchUp(touch(0, at));
  globe->update(1.0f / 30.0f);
  EXPECT_FALSE(globe->settled());
  EXPECT_GT(std::fabs(up().x), 0.05f);
  // Four seconds covers the two idle seconds plus the settle itself.
  run(4.0f);
  EXPECT_TRUE(globe->settled());
  EXPECT_NEAR(up().x, 0.0f, 0.01f);
}

TEST_F(GlobeTest, TheSettleOfAGlobeUpsideDownStaysANumber) {
  // A drag that ends unsettles; then the globe is turned upside down.
  globe->touchDown(touch(0, centre()));
  globe->update(1.0f / 30.0f);
  globe->touchUp(touch(0, centre() + math::Vector2(100, 0)));
  // Latitude 180 is used here; after the turn the globe's north points down, which is the checked
  // starting point for a half-turn settle.
  globe->turnTo(math::Vector2(180.0f, 180.0f));
  run(1.1f);
  EXPECT_LT(up().y, -0.99f);
  run(3.5f);
  const math::Quaternion &q = globe->orientation();
  // Turning from exactly upside down, the settle must still yield a finite quaternion and end with
  // north up.
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_GT(up().y, 0.99f);
}

TEST_F(GlobeTest, DotsAppearAbout200ASecondAndTheVisibleListWaitsForChange) {
  // The 100 places spread over longitude (i × 7 mod 360) − 180 and latitude (i mod 120) − 60, so
  // every dot lies between −60 and 59 degrees.
  math::Vector2 places[100];
  for (int i = 0; i < 100; ++i)
    places[i] = math::Vector2(float(i * 7 % 360) - 180.0f, float(i % 120) - 60.0f);
  globe->setRecords(places, 100, Globe::RECORDS_LEVEL, 4);
  EXPECT_TRUE(globe->hasRecords());
  EXPECT_EQ(globe->recordsKind(), uint32_t(Globe::RECORDS_LEVEL));
  EXPECT_EQ(globe->recordsLevel(), 4u);
  // At about 200 dots a second, one 1/30 s frame reveals 7 (200 / 30 ≈ 6.7, rounded up).
  globe->update(1.0f / 30.0f);
  EXPECT_EQ(globe->revealed(), 7u);
  run(1.0f);
  EXPECT_EQ(globe->revealed(), 100u);
  // Only the dots that face the camera.
  EXPECT_GT(globe->visibleRecords().size(), 20u);
  EXPECT_LT(globe->visibleRecords().size(), 80u);
  for (const math::Vector3 &v : globe->visibleRecords())
    EXPECT_GE(v.z, 0.0f);
  // visibleBuilds counts rebuilds of the visible list. With the globe still it stays put for a
  // second; a spinning frame turns the globe and forces a rebuild.
  const uint32_t builds = globe->visibleBuilds();
  run(1.0f);
  EXPECT_EQ(globe->visibleBuilds(), builds);
  globe->startSpin();
  globe->update(1.0f / 30.0f);
  EXPECT_GT(globe->visibleBuilds(), builds);
  globe->clearRecords();
  EXPECT_FALSE(globe->hasRecords());
  EXPECT_EQ(globe->revealed(), 0u);
  EXPECT_TRUE(globe->visibleRecords().isEmpty());
}

TEST_F(GlobeTest, TheRankShowsAndHidesItsPinsAndRing) {
  const struct {
    int rank, blockingRank;
    float ring;
    bool first, blocker, staticRing;
  } cases[] = {
      {0, 0, 0.5f, false, false, true}, {0, 3, 0.5f, false, false, true},
      {4, 0, 0.5f, true, false, true},  {4, 2, 0.98f, true, true, true},
      {4, 2, 0.99f, true, true, false},
  };
  // Rank 0 leaves the first pin off. Blocking rank 0 leaves the blocker pin off. A ring of 0.98 is
  // still drawn as the static ring; 0.99 is not.
  for (const auto &c : cases) {
    globe->showRank(true, c.rank, c.ring, c.blockingRank, {10, 10}, {20, 20});
    EXPECT_TRUE(globe->rankShown());
    EXPECT_EQ(globe->pin(1).active, c.first) << c.rank << " " << c.blockingRank;
    EXPECT_EQ(globe->pin(2).active, c.blocker) << c.rank << " " << c.blockingRank;
    EXPECT_EQ(globe->drawsStaticRing(), c.staticRing) << c.ring;
  }
  // The static ring ends at the ring angle, 10 pixels wide.
  globe->showRank(true, 4, 0.25f, 2, {10, 10}, {20, 20});
  // The ring fraction maps onto 180 degrees: 0.25 puts the outer edge at 45°, and the inner edge
  // lies pixelAngle(10) closer to the pin.
  const mesh::MeshDefinition &ring = globe->staticRing();
  EXPECT_EQ(ring.vertexCount(), 82u);
  EXPECT_NEAR(std::acos(ring.position(1).y / ring.position(1).length()) * 57.29578f, 45.0f, 0.01f);
  const float inner = std::acos(ring.position(0).y / ring.position(0).length()) * 57.29578f;
  EXPECT_NEAR(inner, 45.0f - globe->pixelAngle(10.0f), 0.01f);
  // hideRank drops a view of 2 back to 0 along with deactivating both rank pins.
  globe->setView(2);
  globe->hideRank();
  EXPECT_FALSE(globe->rankShown());
  EXPECT_FALSE(globe->pin(1).active);
  EXPECT_FALSE(globe->pin(2).active);
  EXPECT_EQ(globe->view(), 0u);
  // Pin 0 is the player's own pin, separate from the rank pins 1 and 2.
  globe->placeOwnPin({5, 5});
  EXPECT_TRUE(globe->pin(0).active);
  globe->hideOwnPin();
  EXPECT_FALSE(globe->pin(0).active);
}

TEST_F(GlobeTest, TheEarthHalvesMeetAtTheirSeams) {
  const mesh::MeshDefinition &left = globe->earthHalf(0);
  // The half holds 9 rows of 11 vertices plus 2 more.
  EXPECT_EQ(left.vertexCount(), 11u * 9u + 2u);
  for (uint32_t i = 1; i <= 9; ++i) {
    // The first and last vertex of row i lie on the seam plane x = 0 with mirrored z, so the right
    // half, turned round y, meets them. Texture y steps by 0.1 per row.
    const math::Vector3 a = left.position(1 + (i - 1) * 11);
    const math::Vector3 b = left.position(11 + (i - 1) * 11);
    // The right half is the left turned half round y: its seams land on ours.
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, -b.z);
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(left.texCoord(1 + (i - 1) * 11).y, 0.1f * float(i));
  }
  EXPECT_EQ(globe->earthCap().vertexCount(), 22u);
}

// Drawn into the 320 x 480 window with the data tree's textures, through a
// small widget that hands the globe its pointer events, as the panel will.
class GlobeWidget : public GUI::Widget {
public:
  // Down and move are always claimed for the globe; up returns the globe's own answer. isCullable
  // false keeps the widget drawn whatever its bounds.
  bool onPointerDown(const framework::InputEvent &e) override {
    Globe::instance().touchDown(e);
    return true;
  }
  bool onPointerMove(const framework::InputEvent &e) override {
    Globe::instance().touchMoved(e);
    return true;
  }
  bool onPointerUp(const framework::InputEvent &e) override { return Globe::instance().touchUp(e); }
  void draw(video::Canvas &canvas) override { Globe::instance().render(canvas); }
  bool isCullable() const override { return false; }
};

struct GlobeReadBack : testing_support::FrameworkTest {
  void SetUp() override {
    FrameworkTest::SetUp();
    gltest::resetWindow();
    // The textures, billboards, skeletons and fonts are loaded before the globe is built.
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS |
                                  CorvaneDatabase::LOAD_SKELETONS | CorvaneDatabase::LOAD_FONTS);
    Globe::destroy();
    globe = &Globe::instance();
    // A test page on the whole screen holding the globe's widget.
    page = new GUI::Page;
    // The page is named, given a whole-window hit area, registered and entered, so handleEvent
    // reaches the widget.
    page->setName(Symbol::intern(L"globeTest"));
    auto *area = new math::Rectangle;
    area->set(0.0f, 0.0f, 320.0f, 480.0f);
    page->setHitArea(area);
    GUI::PageFactory::instance()->addPage(page);
    page->addChild(new GlobeWidget);
    page->enter();
  }
  void TearDown() override {
    Globe::destroy();
    FrameworkTest::TearDown();
  }
  // The globe is updated before the screen is cleared and the page rendered, so each read-back
  // shows the state after dt.
  void frame(float dt) {
    globe->update(dt);
    video::OpenGLCanvas &canvas = gltest::clearedScreen();
    page->render(canvas);
    canvas.flush();
  }
  bool send(uint32_t kind, uint32_t device, math::Vector2 at, uint32_t clicks = 1) {
    framework::InputEvent e = touch(device, at, clicks);
    e.kind = kind;
    return page->handleEvent(e);
  }
  bool down(uint32_t device, math::Vector2 at) {
    return send(framework::InputEvent::BUTTON_DOWN, device, at);
  }
  bool move(uint32_t device, math::Vector2 at) {
    return send(framework::InputEvent::POINTER_MOTION, device, at);
  }
  bool up(uint32_t device, math::Vector2 at) {
    return send(framework::InputEvent::BUTTON_UP, device, at);
  }
  GUI::Page *page = nullptr;
  // Pixels of a teal dot (green and blue well above red) in a box round the
  // globe's middle.
  int tealPixels() {
    std::vector<unsigned char> p(320 * 480 * 4);
    glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4)
      if (p[i + 1] > 170 && p[i + 2] > 160 && p[i] < 120)
        ++n;
    return n;
  }
  // Two pixels differ when the summed absolute channel differences exceed 30.
  bool differs(const gltest::Rgba &a, const gltest::Rgba &b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
  }
  Globe *globe = nullptr;
};

TEST_F(GlobeReadBack, TheEarthItsDotsAndThePlayersLabel) {
  math::Vector2 places[500];
  // A fixed linear congruential seed makes the 500 places the same on every run. Longitude is
  // uniform, and latitude is the arcsine of a uniform value in [−1, 1], which spreads the dots
  // evenly over the sphere's area.
  uint32_t seed = 12345;
  for (auto &place : places) {
    seed = seed * 1103515245u + 12345u;
    const float lon = float(seed >> 16 & 0x7fff) / 32767.0f * 360.0f - 180.0f;
    seed = seed * 1103515245u + 12345u;
    const float lat = std::asin(float(seed >> 16 & 0x7fff) / 32767.0f * 2.0f - 1.0f) * 57.29578f;
    place = math::Vector2(lon, lat);
  }
  globe->setRecords(places, 500, Globe::RECORDS_CAMPAIGN, 0);
  // The player's pin sits at longitude 180, near the side facing the camera, so its label falls on
  // screen.
  globe->placeOwnPin(math::Vector2(180.0f, 20.0f));
  globe->pin(0).score = 4200;
  globe->showRank(true, 3, 0.2f, 2, math::Vector2(150, 10), math::Vector2(-170, 40));
  globe->setView(0);

  frame(1.0f / 30.0f);
  const math::Vector2 c = globe->projectToPixel(math::Vector3());
  const gltest::Rgba middle = gltest::glPixel(int(c.x), int(c.y));
  EXPECT_GT(middle.r + middle.g + middle.b, 60) << "the earth at the centre";
  // Both corners must be black within 2, away from the earth.
  gltest::expectRgb(5, 5, 0, 0, 0, 2);
  gltest::expectRgb(315, 475, 0, 0, 0, 2);
  int teal = tealPixels();
  int grew = 0;
  // 75 frames is 2.5 s at 30 fps. Frames where the teal count grows by more than 5 are tallied
  // while the 500 dots appear at about 200 a second.
  for (int i = 0; i < 75; ++i) {
    frame(1.0f / 30.0f);
    const int now = tealPixels();
    grew += now > teal + 5 ? 1 : 0;
    teal = now;
  }
  EXPECT_EQ(globe->revealed(), 500u);
  EXPECT_GT(grew, 20) << "the dots appear over about 2.5 seconds";
  // The player's label ("You: 4,200 points!" when the font is there) over
  // its dark backing, right of and above the pin: darker than without it.
  const math::Vector2 pin = globe->projectToPixel(globe->pin(0).position());
  const math::Vector2 label = pin + math::Vector2(50.0f, 70.0f);
  // The text's glyphs are bright, the backing between them dark: most of
  // the pixels round the label's middle are darker than without the label.
  std::vector<int> backed;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -20; dx <= 20; ++dx) {
      const gltest::Rgba p = gltest::glPixel(int(label.x) + dx, int(label.y) + dy);
      backed.push_back(p.r + p.g + p.b);
    }
  // The same box is read again without the label. A pixel counts as darker when the labelled value
  // plus 40 is still below the plain one.
  globe->hideOwnPin();
  frame(0.0f);
  int darker = 0;
  size_t i = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -20; dx <= 20; ++dx) {
      const gltest::Rgba p = gltest::glPixel(int(label.x) + dx, int(label.y) + dy);
      darker += backed[i++] + 40 < p.r + p.g + p.b ? 1 : 0;
    }
  EXPECT_GT(darker, int(backed.size()) / 3) << "the dark backing";
  globe->placeOwnPin(math::Vector2(180.0f, 20.0f));

  // A drag turns the globe: the probes move.
  std::vector<gltest::Rgba> probesBefore;
  // Seven probes sit 40 pixels above the centre, 20 pixels apart from −60 to +60.
  for (int dx = -60; dx <= 60; dx += 20)
    probesBefore.push_back(gltest::glPixel(int(c.x) + dx, int(c.y) - 40));
  EXPECT_TRUE(down(0, c));
  frame(1.0f / 30.0f);
  // Six 15-pixel moves end at +90, where the finger is released.
  for (int i = 1; i <= 6; ++i) {
    move(0, c + math::Vector2(float(i) * 15.0f, 0.0f));
    frame(1.0f / 30.0f);
  }
  up(0, c + math::Vector2(90.0f, 0.0f));
  frame(1.0f / 30.0f);
  int moved = 0;
  for (int dx = -60, k = 0; dx <= 60; dx += 20, ++k)
    moved += differs(probesBefore[k], gltest::glPixel(int(c.x) + dx, int(c.y) - 40)) ? 1 : 0;
  EXPECT_GT(moved, 0) << "the drag and its fling turn the earth";

  // Tap the first-place pin once it faces the camera: the view follows.
  for (int i = 0; i < 90; ++i)
    frame(1.0f / 30.0f);
  // First, 90 frames (3 s) let the fling and settle end; then 40 frames (about 1.33 s) outlast the
  // 1.1 s turn, so pin 1 faces the camera before the tap.
  globe->turnTo(globe->pin(1).location);
  for (int i = 0; i < 40; ++i)
    frame(1.0f / 30.0f);
  const math::Vector2 first = globe->projectToPixel(globe->pin(1).position());
  down(0, first);
  EXPECT_TRUE(up(0, first));
  EXPECT_EQ(globe->view(), 1u);

  // A pinch with devices 0 and 1 zooms in: the earth fills the corners' way.
  globe->resetZoom();
  // The fingers start 40 pixels apart and end 240 apart, a factor of 6, so the zoom drops to about
  // 20 / 6 ≈ 3.3, below 4.
  down(0, c - math::Vector2(20, 0));
  down(1, c + math::Vector2(20, 0));
  frame(1.0f / 30.0f);
  move(1, c + math::Vector2(120, 0));
  move(0, c - math::Vector2(120, 0));
  frame(1.0f / 30.0f);
  EXPECT_LT(globe->zoom(), 4.0f);
  // 150 pixels right of the centre lies off the unzoomed earth; zoomed in, it must show earth.
  const gltest::Rgba far = gltest::glPixel(int(c.x) + 150, int(c.y));
  EXPECT_GT(far.r + far.g + far.b, 60) << "zoomed in, the earth reaches the side";
  up(1, c);
  up(0, c);
}

TEST_F(GlobeReadBack, TheRingOfAPlayerAtEitherPoleIsDrawn) {
  // At ±90 longitude is undefined, so the ring round a pole is checked alongside an ordinary
  // latitude of 30.
  for (const float latitude : {-90.0f, 90.0f, 30.0f}) {
    SCOPED_TRACE(latitude);
    globe->placeOwnPin(math::Vector2(0.0f, latitude));
    globe->setView(1);
    globe->hideRank();
    globe->turnTo(math::Vector2(0.0f, latitude));
    for (int i = 0; i < 40; ++i)
      frame(1.0f / 30.0f);
    const int bare = tealPixels();
    // The rank shows with the player in view 1. A static ring must add more than 200 teal pixels
    // over the frame without it.
    globe->showRank(true, 3, 0.3f, 2, math::Vector2(50, 0), math::Vector2(60, 0));
    globe->setView(1);
    frame(1.0f / 30.0f);
    EXPECT_GT(tealPixels(), bare + 200) << "the static ring";
  }
}

} // namespace
