// The level carousel and the pages around it: the easing of its moves, the
// cards' poses, swipes, the trough, taps on the middle and side cards,
// what the scores panel is told, its saved selection, and the loading page
// with the chosen level's preview.

#include "FrontEndWorld.h"

#include "billboard/Billboard2D.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "gamesupport/TestPages.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "input/InputEvent.h"
#include "math/CatmullRomSpline2D.h"
#include "support/FakeWindow.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageLevelLoading.h"
#include "tumblix/gui/PageLevelLocked.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

#include <cmath>

using enginetest::EngineTest;
using GUI::LevelList;

namespace {

framework::InputEvent pointer(uint32_t kind, float x, float y, uint32_t clicks = 1) {
  framework::InputEvent event;
  event.kind = kind;
  event.position = math::Vector2i(int(x), int(y));
  event.clicks = clicks;
  return event;
}

class LevelSelectPages : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing::internal::CaptureStderr();
    engine->activate();
    GUI::createMenuPages();
    screen::registerGameScreens();
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().levelSelect);
    log = testing::internal::GetCapturedStderr();
    select = dynamic_cast<GUI::PageLevelSelect *>(GUI::PageFactory::page(SYM(L"levelSelect")));
    ASSERT_NE(select, nullptr);
    list = select->list();
    panel = select->scores();
  }
  void TearDown() override {
    GUI::trashMenuPages();
    engine->deactivate();
    EngineTest::TearDown();
  }
  GUI::Page *page(const wchar_t *name) { return GUI::PageFactory::page(Symbol::intern(name)); }
  // Every card at rest.
  void settle() {
    for (int i = 0; i < 12; ++i)
      list->update(0.1f);
  }
  // Where a card's centre shows in the window.
  math::Vector2 cardPixel(uint32_t i) {
    return list->camera().projectToPixel(list->entry(i).current.position);
  }
  void press(math::Vector2 p) { list->onPointerDown(pointer(1, p.x, p.y)); }
  void moveTo(math::Vector2 p) { list->onPointerMove(pointer(0, p.x, p.y)); }
  void release(math::Vector2 p) { list->onPointerUp(pointer(2, p.x, p.y)); }

  // The pages and the carousel's camera fit a 320 x 480 window.
  testing_support::FakeWindow window;
  testing_support::WindowSwap windowSwap{&window};
  GUI::PageLevelSelect *select = nullptr;
  LevelList *list = nullptr;
  GUI::GlobalScores *panel = nullptr;
  std::string log;
};

void expectPoint(math::Vector2 p, math::Vector2 q) {
  EXPECT_NEAR(p.x, q.x, 1e-5f);
  EXPECT_NEAR(p.y, q.y, 1e-5f);
}

void expectPose(const LevelList::Pose &p, float x, float z, float angle) {
  EXPECT_NEAR(p.position.x, x, 1e-5f);
  EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.position.z, z, 1e-5f);
  EXPECT_NEAR(p.angle, angle, 1e-5f);
}

} // namespace

