/*
 * Builds the home menu and routes its clicks. The title skeleton covers the screen. Three game
 * buttons, Play, Levels and Options, stand at 0.33, 0.18 and 0.09 of the height, each dressed with
 * a label picture, a hit area and an entry staggered by 0.1 s. Play sets campaign mode, then
 * either resumes the campaign in progress straight into the game screen or opens the campaign
 * start. Levels opens level select and sets single-level mode. Options opens the options screen.
 */
#include "tumblix/gui/PageHome.h"

#include "animation/AnimationDefinition.h"
#include "framework/GameEngine.h"
#include "gui/AppearAnimations.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "math/Rectangle.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr int FIT_COVER = 0;
constexpr int LINEAR = 1;
constexpr int EASE_IN_OUT = 2;

// The button's label picture, its hit area round its centre and its entry:
// it fades in and grows to its scale with a swing, after the delay.
void dressButton(GameButton *button, Symbol label, float scale, const math::Rectangle &hitArea,
                 float delay) {
  button->icon = label;
  button->iconColor = math::Color::white;
  // The hit area is a new rectangle handed to the button, measured from the button's centre. For
  // Play, (-90, -30, 180, 60) spans 180 by 60 around it.
  auto *area = new math::Rectangle;
  area->set(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
  button->setHitArea(area);
  auto *enter = new animation::AnimationDefinition;
  enter->setChannel(animation::AnimationDefinition::COLOR_A,
                    makeChannel(0.0f, delay, 1.0f, 0.5f, LINEAR));
  // The scale swings up to its target after the delay, overshooting by a tenth of it. For Levels
  // that is a target of 0.8 with an overshoot of 0.08.
  enter->setChannel(animation::AnimationDefinition::uniformScaleName(),
                    makeSwingChannel(0.0f, delay, scale, 0.5f, EASE_IN_OUT, 0.1f * scale));
  button->setAnimation(Page::ENTER, enter);
  // Once the entry is over, the active state keeps the button at the scale its entry ended on.
  holdScale(button, Page::ACTIVE, scale);
}

math::Rectangle rectangle(float x, float y, float width, float height) {
  math::Rectangle r;
  r.set(x, y, width, height);
  return r;
}

} // namespace

PageHome::PageHome() {
  const PageNames &n = pageNames();
  setName(n.pages.home);
  setLayerName(n.layers.backgroundMenu);
  stateTransition(ENTER).duration = 1.0f;

  const float h = video::Window::screenSize().y;
  const float cx = video::Window::screenCenter().x;
  const math::Color skyBlue = skyBlueColor();
  const math::Color white = math::Color::white;

  m_title = addSkeletonFitted(this, SYM(L"titleBackground"), true, FIT_COVER);

  m_play = addGameButton(this, cx - 45.0f, 0.33f * h, n.pictures.splatLarge3, n.fonts.fontBig,
                         String(), skyBlue, white);
  static const Symbol playName = Symbol::intern(L"play");
  m_play->setName(playName);
  dressButton(m_play, SYM(L"textPlay"), 1.0f, rectangle(-90.0f, -30.0f, 180.0f, 60.0f), 0.2f);
  m_levels = addGameButton(this, cx - 15.0f, 0.18f * h, n.pictures.splatLarge4, n.fonts.fontBig,
                           String(), skyBlue, white);
  dressButton(m_levels, SYM(L"textLevels"), 0.8f, rectangle(-70.0f, -20.0f, 140.0f, 40.0f), 0.3f);
  m_options = addGameButton(this, cx + 65.0f, 0.09f * h, n.pictures.splatLarge, n.fonts.fontBig,
                            String(), skyBlue, white);
  dressButton(m_options, SYM(L"textOptions"), 0.8f, rectangle(-55.0f, -15.0f, 110.0f, 30.0f), 0.4f);
  for (GameButton *button : {m_play, m_levels, m_options})
    button->addListener(this);
}

void PageHome::restartTitle() { m_title->setAnimationTime(0.0f); }

void PageHome::skipTitleStart() { m_title->setAnimationTime(1.0f); }

void PageHome::clicked(Button *button) {
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  const screen::ScreenNames &s = screen::screenNames();
  Engine *engine = Engine::instance();
  if (button == m_play) {
    // With no engine the mode is left unset, but the screen still switches below.
    if (engine)
      engine->setMode(Engine::CAMPAIGN);
    UserProfile &profile = UserProfile::instance();
    if (profile.campaignInProgress()) {
      screens.switchScreen(s.game);
      // The game screen is chosen first. The profile's start is then prepared with a step that
      // selects the saved campaign level. Only after that does the current engine initialise its
      // level, so the level it sets up is the resumed one.
      profile.prepareStart([&profile] { profile.selectLevel(profile.campaignLevel()); });
      if (framework::GameEngine *current = framework::GameEngine::current())
        current->levelInit();
    } else {
      screens.switchScreen(s.campaignStart);
    }
  } else if (button == m_levels) {
    screens.switchScreen(s.levelSelect);
    if (engine)
      engine->setMode(Engine::SINGLE_LEVEL);
  } else if (button == m_options) {
    screens.switchScreen(s.options);
  }
}

} // namespace GUI
