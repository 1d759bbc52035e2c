// The animated container: playing forwards and backwards, showing itself for
// a while and ignoring events meanwhile, and its saved state.

#include "support/GuiTestSupport.h"
#include "support/TestSkeletons.h"

#include "file/BufferBinary.h"
#include "gui/AnimatedContainer.h"

using namespace guitest;
using framework::InputEvent;

namespace {

class AnimatedContainerTest : public GuiTest {
protected:
  // "fade" lasts four seconds, with colorA going from 1 to 0. The probe is 20 x 20 and centred on
  // the container's origin, and the container sits at (100, 100), so press() lands on the probe.
  AnimatedContainerTest() {
    // Four seconds long.
    skeletons.add(L"fade", dictionaryOf(L"( root: ( name: n: animation: ( channels: ( colorA: "
                                        L"( frames: [ ( time: 0 value: 1 ) ( time: 4 value: 0 ) "
                                        L"] ) ) ) ) )"));
    page = shownPage();
    container = new GUI::AnimatedContainer;
    probe = new Probe("probe", rect(-10, -10, 20, 20), true);
    container->addChild(probe);
    container->setPosition(math::Vector2(100, 100));
    page->addChild(container);
  }
  // Returns whether the page consumed the press; the probe logs "probe.down " when it gets it.
  bool press() { return page->handleEvent(pointer(InputEvent::BUTTON_DOWN, 100, 100)); }

  TestSkeletons skeletons{database};
  GUI::Page *page;
  GUI::AnimatedContainer *container;
  Probe *probe;
};

// At speed -2 playback starts at the end, time 4, and shows for 4 / 2 = 2 seconds. After 1.5 s the
// time is 4 - 2 x 1.5 = 1, and presses are refused without reaching the probe. The last 0.5 s
// brings the time to 0 and hides the container.
TEST_F(AnimatedContainerTest, PlayAndHideBackwardsRunsFromTheEndAndHidesIgnoringEvents) {
  container->playAndHide(SYM(L"fade"), -2.0f);
  EXPECT_EQ(container->time(), 4.0f);
  EXPECT_TRUE(container->visible());
  EXPECT_TRUE(container->timedShow());
  EXPECT_EQ(container->remaining(), 2.0f);

  container->update(1.5f);
  EXPECT_EQ(container->time(), 1.0f);
  EXPECT_TRUE(container->visible());
  g_log.clear();
  EXPECT_FALSE(press());
  EXPECT_EQ(g_log, "");

  container->update(0.5f);
  EXPECT_EQ(container->time(), 0.0f);
  EXPECT_FALSE(container->visible());
  EXPECT_FALSE(container->timedShow());

  // Played without a limit it shows, stays and passes events on.
  container->play(SYM(L"fade"), 1.0f);
  EXPECT_EQ(container->time(), 0.0f);
  // Ten seconds is well past the four-second end, yet the container stays visible because play
  // sets no show limit.
  container->update(10.0f);
  EXPECT_TRUE(container->visible());
  g_log.clear();
  EXPECT_TRUE(press());
  EXPECT_EQ(g_log, "probe.down ");
}

// Covers setAnimation, rewindToEnd and showFor, including the empty animation whose end is at time
// 0.
TEST_F(AnimatedContainerTest, PlaybackHelpers) {
  container->setAnimation(SYM(L"fade"));
  EXPECT_TRUE(container->hasAnimation());
  container->rewindToEnd();
  EXPECT_EQ(container->time(), 4.0f);
  // The same name keeps the time; another starts again at speed 1.
  container->setAnimation(SYM(L"fade"));
  EXPECT_EQ(container->time(), 4.0f);
  container->play(SYM(L"fade"), 3.0f);
  container->setAnimation(SYM(L"other"));
  EXPECT_EQ(container->time(), 0.0f);
  EXPECT_EQ(container->speed(), 1.0f);

  // A zero show time hides at once.
  container->showFor(0.0f);
  EXPECT_FALSE(container->visible());
  // Without an animation the end is at 0, and hiding after it is at once.
  container->setAnimation(Symbol::emptySymbol());
  container->rewindToEnd();
  EXPECT_EQ(container->time(), 0.0f);
  container->play(Symbol::emptySymbol(), 1.0f);
  container->playAndHide(Symbol::emptySymbol(), 1.0f);
  EXPECT_FALSE(container->visible());
}

// playAndHide at speed 2 shows for 2 s; after 0.5 s the time is 2 x 0.5 = 1 and 1.5 s remain. The
// copy must read back all of these and the position.
TEST_F(AnimatedContainerTest, ItsStateIsSavedAfterTheWidgetsAndReadBack) {
  container->playAndHide(SYM(L"fade"), 2.0f);
  container->update(0.5f);
  file::BufferBinary saved;
  container->serialize(saved);

  GUI::AnimatedContainer copy;
  copy.addChild(new Probe("other"));
  saved.seek(0);
  copy.deserialize(saved);
  // Zero bytes left shows that deserialize reads exactly what serialize wrote, the widget part
  // included.
  EXPECT_EQ(saved.bytesRemaining(), 0u);
  EXPECT_EQ(copy.animation(), SYM(L"fade"));
  EXPECT_EQ(copy.time(), 1.0f);
  EXPECT_EQ(copy.speed(), 2.0f);
  EXPECT_TRUE(copy.timedShow());
  EXPECT_EQ(copy.remaining(), 1.5f);
  EXPECT_EQ(xy(copy.position()), xy(math::Vector2(100, 100)));
}

} // namespace