TEST_F(LevelSelectPages, TheEasingCurveHalvesTheRestEachTenthAndThePosesFanOut) {
  const math::CatmullRomSpline2D &curve = LevelList::easingCurve();
  ASSERT_EQ(curve.controlPointCount(), 12u);
  expectPoint(curve.controlPoint(0), math::Vector2(0.0f, -1.0f));
  expectPoint(curve.controlPoint(1), math::Vector2(0.0f, 0.0f));
  expectPoint(curve.controlPoint(2), math::Vector2(0.1f, 0.5f));
  expectPoint(curve.controlPoint(3), math::Vector2(0.2f, 0.75f));
  EXPECT_NEAR(curve.controlPoint(10).y, 1.0f - std::pow(0.5f, 9.0f), 1e-6f);
  expectPoint(curve.controlPoint(11), math::Vector2(2.0f, 1.0f));
  // From rest to nearly there, rising all the way; outside 0..1 clamped.
  EXPECT_NEAR(LevelList::ease(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(LevelList::ease(1.0f), curve.controlPoint(10).y, 1e-5f);
  EXPECT_NEAR(LevelList::ease(1.0f / 9.0f), 0.5f, 1e-5f);
  EXPECT_EQ(LevelList::ease(-3.0f), LevelList::ease(0.0f));
  EXPECT_EQ(LevelList::ease(4.0f), LevelList::ease(1.0f));
  for (int i = 1; i <= 20; ++i)
    EXPECT_GT(LevelList::ease(0.05f * float(i)), LevelList::ease(0.05f * float(i - 1)));

  expectPose(LevelList::pose(0), 0.0f, 0.0f, 0.0f);
  expectPose(LevelList::pose(1), 0.85f, -1.5f, 60.0f);
  expectPose(LevelList::pose(3), 1.85f, -1.5f, 60.0f);
  expectPose(LevelList::pose(-1), -0.85f, -1.5f, -60.0f);
  expectPose(LevelList::pose(-2), -1.35f, -1.5f, -60.0f);

  // A move of one second eases from where the card is to its pose.
  LevelList::Entry entry;
  entry.place(0, LevelList::pose(0));
  entry.moveTo(1, LevelList::pose(1), 1.0f);
  entry.advance(0.25f);
  EXPECT_FLOAT_EQ(entry.progress(), 0.25f);
  const float e = LevelList::ease(0.25f);
  EXPECT_NEAR(entry.current.position.x, 0.85f * e, 1e-5f);
  EXPECT_NEAR(entry.current.angle, 60.0f * e, 1e-4f);
  entry.advance(2.0f);
  EXPECT_EQ(entry.progress(), 1.0f);
  EXPECT_NEAR(entry.current.angle, 60.0f * LevelList::ease(1.0f), 1e-4f);
  // Its clock runs on until the next move: 2^24 s on, a frame still moves it.
  entry.advance(16777216.0f);
  const double idle = entry.time;
  entry.advance(1.0f / 30.0f);
  EXPECT_GT(entry.time, idle);
  EXPECT_EQ(entry.progress(), 1.0f);

  // Every rebuild flies the cards in: the middle one from the left, turned
  // away, the others from twice as far and turned half as much again.
  list->rebuild(4);
  ASSERT_EQ(list->entryCount(), 70u);
  expectPose(list->entry(4).current, -0.5f, -1.0f, -45.0f);
  expectPose(list->entry(5).current, 1.7f, -3.0f, 90.0f);
  expectPose(list->entry(4).to, 0.0f, 0.0f, 0.0f);
  settle();
  EXPECT_NEAR(list->entry(5).current.position.x, 0.85f, 0.01f);
  list->rebuild(4);
  expectPose(list->entry(4).current, -0.5f, -1.0f, -45.0f);
}

TEST_F(LevelSelectPages, ASwipeStepsOncePerFortyPixelsAndStopsAtTheEnds) {
  ASSERT_EQ(list->entryCount(), 70u) << log;
  list->rebuild(0);
  EXPECT_FALSE(list->selectPrevious());
  EXPECT_EQ(list->selected(), 0u);
  EXPECT_FALSE(list->moved());
  list->rebuild(69);
  EXPECT_FALSE(list->selectNext());
  EXPECT_EQ(list->selected(), 69u);
  EXPECT_FALSE(list->moved());
  EXPECT_TRUE(list->selectPrevious());
  EXPECT_TRUE(list->moved());

  list->rebuild(0);
  const math::Vector2 centre = video::Window::screenCenter();
  press(centre);
  EXPECT_TRUE(list->dragging());
  EXPECT_FALSE(list->moved());
  for (float dx = 0.0f; dx <= 100.0f; dx += 10.0f)
    moveTo(math::Vector2(centre.x - dx, centre.y));
  EXPECT_EQ(list->selected(), 2u);
  EXPECT_TRUE(list->moved());
  // Back to the right: 40 pixels past the last step point, 100 pixels left.
  moveTo(math::Vector2(centre.x - 61.0f, centre.y));
  EXPECT_EQ(list->selected(), 2u);
  moveTo(math::Vector2(centre.x - 55.0f, centre.y));
  EXPECT_EQ(list->selected(), 1u);
  release(math::Vector2(centre.x - 55.0f, centre.y));
  EXPECT_FALSE(list->dragging());
  EXPECT_EQ(panel->level(), 1u);
}

TEST_F(LevelSelectPages, TheTroughsEndsSelectTheFirstAndLastLevels) {
  const float width = video::Window::screenSize().x;
  list->rebuild(10);
  press(math::Vector2(20.0f, 140.0f));
  EXPECT_TRUE(list->troughDragging());
  EXPECT_EQ(list->selected(), 0u);
  expectPoint(list->handlePosition(), math::Vector2(50.0f, 140.0f));
  moveTo(math::Vector2(width - 50.0f, 150.0f));
  EXPECT_EQ(list->selected(), 69u);
  expectPoint(list->handlePosition(), math::Vector2(width - 50.0f, 140.0f));
  // Halfway along: 34.5 levels, rounded down.
  moveTo(math::Vector2(0.5f * width, 130.0f));
  EXPECT_EQ(list->selected(), 34u);
  release(math::Vector2(0.5f * width, 130.0f));
  EXPECT_FALSE(list->troughDragging());
  EXPECT_EQ(panel->level(), 34u);
  EXPECT_EQ(panel->mode(), 4u);
  // Outside the card band and the trough the press goes to the buttons.
  EXPECT_FALSE(list->onPointerDown(pointer(1, 50.0f, 30.0f)));
}

TEST_F(LevelSelectPages, OnlyATapOnTheMiddleCardOpensItAndALockedOneShowsTheMessage) {
  GUI::Page *locked = page(L"levelLocked");
  GUI::Page *loading = page(L"levelLoading");
  profile().unlockLevel(5);
  list->rebuild(2);
  settle();
  // The side card to the right of the middle one.
  uint32_t hit = 99;
  ASSERT_TRUE(list->hitTest(cardPixel(3), hit));
  EXPECT_EQ(hit, 3u);
  press(cardPixel(3));
  release(cardPixel(3));
  EXPECT_EQ(locked->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(list->selected(), 2u);

  // A double click's second release is no tap.
  const math::Vector2 middle = cardPixel(2);
  ASSERT_TRUE(list->hitTest(middle, hit));
  EXPECT_EQ(hit, 2u);
  press(middle);
  list->onPointerUp(pointer(2, middle.x, middle.y, 2));
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::INACTIVE));

  // The middle card of an unlocked level opens it.
  press(middle);
  release(middle);
  EXPECT_EQ(profile().currentLevel(), 2u);
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::ENTER));
  loading->exit();

  // A locked one shows the message and keeps the current level.
  list->rebuild(6);
  settle();
  press(cardPixel(6));
  release(cardPixel(6));
  EXPECT_EQ(locked->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_EQ(profile().currentLevel(), 2u);
  EXPECT_EQ(profile().levelsUnlocked(), 6u);
}

