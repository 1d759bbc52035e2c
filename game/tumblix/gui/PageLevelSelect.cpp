/*
 * Builds the background level select page: a score backdrop, a GlobalScores panel, logos, Menu and
 * Play buttons, and a LevelList that shares the panel. afterEnter reloads the panel for the
 * profile's current level; Menu goes home, and Play leaves the opening to the list.
 */
#include "tumblix/gui/PageLevelSelect.h"

#include "billboard/Billboard2D.h"
#include "gui/Image.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {

// The panel's level mode seen from further away.
constexpr uint32_t LEVEL_FAR = 4;

} // namespace

PageLevelSelect::PageLevelSelect() {
  const PageNames &n = pageNames();
  setName(n.pages.levelSelect);
  setLayerName(n.layers.background);

  const math::Vector2 size = video::Window::screenSize();
  const math::Vector2 centre = video::Window::screenCenter();
  const math::Color plum = plumColor();
  const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);

  m_background = addScoresBackdrop(this);

  // The level list picks a level in the same mode.
  m_scores = new GlobalScores(GlobalScores::modeBit(LEVEL_FAR));
  addChild(m_scores);

  static const Symbol logoLevels = Symbol::intern(L"textLogoLevels");
  addImage(this, 105.0f, size.y - 35.0f, logoLevels);
  Image *logo = addImage(this, 67.0f, size.y - 17.0f, n.pictures.textLogoSmall);
  // Shrinks the small logo's picture to 65% of its size.
  logo->billboard()->size *= 0.65f;

  m_menu = addGameButton(this, 50.0f, 30.0f, n.pictures.splatSmall, n.fonts.fontMedium,
                         String(L"Menu"), plum, white);
  // The same scale is held in ENTER and in ACTIVE, so the button does not change size when the
  // entry ends; Play below does the same at 0.6.
  holdScale(m_menu, ENTER, 0.75f);
  holdScale(m_menu, ACTIVE, 0.75f);
  m_play = addGameButton(this, centre.x + 15.0f, 30.0f, n.pictures.splatLarge3, n.fonts.font,
                         String(L"Play"), plum, white);
  static const Symbol playName = Symbol::intern(L"play");
  m_play->setName(playName);
  holdScale(m_play, ENTER, 0.6f);
  holdScale(m_play, ACTIVE, 0.6f);

  // The list is handed the same panel, so it can work on the scores shown here.
  m_list = new LevelList(m_scores);
  // Presses the carousel does not act on reach the widgets behind it.
  m_list->setConsumeEvents(false);
  addChild(m_list);

  m_menu->addListener(this);
  m_play->addListener(this);
}

void PageLevelSelect::afterEnter() {
  // Runs on every entry, so the panel follows the profile's current level.
  m_scores->update(LEVEL_FAR, 0, UserProfile::instance().currentLevel());
}

void PageLevelSelect::clicked(Button *button) {
  if (button == m_menu)
    screen::ScreenRegistry::instance().switchScreen(screen::screenNames().home);
  else if (button == m_play)
    m_list->openSelected();
}

} // namespace GUI
