/*
 * Builds the end-of-level scores page: a GlobalScores panel allowing two modes, two radio buttons
 * switching it between the campaign total and the current level's score, and Menu, Replay and Next
 * buttons heard by the page. deserialize checks that the restored radio buttons agree with the
 * panel's mode. Next goes through the loading page, or ends the campaign after its last level.
 */
#include "tumblix/gui/PageCampaignScores.h"

#include "file/SavedFloat.h"
#include "framework/GameEngine.h"
#include "gui/PageFactory.h"
#include "gui/RadioButton.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/ScorePageParts.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

#include <algorithm>

namespace GUI {

namespace {

// The panel's mode numbers: the panel is built allowing only these two, and both the radio buttons
// and update use them.
constexpr uint32_t CAMPAIGN_TOTAL = 1, LEVEL_SCORE = 3;

// A radio button whose three faces show the label, each added to it.
RadioButton *addModeButton(Widget *parent, float x, float y, Symbol name, const String &label,
                           ModeButtonAppearance *faces[3]) {
  const math::Vector2 size(150.0f, 28.0f);
  auto *radio = new RadioButton;
  radio->setPosition(math::Vector2(x, y));
  radio->setName(name);
  // The three faces share the label and size and differ only in state, 0 up, 1 highlight and 2
  // down, so only the down face shows as selected.
  for (uint32_t state = 0; state < 3; ++state)
    faces[state] = new ModeButtonAppearance(label, state, size);
  radio->setUp(faces[0]);
  radio->setHighlight(faces[1]);
  radio->setDown(faces[2]);
  parent->addChild(radio);
  return radio;
}

// The level the campaign is at: the one just played.
uint32_t currentLevel() { return UserProfile::instance().currentLevel(); }

// True when the profile's current level is the catalogue's last, for example index 9 with 10
// levels.
bool atLastLevel() { return currentLevel() + 1 == LevelCatalogue::instance().levelCount(); }

String campaignLabel() { return String(L"Total Score"); }

} // namespace

PageCampaignScores::PageCampaignScores() {
  const PageNames &n = pageNames();
  setName(n.pages.campaignScores);
  setLayerName(n.layers.background);

  const math::Vector2 size = video::Window::screenSize();
  const float cx = video::Window::screenCenter().x;
  const math::Color plum = plumColor();

  addScoresBackdrop(this);
  m_scores =
      new GlobalScores(GlobalScores::modeBit(CAMPAIGN_TOTAL) | GlobalScores::modeBit(LEVEL_SCORE));
  addChild(m_scores);

  static const Symbol campaignName = Symbol::intern(L"modeCampaign"),
                      levelsName = Symbol::intern(L"modeLevels");
  m_campaignMode = addModeButton(this, cx - 75.0f, size.y - 20.0f, campaignName, campaignLabel(),
                                 m_campaignFaces);
  m_campaignMode->addListener(this);
  // This placeholder label is replaced by nameLevelButton on each entry and after each restore.
  m_levelMode = addModeButton(this, cx + 75.0f, size.y - 20.0f, levelsName,
                              String(L"Level XX High Score"), m_levelFaces);
  m_levelMode->addListener(this);

  m_menu = addGameButton(this, 50.0f, 30.0f, n.pictures.splatSmall, n.fonts.fontMedium,
                         String(L"Menu"), plum, math::Color::white);
  holdScaleThroughout(m_menu, 0.75f);
  m_replay = addGameButton(this, 140.0f, 30.0f, n.pictures.splatLarge2, n.fonts.fontMedium,
                           String(L"Replay"), plum, math::Color::white);
  holdScaleThroughout(m_replay, 0.6f);
  // Next sits 15 px right of the centre, but never left of 255 px: on a 400 px window whose centre
  // is 200, it goes to 255.
  m_next = addGameButton(this, std::max(cx + 15.0f, 255.0f), 30.0f, n.pictures.splatLarge3,
                         n.fonts.font, String(L"Next"), plum, math::Color::white);
  static const Symbol nextName = Symbol::intern(L"next");
  m_next->setName(nextName);
  holdScaleThroughout(m_next, 0.6f);
  for (GameButton *button : {m_menu, m_replay, m_next})
    button->addListener(this);
}

// The level is shown counted from one, on all three faces so that every state reads alike.
void PageCampaignScores::nameLevelButton() {
  const String label = String::format(L"Level %u High Score", currentLevel() + 1);
  for (ModeButtonAppearance *face : m_levelFaces)
    face->setLabel(label);
}

// Each entry starts on the campaign total: the campaign button is activated and the panel is
// updated for mode 1 at the current level.
void PageCampaignScores::afterEnter() {
  nameLevelButton();
  m_campaignMode->activate();
  m_scores->update(CAMPAIGN_TOTAL, 0, currentLevel());
}

// After a restore, the level faces are renamed for the profile's current level and the campaign
// faces get their fixed label again, whatever labels were read back.
void PageCampaignScores::afterRestore() {
  nameLevelButton();
  for (ModeButtonAppearance *face : m_campaignFaces)
    face->setLabel(campaignLabel());
}

void PageCampaignScores::deserialize(file::ByteProducer &in) {
  Page::deserialize(in);
  // Only a page that shows is saved; one made and never shown holds neither.
  if (in.overrun() || (state() != ENTER && state() != ACTIVE))
    return;
  const struct {
    RadioButton *radio;
    uint32_t mode;
  } buttons[] = {{m_campaignMode, CAMPAIGN_TOTAL}, {m_levelMode, LEVEL_SCORE}};
  const uint32_t shown = m_scores->mode();
  for (const auto &[radio, mode] : buttons) {
    const bool chosen = shown == mode;
    const String where = String::format(L", where the scores panel shows mode %u", shown);
    // The chosen mode's button must be activated and the other must not be; the first mismatch is
    // reported to the reader and ends the check.
    if (radio->activated() != chosen) {
      file::refuseSaved(in, radio->savedField(L"radio button", L"activated flag") +
                                String::format(L" is %u", radio->activated() ? 1u : 0u) + where);
      return;
    }
    // Likewise, only the chosen button may be DOWN: with the panel in mode 3, a campaign button
    // that is down is refused.
    if ((radio->state() == RadioButton::DOWN) != chosen) {
      file::refuseSaved(
          in, radio->savedField(L"radio button", L"state") +
                  String::format(L" is %d", radio->state()) + where +
                  (chosen ? L": its chosen button is down" : L": only its chosen button is down"));
      return;
    }
  }
}

// Either mode is shown for the current level, with 0 as the middle argument; any other radio
// leaves the panel unchanged.
void PageCampaignScores::selectionChanged(RadioButton *radio) {
  if (radio == m_campaignMode)
    m_scores->update(CAMPAIGN_TOTAL, 0, currentLevel());
  else if (radio == m_levelMode)
    m_scores->update(LEVEL_SCORE, 0, currentLevel());
}

void PageCampaignScores::clicked(Button *button) {
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  if (button == m_menu) {
    // Left before its last level, the campaign stays in progress.
    if (atLastLevel())
      UserProfile::instance().resetCampaign();
    screens.switchScreen(screen::screenNames().home);
  } else if (button == m_replay) {
    // Replay gives the profile a step that undoes the campaign score through the engine, when one
    // exists. It then switches to the game screen and initialises the level on the current game
    // engine, if there is one.
    UserProfile::instance().prepareStart([] {
      if (Engine *engine = Engine::instance())
        engine->undoCampaignScore();
    });
    screens.switchScreen(screen::screenNames().game);
    if (framework::GameEngine *engine = framework::GameEngine::current())
      engine->levelInit();
  } else if (button == m_next) {
    // Before the last level, Next gives the profile a step that selects the next level and enters
    // the loading page if the factory has it; the screen itself is not switched here.
    if (!atLastLevel()) {
      UserProfile &profile = UserProfile::instance();
      profile.prepareStart([&profile] { profile.selectNextLevel(); });
      if (Page *loading = PageFactory::page(pageNames().pages.levelLoading))
        loading->enter();
    } else {
      // After the last level, the campaign is reset before the campaign-complete screen shows.
      UserProfile::instance().resetCampaign();
      screens.switchScreen(screen::screenNames().campaignComplete);
    }
  }
}

} // namespace GUI
