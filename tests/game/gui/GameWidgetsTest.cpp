// The game's own widgets without drawing: the game button's bounds, the plain
// button's outline, the skeletons the ball meter chooses, the gravity
// meter's arrow, the cheat key's gesture and the ball meter's keys and state.
// The bounds need the generated fonts (tools/fontmake).

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "file/BufferBinary.h"
#include "framework/CorvaneDatabase.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "input/InputEvent.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "support/FrameworkTestSupport.h"
#include "support/SavedFieldPlaces.h"
#include "support/SavedWidgetFields.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/CheatKey.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GravityMeter.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/gui/PlainButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

void expectRect(const math::Rectangle &r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

// Fixture for the widget tests: the data tree's textures, billboards and fonts, plus a
// texture-less 100 x 60 billboard whose size the button cases below can work out by hand.
class GameWidgets : public testing_support::FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                  CorvaneDatabase::LOAD_BILLBOARDS | CorvaneDatabase::LOAD_FONTS);
    // A face of 100 x 60 without a texture.
    auto *face = new Billboard2D;
    face->size = math::Vector2(100.0f, 60.0f);
    // Inserted after the data tree has loaded, so the buttons can name it by symbol like any
    // loaded billboard.
    Billboard2DManager::of(*Database::current())->insert(SYM(L"testFace"), face);
  }
};

} // namespace

TEST_F(GameWidgets, AGameButtonsBoundsAreItsCaptionGrownByItsFaceCutToThreeQuarters) {
  GUI::GameButton button;
  // With no caption and no image, the bounds are an empty rectangle at the origin.
  expectRect(button.localRectangle(), 0, 0, 0, 0);

  button.textFormat.setFont(SYM(L"font"));
  button.text = String(L"Menu");
  // Expected caption bounds: the text width grown by 1.5 and the font height doubled, centred on
  // the origin. A caption 40 wide at height 12 would give 60 x 24 from (-30, -12).
  const float w = button.textFormat.stringWidth(button.text) * 1.5f;
  const float h = button.textFormat.height() * 2.0f;
  ASSERT_GT(w, 0.0f);
  expectRect(button.localRectangle(), -w / 2, -h / 2, w, h);

  // The face scaled (2, 1): 200 x 60 round the centre, cut to 150 x 45.
  button.text = String();
  button.image = SYM(L"testFace");
  button.imageScale = math::Vector2(2.0f, 1.0f);
  // The 100 x 60 face scaled by (2, 1) is 200 x 60; three quarters of that is 150 x 45, and
  // centring gives x = -75 and y = -22.5.
  expectRect(button.localRectangle(), -75.0f, -22.5f, 150.0f, 45.0f);
  // The dimmed face plays no part.
  button.dimmedImage = SYM(L"splatLarge");
  expectRect(button.localRectangle(), -75.0f, -22.5f, 150.0f, 45.0f);

  // Both: the smallest rectangle holding the two.
  button.text = String(L"A much longer caption than the face");
  // This caption must be wider than the 150 face, so x and width come from the text while y comes
  // from whichever of the two reaches lower.
  const float wide = button.textFormat.stringWidth(button.text) * 1.5f;
  ASSERT_GT(wide, 150.0f);
  const math::Rectangle both = button.localRectangle();
  EXPECT_FLOAT_EQ(both.x, -wide / 2);
  EXPECT_FLOAT_EQ(both.width, wide);
  // y is the lower edge, so std::min picks whichever of the face and the caption extends further
  // down.
  EXPECT_FLOAT_EQ(both.y, std::min(-22.5f, -h / 2));
}

