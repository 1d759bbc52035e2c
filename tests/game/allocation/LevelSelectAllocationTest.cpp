// A frame of the level select page at rest allocates nothing: the carousel
// updates and draws its seventy cards, its caption, trough and handle over
// the data tree's pictures. The global allocation functions are replaced
// for this program. Needs the generated data (texpack, fontmake,
// skeletonc, levelwriter on data/).

#include "framework/CorvaneDatabase.h"
#include "framework/LocationDelegate.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/AllocationCount.h"
#include "support/FakeWindow.h"
#include "support/IdleFrame.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"

#include <gtest/gtest.h>

TEST(LevelSelectFrame, AFrameOfTheCarouselAtRestAllocatesNothing) {
  testing_support::FakeWindow window;
  testing_support::WindowSwap swap(&window);
  testing_support::IdleFrame idle;
  Database::current()->setPath(String(CORVANE_SOURCE_DIR) + L"/data");
  ASSERT_TRUE(idle.start());
  testing::internal::CaptureStderr();
  corvaneDatabase()->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS |
                             CorvaneDatabase::LOAD_FONTS | CorvaneDatabase::LOAD_SKELETONS);
  GameFrontEnd frontEnd;
  FrontEnd::install(&frontEnd);
  UserProfile::instance().unlockLevel(3);
  GUI::createMenuPages();
  screen::registerGameScreens();
  screen::ScreenRegistry::instance().switchScreen(screen::screenNames().levelSelect);
  auto *page = static_cast<GUI::PageLevelSelect *>(GUI::PageFactory::page(SYM(L"levelSelect")));
  ASSERT_EQ(page->state(), uint32_t(GUI::Page::ACTIVE));
  page->list()->select(2);
  for (int frame = 0; frame < 120; ++frame)
    idle.pass();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(page->list()->entryCount(), 70u);

  allocationCount = 0;
  allocationCounting = true;
  for (int frame = 0; frame < 100; ++frame)
    idle.pass();
  allocationCounting = false;
  EXPECT_EQ(allocationCount, 0);

  GUI::trashMenuPages();
  screen::ScreenRegistry::destroyInstance();
  UserProfile::destroy();
  LevelCatalogue::destroy();
  LocationDelegate::destroyInstance();
}
