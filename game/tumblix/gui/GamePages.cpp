/*
 * Builds the game's pages, hands each to the page factory and records its name in one of two
 * static lists, menu or in-game, in creation order. Trashing walks a list from its last name back
 * to its first. It looks each name up in the factory and trashes the page found, and the list is
 * empty afterwards. Recreating trashes a list and then builds it anew.
 */
#include "tumblix/gui/GamePages.h"

#include "gui/PageFactory.h"
#include "tumblix/gui/PageBallIntro.h"
#include "tumblix/gui/PageBonusCharge.h"
#include "tumblix/gui/PageCalibration.h"
#include "tumblix/gui/PageCampaignComplete.h"
#include "tumblix/gui/PageCampaignReset.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageEarnBall.h"
#include "tumblix/gui/PageGame.h"
#include "tumblix/gui/PageGlobalScoresRequest.h"
#include "tumblix/gui/PageHelp.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageHomeBackground.h"
#include "tumblix/gui/PageHomeIntro.h"
#include "tumblix/gui/PageLevelCompleteOverlay.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PageLevelLoading.h"
#include "tumblix/gui/PageLevelLocked.h"
#include "tumblix/gui/PageLevelNotStarted.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PageLoadedSnapshot.h"
#include "tumblix/gui/PageOptionsHome.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PageSavedScores.h"
#include "tumblix/gui/PageShakeIt.h"
#include "tumblix/gui/PageTutorial.h"

namespace GUI {

namespace {

// The lists keep the pages' names: the factory owns the pages and may have
// deleted one already (closing every page at the end of the run).
container::Vector<Symbol> &menuPages() {
  // This is a function-local static, built on its first call, so a list exists before any page is
  // added, whatever the order of static construction.
  static container::Vector<Symbol> pages;
  return pages;
}

container::Vector<Symbol> &gamePages() {
  static container::Vector<Symbol> pages;
  return pages;
}

// The factory takes the page, and the list keeps only its name, read once the factory has it.
void addPage(Page *page, container::Vector<Symbol> &list) {
  PageFactory::instance()->addPage(page);
  list.push(page->name());
}

void trashPages(container::Vector<Symbol> &list) {
  PageFactory *factory = PageFactory::instance();
  // Pages are trashed last first, the reverse of their creation.
  while (!list.isEmpty()) {
    Symbol name = list.last();
    list.pop();
    // A name the factory no longer finds is dropped without a trash.
    if (Page *page = factory->lookup(name))
      factory->trashPage(page);
  }
}

} // namespace

// The pages join their lists at their places as their kinds are built.
void createMenuPages() {
  // The list is not cleared here: a second call without a trash in between would push every name
  // twice.
  addPage(new PageHomeIntro, menuPages());
  addPage(new PageLoadedSnapshot, menuPages());
  addPage(new PageHomeBackground, menuPages());
  addPage(new PageHome, menuPages());
  addPage(new PageCampaignStart, menuPages());
  addPage(new PageGame, menuPages());
  addPage(new PageOptionsHome, menuPages());
  addPage(new PageCalibration, menuPages());
  addPage(new PageHelp, menuPages());
  addPage(new PageGlobalScoresRequest, menuPages());
  addPage(new PageResetCampaign, menuPages());
  addPage(new PageCampaignReset, menuPages());
  addPage(new PageLevelLocked, menuPages());
  addPage(new PageLevelNotStarted, menuPages());
  addPage(new PageSavedScores, menuPages());
  addPage(new PageLevelSelect, menuPages());
  addPage(new PageLevelLoading, menuPages());
  addPage(new PageCampaignComplete, menuPages());
  addPage(new PageOptionsTester, menuPages());
}

// The front end tests a page name against both lists to tell the game's pages from any others.
void createGamePages() {
  addPage(new PageTutorial, gamePages());
  addPage(new PageBallIntro, gamePages());
  addPage(new PageShakeIt, gamePages());
  addPage(new PageBonusCharge, gamePages());
  addPage(new PageLevelCompleteOverlay, gamePages());
  addPage(new PageLevelCompleteStage1, gamePages());
  addPage(new PageCampaignScores, gamePages());
  addPage(new PageLevelFailed, gamePages());
  addPage(new PagePause, gamePages());
  addPage(new PageEarnBall, gamePages());
}

const container::Vector<Symbol> &menuPageList() { return menuPages(); }

const container::Vector<Symbol> &gamePageList() { return gamePages(); }

void trashMenuPages() { trashPages(menuPages()); }

void trashGamePages() { trashPages(gamePages()); }

// Trashing comes first so the old names leave the list before the new ones are pushed. The other
// order would trash the new pages along with the old.
void recreateMenuPages() {
  trashMenuPages();
  createMenuPages();
}

void recreateGamePages() {
  trashGamePages();
  createGamePages();
}

} // namespace GUI
