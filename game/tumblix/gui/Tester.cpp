#include "tumblix/gui/Tester.h"

#include "error/Log.h"
#include "framework/GameEngine.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/RadioButton.h"
#include "math/Vector3.h"
#include "quip/Range.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/level/PlayView.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/gui/LevelInPlay.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/UserProfile.h"

namespace {

struct ButtonNames {
  Symbol play = Symbol::intern(L"play");
  Symbol ok = Symbol::intern(L"ok");
  Symbol replay = Symbol::intern(L"replay");
  Symbol next = Symbol::intern(L"next");
  Symbol modeCampaign = Symbol::intern(L"modeCampaign");
  Symbol modeLevels = Symbol::intern(L"modeLevels");
};

const ButtonNames &buttons() {
  static const ButtonNames names;
  return names;
}

void logPress(Symbol page, Symbol button) {
  logLine(String(L"Tester pressing ") + button.text() + L" button on page " + page.text() + L".");
}

} // namespace

Tester::Tester() = default;

bool Tester::isActive(Symbol name) {
  const GUI::Page *page = GUI::PageFactory::page(name);
  return page && page->state() == GUI::Page::ACTIVE;
}

bool Tester::isShowing(Symbol name) {
  const GUI::Page *page = GUI::PageFactory::page(name);
  return page && (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE);
}

void Tester::update(float dt) {
  if (!enabled)
    return;
  tilt(dt);
  const GUI::PageNames &names = GUI::pageNames();
  if (!isShowing(names.pages.optionsTester))
    pressExpectedButtons();
  if (screen::ScreenRegistry::instance().currentScreenName() == names.pages.game &&
      !GUI::PageFactory::instance()->isModalPageShown())
    hitStep(dt);
}

void Tester::tilt(float dt) {
  m_tiltX.time += dt;
  m_tiltY.time += dt;
  math::Vector3 reading(m_tiltX.sample(), m_tiltY.sample(), -1.0f);
  reading.normalize();
  if (Tumblix::exists())
    Tumblix::instance()->accelerationChanged(reading);
}

// Each test stands alone: several may act in the same frame.
void Tester::pressExpectedButtons() {
  const GUI::PageNames::Pages &pages = GUI::pageNames().pages;
  const ButtonNames &button = buttons();
  // The card over the menus waits for its OK: nothing under it is pressed.
  if (isShowing(pages.levelNotStarted)) {
    if (isActive(pages.levelNotStarted))
      onLevelNotStarted();
    return;
  }
  if (stopped())
    return;
  if (isActive(pages.home))
    pressButton(pages.home, button.play);
  if (isActive(pages.campaignStart))
    pressButton(pages.campaignStart, button.play);
  if (isActive(pages.globalScoresRequest))
    pressButton(pages.globalScoresRequest, button.ok);
  if (isActive(pages.tutorial))
    pressButton(pages.tutorial, button.ok);
  if (isActive(pages.campaignComplete))
    pressButton(pages.campaignComplete, button.ok);
  if (isActive(pages.levelCompleteStage1)) {
    m_replays = 0;
    pressButton(pages.levelCompleteStage1, button.ok);
  }
  if (isActive(pages.levelFailed))
    onLevelFailed();
  onCampaignScores();
}

void Tester::onLevelFailed() {
  const Symbol failed = GUI::pageNames().pages.levelFailed;
  if (m_replays <= 2) {
    ++m_replays;
    pressButton(failed, buttons().replay);
    return;
  }
  logLine(L"Tester skipping level - too many replays.");
  m_replays = 0;
  UserProfile &profile = UserProfile::instance();
  profile.prepareStart([&profile] { profile.selectLevel(profile.nextLevel()); });
  // The failed card goes when the next level starts; one that does not
  // start leaves it, the card over it (see onLevelNotStarted).
  if (Engine *engine = Engine::instance()) {
    engine->startFromPlay(failed, true);
  } else if (framework::GameEngine *other = framework::GameEngine::current()) {
    if (GUI::Page *page = GUI::PageFactory::page(failed))
      page->exit();
    other->levelInit();
  }
}

