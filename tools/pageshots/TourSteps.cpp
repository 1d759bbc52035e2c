// The tour's steps. Pages are looked up by name at each step: a new window
// size rebuilds them.

#include "PageTour.h"

#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/PageCampaignReset.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageCampaignStart.h"
#include "tumblix/gui/PageGlobalScoresRequest.h"
#include "tumblix/gui/PageHelp.h"
#include "tumblix/gui/PageHome.h"
#include "tumblix/gui/PageLevelCompleteOverlay.h"
#include "tumblix/gui/PageLevelCompleteStage1.h"
#include "tumblix/gui/PageLevelFailed.h"
#include "tumblix/gui/PageLevelLocked.h"
#include "tumblix/gui/PageLevelNotStarted.h"
#include "tumblix/gui/PageOptionsHome.h"
#include "tumblix/gui/PageResetCampaign.h"
#include "tumblix/gui/PageTutorial.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/scores/UserProfile.h"
#include "video/OpenGLWindow.h"
#include "video/Window.h"

#include <SDL.h>

#include <cstdio>

namespace pageshots {

namespace {

using Step = PageTour::Step;

screen::ScreenRegistry &screens() { return screen::ScreenRegistry::instance(); }
bool screenIs(const wchar_t *name) { return screens().currentScreenName() == Symbol::intern(name); }
void switchTo(const wchar_t *name) { screens().switchScreen(Symbol::intern(name)); }

template <typename P = GUI::Page> P *page(const wchar_t *name) {
  return dynamic_cast<P *>(GUI::PageFactory::page(Symbol::intern(name)));
}
bool active(const wchar_t *name) {
  GUI::Page *p = page(name);
  return p && p->state() == GUI::Page::ACTIVE;
}
void enter(const wchar_t *name) {
  if (GUI::Page *p = page(name))
    p->enter();
}
void leave(const wchar_t *name) {
  if (GUI::Page *p = page(name))
    if (p->state() == GUI::Page::ENTER || p->state() == GUI::Page::ACTIVE)
      p->exit();
}
void click(GUI::Button *button) {
  if (button)
    button->click();
}

// A key of the arrow-key tilt pressed or let go, as the X server would send
// it: the calibration page's meter shows nothing while the device lies flat.
void arrowKey(SDLKey key, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.type = event.type;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

Level *level() {
  Engine *engine = Engine::instance();
  return engine ? engine->level() : nullptr;
}
bool playing() {
  Level *l = level();
  return screenIs(L"game") && l && l->state() == Level::PLAYING;
}

Step shot(const std::string &folder, const char *name, std::function<void()> act,
          std::function<bool()> ready, int settle) {
  return Step{folder + "/" + name, std::move(act), std::move(ready), settle};
}
Step move(std::function<void()> act, std::function<bool()> ready, int settle = 0) {
  return Step{std::string(), std::move(act), std::move(ready), settle};
}

} // namespace

std::vector<Step> pageSteps(const std::string &f) {
  std::vector<Step> s;
  s.push_back(shot(
      f, "homeIntro", [] { switchTo(L"homeIntro"); }, [] { return screenIs(L"homeIntro"); }, 40));
  s.push_back(shot(
      f, "home", nullptr, [] { return screenIs(L"home") && active(L"home"); }, 30));
  // A new campaign: Play opens the welcome page; the panel finds its place
  // (the fixed one after two seconds) and turns the globe to it.
  s.push_back(shot(
      f, "campaignStart",
      [] {
        UserProfile::instance().setCampaignInProgress(false);
        if (auto *home = page<GUI::PageHome>(L"home"))
          click(home->playButton());
      },
      [] { return active(L"campaignStart"); }, 120));
  // Go! plays the first level; its tutorial card shows while only it is
  // open, else the card is entered by hand.
  s.push_back(shot(
      f, "tutorial",
      [] {
        if (auto *start = page<GUI::PageCampaignStart>(L"campaignStart"))
          click(start->goButton());
      },
      [] {
        if (screenIs(L"game") && !active(L"tutorial") && level() &&
            level()->state() != Level::NOT_BEGUN && page(L"tutorial") &&
            page(L"tutorial")->state() == GUI::Page::INACTIVE) {
          leave(L"ballIntro");
          enter(L"tutorial");
        }
        return active(L"tutorial");
      },
      10));
  s.push_back(shot(
      f, "ballIntro",
      [] {
        if (auto *tutorial = page<GUI::PageTutorial>(L"tutorial"))
          click(tutorial->okButton());
        if (!active(L"ballIntro"))
          enter(L"ballIntro");
      },
      [] { return active(L"ballIntro"); }, 6));
  s.push_back(shot(
      f, "game", [] { leave(L"ballIntro"); }, playing, 30));
  s.push_back(shot(
      f, "bonusCharge", [] { enter(L"bonusCharge"); }, [] { return active(L"bonusCharge"); }, 8));
  s.push_back(shot(
      f, "shakeIt",
      [] {
        // Alone, as the level's shake stage shows it.
        leave(L"bonusCharge");
        enter(L"shakeIt");
      },
      [] { return active(L"shakeIt"); }, 20));
  s.push_back(shot(
      f, "earnBall",
      [] {
        leave(L"shakeIt");
        enter(L"earnBall");
      },
      [] { return active(L"earnBall"); }, 6));
  // The level broken block by block to its score card, a new record at
  // either window size: the record it beats is cleared first.
  s.push_back(shot(
      f, "levelComplete",
      [] {
        UserProfile &profile = UserProfile::instance();
        profile.setLevelScore(profile.currentLevel(), 0);
      },
      [] {
        if (Level *l = level())
          if (l->state() == Level::PLAYING)
            for (int i = 0; i < 3; ++i)
              l->hitRandomBlock();
        return screenIs(L"levelComplete") && active(L"levelCompleteStage1");
      },
      90));
  // The new record's sparkles a few frames after they burst. The card's
  // shot comes after the record showed, so the overlay is entered again,
  // which shows the record anew after its 4 s.
  s.push_back(shot(
      f, "newRecord",
      [] {
        leave(L"levelCompleteOverlay");
        enter(L"levelCompleteOverlay");
      },
      [] {
        auto *overlay = page<GUI::PageLevelCompleteOverlay>(L"levelCompleteOverlay");
        return overlay && overlay->newRecordShown();
      },
      4));
  // OK: the campaign's scores, whose panel first asks whether to post.
  s.push_back(shot(
      f, "globalScoresRequest",
      [] {
        UserProfile::instance().setPostScoresPermission(UserProfile::NOT_ASKED, true);
        if (auto *card = page<GUI::PageLevelCompleteStage1>(L"levelCompleteStage1"))
          click(card->okButton());
      },
      [] { return active(L"globalScoresRequest"); }, 5));
  s.push_back(shot(
      f, "campaignScores",
      [] {
        if (auto *question = page<GUI::PageGlobalScoresRequest>(L"globalScoresRequest"))
          click(question->noButton());
      },
      [] { return active(L"campaignScores") && !active(L"globalScoresRequest"); }, 60));
  s.push_back(shot(
      f, "levelLoading",
      [] {
        if (auto *scores = page<GUI::PageCampaignScores>(L"campaignScores"))
          click(scores->nextButton());
      },
      [] { return active(L"levelLoading"); }, 4));
  // The next level in play, paused; then failed.
  s.push_back(move(nullptr, playing, 30));
  s.push_back(shot(
      f, "pause", [] { enter(L"pause"); }, [] { return active(L"pause"); }, 25));
  s.push_back(shot(
      f, "levelFailed",
      [] {
        leave(L"pause");
        enter(L"levelFailed");
      },
      [] { return active(L"levelFailed"); }, 5));
  s.push_back(move(
      [] {
        if (auto *failed = page<GUI::PageLevelFailed>(L"levelFailed"))
          click(failed->menuButton());
      },
      [] { return active(L"home"); }, 10));
  s.push_back(shot(
      f, "levelSelect",
      [] {
        if (auto *home = page<GUI::PageHome>(L"home"))
          click(home->levelsButton());
      },
      [] { return active(L"levelSelect"); }, 60));
  s.push_back(shot(
      f, "levelLocked", [] { enter(L"levelLocked"); }, [] { return active(L"levelLocked"); }, 3));
  // The longest words the card says: the last level, kept from starting by
  // a saved game that cannot be moved aside.
  s.push_back(shot(
      f, "levelNotStarted",
      [] {
        if (auto *locked = page<GUI::PageLevelLocked>(L"levelLocked"))
          click(locked->okButton());
        LevelRefusal refusal;
        refusal.level = LevelCatalogue::instance().levelCount() - 1;
        refusal.file = L"./snapshot.bin";
        refusal.what = L"the saved game kept at the start could not be moved aside (1000 copies "
                       L"are kept already)";
        if (FrontEnd *frontEnd = FrontEnd::installed())
          frontEnd->levelNotStarted(refusal);
      },
      [] { return screenIs(L"levelSelect") && active(L"levelNotStarted"); }, 3));
  s.push_back(shot(
      f, "optionsHome",
      [] {
        if (auto *card = page<GUI::PageLevelNotStarted>(L"levelNotStarted"))
          click(card->okButton());
        switchTo(L"options");
      },
      [] { return active(L"optionsHome"); }, 10));
  s.push_back(shot(
      f, "resetCampaign",
      [] {
        if (auto *options = page<GUI::PageOptionsHome>(L"optionsHome"))
          click(options->resetButton());
      },
      [] { return active(L"resetCampaign"); }, 3));
  s.push_back(shot(
      f, "campaignReset",
      [] {
        if (auto *question = page<GUI::PageResetCampaign>(L"resetCampaign"))
          click(question->okButton());
      },
      [] { return active(L"campaignReset"); }, 3));
  // The same card over the options, for a reset kept from happening by a
  // saved game that cannot be moved aside: its longest words.
  s.push_back(shot(
      f, "gameNotReset",
      [] {
        if (auto *confirmed = page<GUI::PageCampaignReset>(L"campaignReset"))
          click(confirmed->okButton());
        LevelRefusal refusal;
        refusal.reset = true;
        refusal.file = L"./snapshot.bin";
        refusal.what = L"the saved game kept at the start could not be moved aside (1000 copies "
                       L"are kept already)";
        if (FrontEnd *frontEnd = FrontEnd::installed())
          frontEnd->levelNotStarted(refusal);
      },
      [] { return screenIs(L"options") && active(L"levelNotStarted"); }, 3));
  s.push_back(shot(
      f, "help",
      [] {
        if (auto *card = page<GUI::PageLevelNotStarted>(L"levelNotStarted"))
          click(card->okButton());
        if (auto *options = page<GUI::PageOptionsHome>(L"optionsHome"))
          click(options->helpButton());
      },
      [] { return active(L"help"); }, 10));
  s.push_back(shot(
      f, "calibration",
      [] {
        switchTo(L"options");
        if (auto *options = page<GUI::PageOptionsHome>(L"optionsHome"))
          click(options->calibrateButton());
        arrowKey(SDLK_RIGHT, true);
        arrowKey(SDLK_DOWN, true);
      },
      [] { return active(L"calibration"); }, 10));
  s.push_back(shot(
      f, "savedScores",
      [] {
        arrowKey(SDLK_RIGHT, false);
        arrowKey(SDLK_DOWN, false);
        switchTo(L"options");
        if (auto *options = page<GUI::PageOptionsHome>(L"optionsHome"))
          click(options->savedButton());
      },
      [] { return active(L"savedScores"); }, 90));
  // Long enough for the trophy to pop up and the stars round it to show.
  s.push_back(shot(
      f, "campaignComplete", [] { switchTo(L"campaignComplete"); },
      [] { return active(L"campaignComplete"); }, 120));
  s.push_back(shot(
      f, "optionsTester", [] { enter(L"optionsTester"); }, [] { return active(L"optionsTester"); },
      5));
  s.push_back(move(
      [] {
        leave(L"optionsTester");
        switchTo(L"home");
      },
      [] { return active(L"home"); }));
  return s;
}

namespace {

// The hazards of a kind in the level, and where the first one is.
struct Kind {
  const char *name;
  bool (*find)(Level &level, math::Vector3 &at);
};

template <typename List> bool first(List &list, math::Vector3 &at) {
  for (auto *object : list) {
    at = object->getPosition();
    return true;
  }
  return false;
}

const Kind kinds[] = {
    {"lava", [](Level &l, math::Vector3 &at) { return first(l.objects().all<Lava>(), at); }},
    {"fire", [](Level &l, math::Vector3 &at) { return first(l.objects().all<Fire>(), at); }},
    {"chomp", [](Level &l, math::Vector3 &at) { return first(l.objects().all<Chomp>(), at); }},
    {"moneyBug",
     [](Level &l, math::Vector3 &at) { return first(l.objects().all<MoneyBug>(), at); }},
    {"worm", [](Level &l, math::Vector3 &at) { return first(l.objects().all<Worm>(), at); }},
    {"tarBall", [](Level &l, math::Vector3 &at) { return first(l.objects().all<TarBall>(), at); }},
};

// The first level of the catalogue that holds the kind, started; false when
// none does.
bool startLevelWith(const Kind &kind, math::Vector3 &at) {
  Engine *engine = Engine::instance();
  if (!engine)
    return false;
  UserProfile &profile = UserProfile::instance();
  const uint32_t count = LevelCatalogue::instance().levelCount();
  for (uint32_t i = 0; i < count; ++i) {
    profile.unlockLevel(i);
    profile.selectLevel(i);
    engine->restartLevel();
    if (Level *l = engine->level())
      if (kind.find(*l, at))
        return true;
  }
  return false;
}

} // namespace

std::vector<Step> hazardSteps(const std::string &f) {
  std::vector<Step> s;
  for (const Kind &kind : kinds) {
    auto at = std::make_shared<math::Vector3>();
    s.push_back(move(
        [&kind, at] {
          switchTo(L"game");
          if (!startLevelWith(kind, *at))
            fprintf(stderr, "pageshots: no level holds a %s\n", kind.name);
        },
        playing));
    // The ball beside it, four cells away (out of the fire's reach), and
    // the camera come after it.
    s.push_back(shot(
        f, kind.name,
        [at] {
          if (Level *l = level())
            l->ball().setPosition(*at + math::Vector3(-4.0f * Level::cellSize, 0.0f, 0.0f));
        },
        nullptr, 45));
  }
  return s;
}

std::vector<Step> resizeSteps(int width, int height) {
  std::vector<Step> s;
  s.push_back(move(
      [width, height] {
        switchTo(L"home");
        if (video::Window *window = video::Window::instance())
          window->setSize(math::Vector2i(width, height));
      },
      [width] { return int(video::Window::screenSize().x) == width && active(L"home"); }, 10));
  return s;
}

} // namespace pageshots