TEST_F(GameWidgets, APlainButtonsOutlineLiesHalfALineInsideOrOutsideItsShape) {
  struct Case {
    uint32_t shape;
    bool inside;
    std::vector<std::pair<float, float>> points;
  };
  // An 80 x 30 button with a line width of 1 has half-extents of 40 x 15. Inside, the points sit
  // at 39.5 x 14.5; outside, at 40.5 x 15.5. Shape 1 has a point at the left with corners 20 in
  // from the end, shape 2 mirrors it on the right, shape 0 is a plain box, and shape 7 yields no
  // points.
  const Case cases[] = {
      {1, true, {{-19.5f, 14.5f}, {-39.5f, 0}, {-19.5f, -14.5f}, {39.5f, -14.5f}, {39.5f, 14.5f}}},
      {0, true, {{-39.5f, 14.5f}, {-39.5f, -14.5f}, {39.5f, -14.5f}, {39.5f, 14.5f}}},
      {0, false, {{-40.5f, 15.5f}, {-40.5f, -15.5f}, {40.5f, -15.5f}, {40.5f, 15.5f}}},
      {2, true, {{-39.5f, 14.5f}, {-39.5f, -14.5f}, {19.5f, -14.5f}, {39.5f, 0}, {19.5f, 14.5f}}},
      {7, true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << (c.inside ? " inside" : " outside"));
    // Five points is the most any case expects, enough for the pointed shapes.
    math::Vector2 points[5];
    const uint32_t count =
        GUI::PlainButton::outlinePoints(c.shape, math::Vector2(80, 30), 1.0f, c.inside, points);
    // ASSERT stops the case before c.points is indexed past its size when the count is wrong.
    ASSERT_EQ(count, c.points.size());
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_FLOAT_EQ(points[i].x, c.points[i].first) << i;
      EXPECT_FLOAT_EQ(points[i].y, c.points[i].second) << i;
    }
  }
  GUI::PlainButton button;
  // A default plain button is 80 x 30 about its centre, the same size the outline cases use.
  expectRect(button.localRectangle(), -40, -15, 80, 30);
}

TEST_F(GameWidgets, TheBallMeterChoosesItsSkeletonsByModeAndBalls) {
  using GUI::BallMeter;
  struct Case {
    uint32_t mode;
    uint32_t balls;
    // Right to left.
    std::vector<const char *> skeletons;
  };
  // Read right to left. STATIC shows alive slots for the balls and dead ones for the rest, never
  // fewer than three. BALL_INTRO makes the slot just past the living balls disappear. EARN_BALL
  // makes the newest ball's slot appear, so 5 balls give five slots. NONE gives three empty
  // symbols.
  const Case cases[] = {
      {BallMeter::STATIC, 0, {"ballDead", "ballDead", "ballDead"}},
      {BallMeter::STATIC, 2, {"ballAlive", "ballAlive", "ballDead"}},
      {BallMeter::BALL_INTRO, 2, {"ballAlive", "ballAlive", "ballDisappear"}},
      {BallMeter::BALL_INTRO, 0, {"ballDisappear", "ballDead", "ballDead"}},
      {BallMeter::EARN_BALL, 3, {"ballAlive", "ballAlive", "ballAppear"}},
      {BallMeter::EARN_BALL, 5, {"ballAlive", "ballAlive", "ballAlive", "ballAlive", "ballAppear"}},
      {BallMeter::NONE, 1, {"", "", ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.balls << " balls");
    // The slot count must match before each slot's skeleton is read by index.
    ASSERT_EQ(BallMeter::slotCount(c.mode, c.balls), c.skeletons.size());
    for (uint32_t i = 0; i < c.skeletons.size(); ++i)
      EXPECT_EQ(BallMeter::slotSkeleton(c.mode, c.balls, i),
                Symbol::intern(String::fromUtf8(c.skeletons[i])))
          << i;
  }
}

TEST_F(GameWidgets, TheBallMeterReadsItsKeysAndKeepsItsState) {
  struct Case {
    const char *mode;
    uint32_t expected;
  };
  // The three known names map to 0, 1 and 2. Any other name gives 3, the value the warning test
  // below expects as NONE.
  const Case cases[] = {{"ballIntro", 0}, {"static", 1}, {"earnBall", 2}, {"other", 3}};
  for (const Case &c : cases) {
    GUI::BallMeter meter;
    quip::Dictionary keys;
    keys.set(SYM(L"mode"), quip::Token(Symbol::intern(String::fromUtf8(c.mode)), false));
    meter.load(keys);
    EXPECT_EQ(meter.mode(), c.expected) << c.mode;
  }
  GUI::BallMeter meter;
  meter.setMode(GUI::BallMeter::EARN_BALL);
  // 0.75 seconds of update puts the timer at 0.75, the value the loads below must keep or reset.
  meter.update(0.75f);
  quip::Dictionary ignored, refresh;
  // An action whose method is not refresh must leave the timer where it was.
  ignored.set(SYM(L"method"), quip::Token(SYM(L"other"), false));
  quip::Dictionary action;
  action.set(SYM(L"action"), quip::Token(ignored));
  meter.load(action);
  EXPECT_FLOAT_EQ(meter.timer(), 0.75f);

  // A round trip through the buffer must carry both the mode and the timer. seek(0) rewinds before
  // the read.
  file::BufferBinary stored;
  meter.serialize(stored);
  GUI::BallMeter copy;
  stored.seek(0);
  copy.deserialize(stored);
  EXPECT_EQ(copy.mode(), uint32_t(GUI::BallMeter::EARN_BALL));
  EXPECT_FLOAT_EQ(copy.timer(), 0.75f);

  // Setting "action" again replaces the earlier action; the refresh method puts the timer back to
  // zero.
  refresh.set(SYM(L"method"), quip::Token(SYM(L"refresh"), false));
  action.set(SYM(L"action"), quip::Token(refresh));
  meter.load(action);
  EXPECT_FLOAT_EQ(meter.timer(), 0.0f);
  // The meter's bounds lie wholly to the left of its position: 100 wide, 40 high about its centre
  // line.
  expectRect(meter.localRectangle(), -100, -20, 100, 40);
}

// The meter's timer runs as long as it shows: taken up to the clock's limit,
// where every frame still moves it; the largest float, one below zero or
// not a number is refused, naming it.
TEST_F(GameWidgets, TheBallMetersTimerIsTakenAsAClockAndRefusedBeyond) {
  const float largest = std::numeric_limits<float>::max();
  struct Case {
    float timer;
    bool taken;
  };
  // 0 and 2^32 are taken. The next float above 2^32, the largest float, -1 and NaN are refused.
  const Case cases[] = {{0.0f, true},     {4294967296.0f, true},
                        {largest, false}, {std::nextafter(4294967296.0f, largest), false},
                        {-1.0f, false},   {std::nanf(""), false}};
  GUI::BallMeter meter;
  meter.setMode(GUI::BallMeter::STATIC);
  meter.update(0.75f);
  file::BufferBinary stored;
  meter.serialize(stored);
  // The bytes of a genuine record are read through a noting buffer, which records where each named
  // field lies, so placeOf gives the timer's offset for withFloat to overwrite.
  const std::string written = savedtest::bytesOf(stored);
  savedtest::NotingBuffer places;
  savedtest::fill(places, written);
  GUI::BallMeter noted;
  noted.deserialize(places);
  uint32_t at = 0;
  ASSERT_TRUE(places.placeOf(L"a ball meter's timer", 0, at));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.timer);
    file::BufferBinary in;
    // Each case changes only the timer, in otherwise valid bytes.
    savedtest::fill(in, savedtest::withFloat(written, at, c.timer));
    GUI::BallMeter read;
    file::clearSavedRefusal();
    read.deserialize(in);
    if (!c.taken) {
      // A refused value marks the buffer overrun and leaves a refusal that begins with the field's
      // name.
      EXPECT_TRUE(in.overrun());
      EXPECT_TRUE(file::savedRefusal().startsWith(L"a ball meter's timer"))
          << savedtest::utf8(file::savedRefusal());
      continue;
    }
    ASSERT_FALSE(in.overrun());
    // The comparisons are in double. At 2^32 the gap between floats is 512, so a 1/30 step would
    // vanish in float; the exact sum proves every frame still moves the timer.
    EXPECT_EQ(read.timer(), double(c.timer));
    read.update(1.0f / 30);
    EXPECT_EQ(read.timer(), double(c.timer) + double(1.0f / 30));
    file::BufferBinary back;
    read.serialize(back);
    back.seek(0);
    GUI::BallMeter again;
    again.deserialize(back);
    // The advanced timer must be written and read back without overrun.
    EXPECT_FALSE(back.overrun());
  }
}

