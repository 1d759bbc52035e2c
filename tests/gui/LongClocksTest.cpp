// Clocks that run as long as a page shows, and a time a script gives a
// container to show for: far along, every update still moves them by its
// step, where a float clock stops (from 2^20 s at 1/30 s a frame).

#include "support/GuiTestSupport.h"

#include "gui/AnimatedContainer.h"
#include "gui/GeneralButton.h"
#include "gui/SkeletonWidget.h"

#include <functional>

using namespace guitest;
using GUI::Page;

namespace {

const float kFar[] = {1048576.0f, 2147483648.0f, 4294967296.0f};
const float kStep = 1.0f / 30;

class LongClocksTest : public GuiTest {};

TEST_F(LongClocksTest, FarAlongEveryUpdateMovesAClockByItsStep) {
  // Each brings its clock far along on a shown page; the clock and the way
  // it runs.
  struct Case {
    const char *name;
    std::function<std::function<double()>(Page *page, float far)> make;
    double direction;
  };
  const Case cases[] = {
      {"the page's state time",
       [](Page *page, float far) {
         page->update(far);
         return [page] { return page->stateTime(); };
       },
       1},
      {"an animated container's time",
       [](Page *page, float far) {
         auto *container = new GUI::AnimatedContainer;
         page->addChild(container);
         page->update(far);
         return [container] { return container->time(); };
       },
       1},
      {"an animated container shown for a while",
       [](Page *page, float far) {
         auto *container = new GUI::AnimatedContainer;
         page->addChild(container);
         container->showFor(far);
         return [container] { return container->remaining(); };
       },
       -1},
      {"a button's skeleton clock",
       [](Page *page, float far) {
         auto *button = new GUI::GeneralButton;
         page->addChild(button);
         page->update(far);
         return [button] { return button->skeletonTime(); };
       },
       1},
      {"a skeleton widget's clock",
       [](Page *page, float far) {
         auto *widget = new GUI::SkeletonWidget;
         widget->setAnimate(true);
         page->addChild(widget);
         page->update(far);
         return [widget] { return widget->animationTime(); };
       },
       1},
  };
  for (const Case &c : cases) {
    for (float far : kFar) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << far);
      Page *page = shownPage();
      std::function<double()> clock = c.make(page, far);
      const double start = clock();
      EXPECT_EQ(start, far);
      double expected = start;
      for (int i = 0; i < 3; ++i) {
        page->update(kStep);
        expected += c.direction * double(kStep);
        EXPECT_EQ(clock(), expected);
      }
      GUI::PageFactory::destroyInstance();
    }
  }
}

TEST_F(LongClocksTest, FarAlongAPageEndsItsStateAndFiresItsWidgetsScripts) {
  for (float far : kFar) {
    SCOPED_TRACE(far);
    // A state as long as the page has been in it ends at the next step.
    Page *timed = shownPage();
    timed->stateTransition(Page::ACTIVE).duration = far;
    timed->stateTransition(Page::EXIT).duration = 10;
    timed->update(far);
    EXPECT_EQ(timed->state(), uint32_t(Page::ACTIVE));
    timed->update(kStep);
    EXPECT_EQ(timed->state(), uint32_t(Page::EXIT));
    GUI::PageFactory::destroyInstance();

    // A looping track of one second fires its frame once a second.
    Page *page = shownPage();
    auto *widget = new GUI::Widget;
    widget->load(dictionaryOf(L"( scriptChannel: ( active: ( loop: true: frames: ["
                              L"( type: scriptFrame: time: 0.5 code: { \"fired\" note } ) "
                              L"( type: finalScriptFrame: time: 1 code: { } ) ] ) ) )"));
    page->addChild(widget);
    page->update(far);
    g_log.clear();
    for (int i = 0; i < 30; ++i)
      page->update(kStep);
    EXPECT_EQ(g_log, "fired ");
    GUI::PageFactory::destroyInstance();
  }
}

} // namespace