TEST_F(LevelSelectPages, ThePanelIsToldOncePerSettledCard) {
  ASSERT_EQ(select->state(), uint32_t(GUI::Page::ACTIVE));
  EXPECT_EQ(panel->mode(), 4u);
  EXPECT_EQ(panel->level(), 0u);
  settle();
  EXPECT_EQ(panel->level(), 0u);
  list->selectNext();
  list->update(0.5f);
  EXPECT_EQ(panel->level(), 0u);
  list->update(0.45f);
  EXPECT_EQ(panel->level(), 1u);
  // Told once: the card settling further tells it nothing more.
  panel->update(0, 7, 1);
  settle();
  EXPECT_EQ(panel->mode(), 0u);
  EXPECT_EQ(panel->savedIndex(), 7u);
  // Entering again asks for the current level.
  profile().selectLevel(3);
  select->exit();
  select->enter();
  EXPECT_EQ(list->selected(), 3u);
  EXPECT_EQ(panel->mode(), 4u);
  EXPECT_EQ(panel->level(), 3u);
}

// A byte beyond the levels is no level the list holds: the record is
// refused, naming it, and the list stays on a level it holds.
TEST_F(LevelSelectPages, TheSavedSelectionIsOneByteAndAByteBeyondTheLevelsIsRefused) {
  list->rebuild(5);
  file::BufferBinary saved;
  list->serialize(saved);
  ASSERT_GT(saved.size(), 0u);
  EXPECT_EQ(saved.data()[saved.size() - 1], 5);

  struct Case {
    uint8_t stored;
    uint32_t selected;
    bool refused;
  } cases[] = {{7, 7, false}, {69, 69, false}, {70, 0, true}, {200, 0, true}, {255, 0, true}};
  for (const Case &c : cases) {
    file::BufferBinary bytes;
    bytes.receiveBytes(saved.data(), saved.size() - 1);
    file::write(c.stored, bytes);
    bytes.seek(0);
    file::clearSavedRefusal();
    list->deserialize(bytes);
    EXPECT_EQ(list->selected(), c.selected) << int(c.stored);
    EXPECT_EQ(list->entryCount(), 70u);
    EXPECT_EQ(bytes.overrun(), c.refused) << int(c.stored);
    if (c.refused) {
      EXPECT_EQ(gametest::utf8(file::savedRefusal()),
                "a level list's level is " + std::to_string(c.stored) + ", past its last, 69");
    }
  }
}