// A mode or an action of the wrong type, or a name that is none of the
// meter's, is said once, naming the pages' file, the meter and the key.
TEST_F(GameWidgets, TheBallMeterSaysAWrongModeOrActionAndKeepsItsState) {
  // Wraps a value as {method: value}, the action dictionary the last two cases vary.
  auto method = [](quip::Token value) {
    quip::Dictionary action;
    action.set(SYM(L"method"), value);
    return quip::Token(action);
  };
  // A one-element list holding refresh: an action of the wrong type.
  quip::Array list(1);
  list.set(quip::Token(SYM(L"refresh"), false), 0);
  struct Case {
    const wchar_t *key;
    quip::Token value;
    uint32_t mode;
    const char *said;
  };
  // Wrong types leave the mode at EARN_BALL. An unknown mode name sets NONE. Bad actions leave the
  // mode unchanged. Each expected message is matched as a substring of what was written.
  const Case cases[] = {
      {L"mode", quip::Token(5.0f), GUI::BallMeter::EARN_BALL,
       "pages/game.!: ballMeter meter: mode: 5.\nValue 5 is type 'number', should be type "
       "'symbol'."},
      {L"mode", quip::Token(L"static"), GUI::BallMeter::EARN_BALL, "is type 'string'"},
      {L"mode", quip::Token(SYM(L"other"), false), GUI::BallMeter::NONE,
       "pages/game.!: ballMeter meter: \"mode\" is none of ballIntro, static, earnBall: 'other'; "
       "no "
       "balls are shown"},
      {L"action", quip::Token(list, false), GUI::BallMeter::EARN_BALL,
       "should be type 'dictionary'"},
      {L"action", method(quip::Token(5.0f)), GUI::BallMeter::EARN_BALL,
       "pages/game.!: ballMeter meter: action: method: 5."},
      {L"action", method(quip::Token(SYM(L"other"), false)), GUI::BallMeter::EARN_BALL,
       "pages/game.!: ballMeter meter: action: \"method\" is none of refresh: 'other'; not read"},
  };
  const String file(L"pages/game.!");
  for (const Case &c : cases) {
    GUI::BallMeter meter;
    meter.setName(SYM(L"meter"));
    meter.setMode(GUI::BallMeter::EARN_BALL);
    meter.update(0.75f);
    quip::Dictionary keys;
    keys.set(Symbol::intern(c.key), c.value);
    // The ReadContext lives only for the load and supplies the file name that begins each message.
    testing::internal::CaptureStderr();
    {
      quip::ReadContext reading(file);
      GUI::loadWidget(meter, keys, L"ballMeter");
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(meter.mode(), c.mode) << said;
    EXPECT_FLOAT_EQ(meter.timer(), 0.75f);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The first and last WARNING are at the same place, so with the message found above, exactly
    // one warning was written.
    EXPECT_EQ(said.find("WARNING"), said.rfind("WARNING")) << said;
  }
}

TEST_F(GameWidgets, TheGravityMeterTurnsAndStretchesItsArrow) {
  GUI::GravityMeter meter;
  meter.setGravity(0.0f, 0.0f);
  // Zero gravity gives a zero magnitude and a zero angle rather than an undefined direction.
  EXPECT_EQ(meter.magnitude(), 0.0f);
  EXPECT_EQ(meter.angle(), 0.0f);

  meter.setGravity(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(meter.magnitude(), 0.5f);
  EXPECT_FLOAT_EQ(meter.arrowScale().x, 1.5f);
  EXPECT_FLOAT_EQ(meter.arrowScale().y, 1.0f);
  EXPECT_NEAR(meter.angle(), 0.0f, 1e-3f);

  meter.setGravity(0.0f, 0.2f);
  EXPECT_FLOAT_EQ(meter.arrowScale().x, 0.6f);
  EXPECT_FLOAT_EQ(meter.arrowScale().y, 0.6f);
  const float down = meter.angle();
  meter.setGravity(0.0f, -0.2f);
  // Up and down gravity give angles summing to 360, and every angle stays within [0, 360).
  EXPECT_NEAR(down + meter.angle(), 360.0f, 1e-3f);
  EXPECT_GE(meter.angle(), 0.0f);
  EXPECT_LT(meter.angle(), 360.0f);
}

namespace {

// A page holding a cheat key at (160, 240), and a tester page it opens.
class CheatKeyTest : public testing_support::FrameworkTest {
protected:
  // Both pages are registered with the factory; the tester page is found under the name
  // "optionsTester", which the gesture opens.
  void SetUp() override {
    FrameworkTest::SetUp();
    page = new GUI::Page;
    page->setName(SYM(L"keyPage"));
    key = new GUI::CheatKey;
    key->setPosition(math::Vector2(160.0f, 240.0f));
    page->addChild(key);
    GUI::PageFactory::instance()->addPage(page);
    tester = new GUI::Page;
    tester->setName(SYM(L"optionsTester"));
    GUI::PageFactory::instance()->addPage(tester);
  }
  static framework::InputEvent at(uint32_t kind, float x, float y) {
    framework::InputEvent e;
    e.kind = kind;
    e.position = math::Vector2i(int(x), int(y));
    e.button = framework::InputEvent::BUTTON_LEFT;
    return e;
  }
  // A press, moves through the regions' points, a release; whether the
  // tester page opened.
  bool gesture(const std::vector<int> &regions) {
    // The tester is closed first, so each gesture is judged on its own.
    tester->exit();
    // A point well inside each region, relative to the key.
    const math::Vector2 offsets[5] = {{-100, 100}, {100, 100}, {100, -100}, {-100, -100}, {0, 0}};
    bool first = true;
    for (int r : regions) {
      const math::Vector2 p = math::Vector2(160, 240) + offsets[r];
      // The first region gives the press and the rest give moves; the key is expected to return
      // false from each handler.
      EXPECT_FALSE(first ? key->onPointerDown(at(framework::InputEvent::BUTTON_DOWN, p.x, p.y))
                         : key->onPointerMove(at(framework::InputEvent::POINTER_MOTION, p.x, p.y)));
      first = false;
    }
    // After the release, the tester page's state tells whether the gesture counted.
    key->onPointerUp(at(framework::InputEvent::BUTTON_UP, 0, 0));
    return tester->state() == GUI::Page::ACTIVE;
  }
  GUI::Page *page = nullptr;
  GUI::Page *tester = nullptr;
  GUI::CheatKey *key = nullptr;
};

} // namespace

TEST_F(CheatKeyTest, TheSevenStepGestureOpensTheTesterOptions) {
  struct Case {
    const char *what;
    std::vector<int> regions;
    bool opens;
  };
  // The gesture is centre, down-right, up-left, down-left, up-right twice, then down-right.
  // Repeating the region already reached is allowed; a missing start, a wrong region or stopping
  // short fails.
  const Case cases[] = {
      {"the gesture", {4, 2, 0, 3, 1, 1, 2}, true},
      {"lingering between steps", {4, 4, 2, 2, 2, 0, 3, 3, 1, 1, 2, 2}, true},
      {"starting elsewhere", {2, 0, 3, 1, 1, 2}, false},
      {"a region out of order", {4, 2, 3, 0, 3, 1, 1, 2}, false},
      {"stopped short", {4, 2, 0, 3, 1}, false},
      // Saturated at the last step: more moves in its region change nothing.
      {"staying at the end", {4, 2, 0, 3, 1, 1, 2, 2, 2}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gesture(c.regions), c.opens);
    // Every release must end tracking and reset the step, so one case cannot carry into the next.
    EXPECT_FALSE(key->tracking());
    EXPECT_EQ(key->step(), 0u);
  }
  // The regions by their points.
  EXPECT_EQ(GUI::CheatKey::region(math::Vector2(59, 0)), 4u);
  EXPECT_EQ(GUI::CheatKey::region(math::Vector2(60, 0)), 2u);
  EXPECT_EQ(GUI::CheatKey::region(math::Vector2(0, 60)), 0u);
}

TEST_F(GameWidgets, AModeAppearanceKeepsItsLabelInItsStateRecord) {
  GUI::ModeButtonAppearance shown(String(L"Campaign"), 2, math::Vector2(120, 30));
  shown.setPosition(math::Vector2(5, 6));
  // A 120 x 30 size gives bounds centred on the position's origin: -60, -15.
  expectRect(shown.localRectangle(), -60, -15, 120, 30);
  file::BufferBinary stored;
  shown.serialize(stored);
  // Built blank with a zero; deserialize must restore the label and the position.
  GUI::ModeButtonAppearance read(String(), 0, math::Vector2(120, 30));
  stored.seek(0);
  read.deserialize(stored);
  EXPECT_TRUE(read.label() == String(L"Campaign"));
  EXPECT_FLOAT_EQ(read.position().x, 5.0f);
}

// The enumerated fields of the game's own widgets' records: a ball meter's
// mode in each of the modes its keys give is taken and written back the
// same, and one past the last (4, 200, 255), which would show no meter, is
// refused naming it; so is a mode button's label of a width no name has.
TEST_F(GameWidgets, EveryEnumeratedFieldOfTheGameWidgetsIsRefusedPastWhatItsWriterGives) {
  using savedtest::Holds;
  // Names the widget and its mode field, whose values are checked against those the writer
  // produced for the states below.
  savedtest::WidgetKind meters{"a ball meter", {}, {{L"a ball meter's mode", 1, Holds::VALUES}}};
  for (const char *mode : {"ballIntro", "static", "earnBall", "other"})
    meters.states.push_back([mode] {
      auto *meter = new GUI::BallMeter;
      quip::Dictionary keys;
      keys.set(SYM(L"mode"), quip::Token(Symbol::intern(String::fromUtf8(mode)), false));
      // The "other" state warns while loading; capturing stderr keeps that out of the test output.
      testing::internal::CaptureStderr();
      meter->load(keys);
      testing::internal::GetCapturedStderr();
      return meter;
    });
  savedtest::checkEnumeratedFields(meters);

  savedtest::WidgetKind faces{
      "a mode button's face", {}, {{L"a mode button's label", 1, Holds::NAME_WIDTH}}};
  // An empty label, an ASCII one and a single non-ASCII character give the label widths the record
  // can hold.
  for (const wchar_t *label : {L"", L"Campaign", L"\u263a"})
    faces.states.push_back([label] {
      return new GUI::ModeButtonAppearance(String(label), 2, math::Vector2(120, 30));
    });
  savedtest::checkEnumeratedFields(faces);
}