// A level that does not start is skipped, as one failed too often: the
// current level moves on past it (the refusal put back whatever the way in
// had changed). A campaign that goes on at that very level goes on at the
// next one too, or Play would start it again; a campaign is neither begun
// nor moved by a level played alone, nor moved past a level it never
// reached. A refusal no level cures (a saved game kept at the start that
// cannot be moved aside) is not skipped: each next level would be refused
// the same way, walking the profile on from the game it keeps.
bool Tester::stopped() const {
  const Engine *engine = Engine::instance();
  return m_stopped && engine && engine->levelStarts() == m_startsWhenStopped;
}

void Tester::onLevelNotStarted() {
  const Engine *engine = Engine::instance();
  // The skip moves the player on from the level: what must give way to a
  // new game first is asked as a start asks it.
  String why, file;
  const bool anyLevel =
      engine &&
      (engine->lastRefusal().anyLevel ||
       (!engine->lastRefusal().what.isEmpty() &&
        !engine->mayMoveOn({Engine::MoveOn::SKIP, engine->lastRefusal().level}, why, file)));
  logLine(anyLevel ? L"Tester stopping - no level can start."
                   : L"Tester skipping level - it did not start.");
  pressButton(GUI::pageNames().pages.levelNotStarted, buttons().ok);
  if (anyLevel) {
    m_stopped = true;
    m_startsWhenStopped = engine->levelStarts();
    return;
  }
  // A card of no refusal of this run skips nothing.
  if (!engine || engine->lastRefusal().what.isEmpty())
    return;
  const uint32_t refused = engine->lastRefusal().level;
  UserProfile &profile = UserProfile::instance();
  const bool campaignsLevel = engine->mode() == Engine::CAMPAIGN && profile.campaignInProgress() &&
                              profile.campaignLevel() == refused;
  const uint32_t count = LevelCatalogue::instance().levelCount();
  profile.selectLevel(refused + 1 < count ? refused + 1 : 0);
  if (campaignsLevel)
    profile.beginCampaign();
}

// Shows the level's scores, then the campaign's, then moves on.
void Tester::onCampaignScores() {
  const GUI::PageNames::Pages &pages = GUI::pageNames().pages;
  // Only while active: its time there sets the pace.
  const GUI::Page *page = GUI::PageFactory::page(pages.campaignScores);
  if (!page || page->state() != GUI::Page::ACTIVE)
    return;
  const double t = page->stateTime();
  if (t > 12.0f) {
    if (!isShowing(pages.levelLoading))
      pressButton(pages.campaignScores, buttons().next);
  } else if (t > 8.0f) {
    selectRadio(pages.campaignScores, buttons().modeCampaign);
  } else if (t > 4.0f) {
    selectRadio(pages.campaignScores, buttons().modeLevels);
  }
}

void Tester::selectRadio(Symbol pageName, Symbol radioName) {
  GUI::Page *page = GUI::PageFactory::page(pageName);
  GUI::Widget *widget = page ? page->findWidget(radioName) : nullptr;
  auto *radio = dynamic_cast<GUI::RadioButton *>(widget);
  if (!radio) {
    if (widget)
      logLine(String(L"Page: ") + pageName.text() + L", Widget: " + radioName.text() +
              L" is no radio button");
    return;
  }
  if (radio->state() == GUI::RadioButton::DOWN)
    return;
  logPress(pageName, radioName);
  radio->click();
}

bool Tester::pressButton(Symbol pageName, Symbol buttonName) {
  logPress(pageName, buttonName);
  GUI::Page *page = GUI::PageFactory::page(pageName);
  if (!page) {
    logLine(String(L"Tester found no page ") + pageName.text());
    return false;
  }
  // The page logs a name it does not hold.
  GUI::Widget *widget = page->findWidget(buttonName);
  auto *button = dynamic_cast<GUI::Button *>(widget);
  if (!button) {
    if (widget)
      logLine(String(L"Page: ") + pageName.text() + L", Widget: " + buttonName.text() +
              L" is no button");
    return false;
  }
  button->click();
  return true;
}

void Tester::hitStep(float dt) {
  PlayView *level = GUI::levelInPlay();
  if (!level || level->state() != LevelContext::PLAYING)
    return;
  m_hitCountdown -= dt;
  if (m_hitCountdown > 0.0)
    return;
  const float r = quip::Range(0.0f, 1.0f).random();
  m_hitCountdown = r * r;
  level->hitRandomBlock();
}