TEST_F(LevelSelectPages, TheLoadingPageShowsThePreviewAndStartsTheLevelOnce) {
  TextureManager *textures = TextureManager::of(*Database::current());
  ASSERT_NE(textures, nullptr);
  auto *previews = new TextureSimple(Database::current());
  previews->setName(SYM(L"levelPreviews1"));
  previews->listedSize = 512;
  textures->addTexture(previews);
  profile().selectLevel(45);
  writeLevel(45);

  auto *loading = dynamic_cast<GUI::PageLevelLoading *>(page(L"levelLoading"));
  ASSERT_NE(loading, nullptr);
  loading->enter();
  Billboard2D *picture = loading->preview()->billboard();
  EXPECT_EQ(picture->texture(), previews);
  math::Vector2 corners[4];
  picture->getTexCoords(corners);
  EXPECT_FLOAT_EQ(corners[0].x, 320.0f / 512.0f);
  EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
  EXPECT_FLOAT_EQ(corners[2].x, 384.0f / 512.0f);
  EXPECT_FLOAT_EQ(corners[2].y, 96.0f / 512.0f);
  // Fitted by the smaller ratio: five times on a 320 x 480 window.
  expectPoint(picture->size, math::Vector2(320.0f, 480.0f));
  EXPECT_FALSE(loading->label()->visible());

  const uint32_t starts = engine->levelStarts();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i)
    loading->update(5.0f);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(loading->label()->visible());
  EXPECT_EQ(engine->levelStarts(), starts + 1);
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(profile().currentLevel(), 45u);
}

TEST_F(LevelSelectPages, PlayOpensTheLastUnlockedLevelAndNotTheFirstLockedOneAndMenuGoesHome) {
  GUI::Page *locked = page(L"levelLocked");
  GUI::Page *loading = page(L"levelLoading");
  profile().unlockLevel(3);
  EXPECT_EQ(select->playButton()->name(), SYM(L"play"));
  list->rebuild(4);
  testing::internal::CaptureStderr();
  select->playButton()->click();
  EXPECT_EQ(locked->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::INACTIVE));
  EXPECT_EQ(profile().currentLevel(), 0u);
  auto *message = dynamic_cast<GUI::PageLevelLocked *>(locked);
  ASSERT_NE(message, nullptr);
  message->okButton()->click();
  EXPECT_EQ(locked->state(), uint32_t(GUI::Page::EXIT));

  list->rebuild(3);
  select->playButton()->click();
  EXPECT_EQ(loading->state(), uint32_t(GUI::Page::ENTER));
  EXPECT_EQ(profile().currentLevel(), 3u);

  select->menuButton()->click();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"home"));
  EXPECT_EQ(select->state(), uint32_t(GUI::Page::INACTIVE));
}
