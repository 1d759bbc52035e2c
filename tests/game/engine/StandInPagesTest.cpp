// The stand-in for the level-complete pages: the totals it shows and the
// level a tap plays.

#include "EngineTestSupport.h"

#include "gui/PageLevelTotals.h"
#include "input/InputEvent.h"

#include <gtest/gtest.h>

using enginetest::EngineTest;

namespace {

// Adds two helpers to the engine fixture: one that registers a page with the page factory and
// brings it to its first frame, and one that makes a bare button-down event.
class StandInPages : public EngineTest {
protected:
  // The page is handed to the factory, entered, then given one 0.01-second update, so the test
  // reads a page that is entered and has run a frame.
  template <typename P> P *shown() {
    auto *page = new P;
    GUI::PageFactory::instance()->addPage(page);
    page->enter();
    page->update(0.01f);
    return page;
  }
  static framework::InputEvent tap() {
    framework::InputEvent event;
    event.kind = framework::InputEvent::BUTTON_DOWN;
    return event;
  }
};

// Goes through the UTF-8 bytes; bytes.data() is read as a C string, so this relies on the vector
// ending with a terminator.
std::string utf8(const String &line) {
  container::Vector<char> bytes;
  line.toUtf8(bytes);
  return bytes.data();
}

} // namespace

TEST_F(StandInPages, TheTotalsOfTheCompletedLevelThenTheNextLevelOnATap) {
  // Completing level 0 with a total of 1234 gives four lines on the page: score, the two bonuses
  // and the total.
  complete(0, 1234);
  auto *totals = shown<GUI::PageLevelTotals>();
  ASSERT_EQ(totals->state(), uint32_t(GUI::Page::ACTIVE));
  ASSERT_EQ(totals->lines().size(), 4u);
  EXPECT_EQ(utf8(totals->lines()[0]), "Score: 0");
  EXPECT_EQ(utf8(totals->lines()[1]), "Time Bonus: 0");
  EXPECT_EQ(utf8(totals->lines()[2]), "Ball Bonus: 1000");
  EXPECT_EQ(utf8(totals->lines()[3]), "Total: 1234");

  // Level 1's file is written before the tap, so the tap can start it: the profile's current level
  // becomes 1 and the engine plays a staged level.
  writeLevel(1);
  totals->onPointerDown(tap());
  EXPECT_EQ(profile().currentLevel(), 1u);
  EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
  ASSERT_NE(engine->staged(), nullptr);
}
