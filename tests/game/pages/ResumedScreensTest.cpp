// A saved game's shown pages against its screen and its game: the game's
// own application with a level in play. Each case leaves the game on a
// screen with some pages shown and the engine in some state, and saves it.
// Pages that play leaves together resume as saved; pages that do not (a
// card of play over a menu, a screen without its own page, a failed level
// without its card) are refused whole, naming the page and the screen, and
// the file is kept aside: nothing of it is taken.

#include "FrontEndWorld.h"
#include "ResumedPagesSupport.h"
#include "gamesupport/TestPages.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/RadioButton.h"
#include "math/Random.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "support/SavedWidgetFields.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/LevelList.h"
#include "tumblix/gui/PageCampaignScores.h"
#include "tumblix/gui/PageLevelSelect.h"
#include "tumblix/gui/PageSavedScores.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace resumedpages;

class ResumedScreens : public ResumedPages {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ResumedPages::SetUp());
    ASSERT_NO_FATAL_FAILURE(play());
  }

  // The game left on the screen with these pages shown and the engine in
  // that state, the level kept.
  static void leave(const wchar_t *screen, std::initializer_list<const wchar_t *> shown,
                    uint32_t state) {
    // The state first: a failed one raises its card.
    Engine::instance()->setState(state);
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.pageNames())
      pages.lookup(name)->setState(GUI::Page::INACTIVE);
    screen::ScreenRegistry::instance().setCurrentByName(Symbol::intern(screen));
    for (const wchar_t *name : shown)
      gametest::showAsPlayShows(*pages.lookup(Symbol::intern(name)));
  }

  static bool shows(const wchar_t *name) {
    const GUI::Page *page = GUI::PageFactory::page(Symbol::intern(name));
    return page && (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE);
  }

  static std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPageNames())
      names.push_back(utf8(name.toString()));
    return names;
  }
};

class ResumedStacking : public ResumedPages {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ResumedPages::SetUp());
    ASSERT_NO_FATAL_FAILURE(play());
  }
};

// Every case a screen, the pages shown on it and the engine's state, with
// the refusal's reason, or none for a game play leaves so.
TEST_F(ResumedScreens, PagesThatNoPlayLeavesTogetherAreRefusedNamingThePageAndTheScreen) {
  gametest::addPage(L"scripted");
  const uint32_t playing = Engine::PLAYING, failed = Engine::FAILED, complete = Engine::COMPLETE;
  struct Case {
    const char *what;
    const wchar_t *screen;
    std::initializer_list<const wchar_t *> shown;
    uint32_t state;
    const char *reason; // null: taken
  };
  const Case cases[] = {
      {"the pause card over play", L"game", {L"game", L"pause"}, playing, nullptr},
      {"play, left without the pause card", L"game", {L"game"}, playing, nullptr},
      {"the tester options over the pause card",
       L"game",
       {L"game", L"pause", L"optionsTester"},
       playing,
       nullptr},
      {"the level's title over play",
       L"game",
       {L"game", L"ballIntro", L"bonusCharge"},
       playing,
       nullptr},
      {"a failed level under its card", L"game", {L"game", L"levelFailed"}, failed, nullptr},
      {"the level complete cards",
       L"levelComplete",
       {L"levelCompleteOverlay", L"levelCompleteStage1"},
       complete,
       nullptr},
      {"the level loading over the level's scores",
       L"campaignScores",
       {L"campaignScores", L"levelLoading"},
       complete,
       nullptr},
      {"a locked level's notice over the level list",
       L"levelSelect",
       {L"levelSelect", L"levelLocked"},
       playing,
       nullptr},
      {"the question on posting scores over the level list",
       L"levelSelect",
       {L"levelSelect", L"globalScoresRequest"},
       playing,
       nullptr},
      {"the reset question over the options",
       L"options",
       {L"optionsHome", L"resetCampaign"},
       playing,
       nullptr},
      {"the home menu with its title's intro still on",
       L"home",
       {L"homeBackground", L"home", L"homeIntro"},
       playing,
       nullptr},
      {"the fade over a resumed game, on the options",
       L"options",
       {L"optionsHome", L"loadedSnapshot"},
       playing,
       nullptr},
      {"a page a script built, over the home menu",
       L"home",
       {L"homeBackground", L"home", L"scripted"},
       playing,
       nullptr},

      {"the home menu with only the pause card",
       L"home",
       {L"pause"},
       playing,
       "the page \"pause\" shows on the screen \"home\", where the game never shows it"},
      {"the tutorial over the home menu",
       L"home",
       {L"homeBackground", L"home", L"tutorial"},
       playing,
       "the page \"tutorial\" shows on the screen \"home\", where the game never shows it"},
      {"play with the reset question over it",
       L"game",
       {L"game", L"pause", L"resetCampaign"},
       playing,
       "the page \"resetCampaign\" shows on the screen \"game\", where the game never shows it"},
      {"the level list's notice over the home menu",
       L"home",
       {L"homeBackground", L"home", L"levelLocked"},
       playing,
       "the page \"levelLocked\" shows on the screen \"home\", where the game never shows it"},
      {"play without its page",
       L"game",
       {L"pause"},
       playing,
       "the screen \"game\" shows without its page \"game\""},
      {"the home menu without its buttons",
       L"home",
       {L"homeBackground"},
       playing,
       "the screen \"home\" shows without its page \"home\""},
      {"the level complete screen without its score card",
       L"levelComplete",
       {L"levelCompleteOverlay"},
       complete,
       "the screen \"levelComplete\" shows without its page \"levelCompleteStage1\""},
      {"a failed level without its card",
       L"game",
       {L"game"},
       failed,
       "the screen \"game\" shows a failed level without its page \"levelFailed\""},
      {"the failed card over a level in play",
       L"game",
       {L"game", L"levelFailed"},
       playing,
       "the page \"levelFailed\" shows on the screen \"game\" over a level that has not failed "
       "(the game's state is 0)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    leave(c.screen, c.shown, c.state);
    const std::string bytes = write();
    // What stands before the read: play under the pause card.
    leave(L"game", {L"game", L"pause"}, playing);
    const Level *level = Engine::instance()->level();
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      EXPECT_TRUE(taken) << said;
      EXPECT_EQ(said.find("Snapshot refused"), std::string::npos) << said;
      EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), Symbol::intern(c.screen));
      for (const wchar_t *name : c.shown)
        if (std::wstring(name) != L"loadedSnapshot") {
          EXPECT_TRUE(shows(name)) << utf8(String(name)) << " is not shown";
        }
      continue;
    }
    EXPECT_FALSE(taken);
    EXPECT_NE(said.find(std::string("Snapshot refused: ") + c.reason +
                        ". It is kept as snapshot.bin.damaged."),
              std::string::npos)
        << said;
    // Kept aside whole, and nothing of it taken.
    EXPECT_FALSE(folder.exists("snapshot.bin"));
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
    // Every page as before any showed, as at the start of a run.
    EXPECT_EQ(shownNames(), std::vector<std::string>());
    EXPECT_EQ(Engine::instance()->level(), level);
    EXPECT_EQ(Engine::instance()->state(), playing);
  }
}

// The shown pages of a layer as it stacks them, the one on top last, and as
// it hands them events, the one that takes them first last; a move made
// since the layer last updated made first.
std::vector<std::string> stacked(Symbol layerName, bool events) {
  video::LayerManager &layers = video::LayerManager::instance();
  video::Layer &layer = layers.getLayer(layerName);
  layer.applyPendingMoves();
  std::vector<std::string> names;
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  auto add = [&](const void *at) {
    for (Symbol name : pages.openPageNames())
      if (static_cast<const void *>(pages.lookup(name)) == at)
        names.push_back(utf8(name.toString()));
  };
  if (events) {
    for (framework::EventHandler *handler : layer.eventHandlers())
      if (auto *page = dynamic_cast<GUI::Page *>(handler))
        add(page);
  } else {
    for (video::Renderable *drawn : layer.renderables())
      if (auto *page = dynamic_cast<GUI::Page *>(drawn))
        add(page);
  }
  return names;
}

// The file as the version given wrote it: its first four bytes, and before
// this game's version no level index after the flag of a level in play
// (the screen's name is of 8-bit characters, ended by a zero).
std::string ofVersion(uint32_t version, std::string bytes) {
  EXPECT_GE(bytes.size(), 4u);
  if (bytes.size() >= 4)
    std::memcpy(&bytes[0], &version, 4);
  if (version < 5 && bytes.size() > 5 && bytes[4] == 1) {
    const size_t levelFlag = bytes.find('\0', 5) + 1 + 1 + 4 + 1 + 1;
    if (levelFlag < bytes.size() && bytes[levelFlag] == 1)
      bytes.erase(levelFlag + 1, 2);
  }
  return bytes;
}

// The same file as the version before wrote it: the shown pages' records
// in the order of the game's page names.
std::string inNameOrder(const std::string &bytes) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  auto record = [&](Symbol name) {
    file::BufferBinary out;
    file::write(name, out);
    pages.lookup(name)->serialize(out);
    return gametest::bytesOf(out);
  };
  std::string stackedTail, namedTail;
  for (Symbol name : pages.openPagesAsStacked())
    stackedTail += record(name);
  for (Symbol name : pages.openPageNames())
    namedTail += record(name);
  EXPECT_EQ(bytes.substr(bytes.size() - stackedTail.size()), stackedTail);
  return ofVersion(3, bytes.substr(0, bytes.size() - stackedTail.size()) + namedTail);
}

// The names of the list that the other holds too, in the list's order.
std::vector<std::string> among(const std::vector<std::string> &names,
                               const std::vector<std::string> &of) {
  std::vector<std::string> kept;
  for (const std::string &name : names)
    if (std::find(of.begin(), of.end(), name) != of.end())
      kept.push_back(name);
  return kept;
}

// Whether the one stands over the other: after it, as a layer draws them.
bool over(const std::vector<std::string> &stack, const std::string &one, const std::string &other) {
  const auto a = std::find(stack.begin(), stack.end(), one);
  const auto b = std::find(stack.begin(), stack.end(), other);
  return a != stack.end() && b != stack.end() && a > b;
}

std::string joined(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names)
    text += (text.empty() ? "" : " < ") + name;
  return text;
}

// Where a page's state byte lies in a file written now: before its state
// time, just before its widget record.
uint32_t stateByteOf(const std::string &bytes, GUI::Page &page) {
  const std::vector<uint32_t> places = recordPlaces(bytes, page);
  EXPECT_FALSE(places.empty());
  return places.empty() ? 0 : places[0] - 4 - 1;
}

std::string withByte(std::string bytes, uint32_t at, uint8_t value) {
  bytes[at] = char(value);
  return bytes;
}

// Every page of the game shown where play shows it, entered and played up
// to the frame it is active: the states the writer saves it in, found in
// the bytes it writes (entering only where its entry takes time). Each
// page's state byte set to every state a page has, and past them: the
// states the writer saves it in are taken; every other is refused whole,
// naming the page, the state and those the game saves it in, and the file
// is kept aside.
TEST_F(ResumedScreens, EveryPageIsTakenOnlyInTheStatesTheWriterSavesItIn) {
  uint32_t refused = 0, entering = 0;
  for (Symbol name : gamePages()) {
    const std::string pageName = utf8(name.toString());
    SCOPED_TRACE(pageName);
    GUI::Page &shown = *page(name);
    gametest::showWhereItShows(name);
    shown.setState(GUI::Page::INACTIVE);
    shown.enter();
    std::set<uint8_t> written;
    std::string saved;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 300 && (shown.state() == GUI::Page::ENTER || written.empty()); ++i) {
      if (i > 0)
        shown.update(frame);
      saved = write();
      written.insert(uint8_t(saved[stateByteOf(saved, shown)]));
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(shown.state(), GUI::Page::ACTIVE);
    EXPECT_EQ(written.count(GUI::Page::ENTER),
              shown.stateTransition(GUI::Page::ENTER).duration > 0);
    entering += written.count(GUI::Page::ENTER);
    const uint32_t at = stateByteOf(saved, shown);
    for (const uint8_t state : {0, 1, 2, 3, 4, 255}) {
      SCOPED_TRACE(int(state));
      const std::string bytes = withByte(saved, at, state);
      folder.write("snapshot.bin", bytes);
      testing::internal::CaptureStderr();
      const bool taken = app->readSnapshot();
      const std::string said = testing::internal::GetCapturedStderr();
      if (written.count(state)) {
        EXPECT_TRUE(taken) << said;
        EXPECT_EQ(said.find("Snapshot refused"), std::string::npos) << said;
        continue;
      }
      ++refused;
      EXPECT_FALSE(taken);
      const std::string named =
          "Snapshot refused: the page \"" + pageName + "\"'s state is " + std::to_string(state);
      EXPECT_NE(said.find(named), std::string::npos) << said;
      if (state <= GUI::Page::INACTIVE) {
        EXPECT_NE(said.find(written.count(GUI::Page::ENTER)
                                ? "which no saved game holds: the game saves it only entering "
                                  "(0) or active (1)."
                                : "which no saved game holds: the game saves it only active (1)."),
                  std::string::npos)
            << said;
      }
      EXPECT_NE(said.find(". It is kept as snapshot.bin.damaged."), std::string::npos) << said;
      EXPECT_TRUE(folder.read("snapshot.bin.damaged") == bytes) << "not kept whole";
      std::filesystem::remove(folder.path("snapshot.bin.damaged"));
      EXPECT_EQ(shownNames(), std::vector<std::string>());
    }
  }
  // Pages that enter over time (the cards) and those that show at once.
  EXPECT_GT(entering, 8u);
  EXPECT_GT(refused, 4u * gamePages().size());
}

// The tester options over the pause card, and the level list, saved with
// the state of the page under them changed to one play never leaves them
// in: refused, naming the page and its state, and kept aside. Saved as
// play leaves it, the options resume over the card, taking its presses.
TEST_F(ResumedScreens, ThePageUnderTheTesterOptionsOrTheLevelListInAStatePlayNeverLeavesIsRefused) {
  struct Case {
    const wchar_t *screen;
    std::initializer_list<const wchar_t *> shown;
    const wchar_t *page;
    uint8_t state;
    const char *reason; // null: taken
  };
  const char *const onlyActive = "which no saved game holds: the game saves it only active (1)";
  const Case cases[] = {
      {L"game", {L"game", L"pause", L"optionsTester"}, L"pause", 1, nullptr},
      {L"game", {L"game", L"pause", L"optionsTester"}, L"pause", 0, "0 (enter), "},
      {L"game", {L"game", L"pause", L"optionsTester"}, L"pause", 2, "2 (exit), "},
      {L"game", {L"game", L"pause", L"optionsTester"}, L"pause", 3, "3 (inactive), "},
      {L"levelSelect", {L"levelSelect"}, L"levelSelect", 1, nullptr},
      {L"levelSelect", {L"levelSelect"}, L"levelSelect", 2, "2 (exit), "},
      {L"levelSelect", {L"levelSelect"}, L"levelSelect", 3, "3 (inactive), "},
  };
  for (const Case &c : cases) {
    const std::string pageName = utf8(String(c.page));
    SCOPED_TRACE(pageName + " " + std::to_string(c.state));
    leave(c.screen, c.shown, Engine::PLAYING);
    const std::string saved = write();
    const std::string bytes =
        withByte(saved, stateByteOf(saved, *page(Symbol::intern(c.page))), c.state);
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      ASSERT_TRUE(taken) << said;
      for (const wchar_t *name : c.shown)
        EXPECT_TRUE(shows(name)) << utf8(String(name));
      if (std::wstring(c.page) == L"pause") {
        const Symbol layer = page(SYM(L"pause"))->layerName();
        EXPECT_EQ(stacked(layer, false).back(), "optionsTester");
        EXPECT_EQ(stacked(layer, true).back(), "optionsTester");
      }
      continue;
    }
    EXPECT_FALSE(taken);
    EXPECT_NE(said.find("Snapshot refused: the page \"" + pageName + "\"'s state is " + c.reason +
                        onlyActive + ". It is kept as snapshot.bin.damaged."),
              std::string::npos)
        << said;
    EXPECT_TRUE(folder.read("snapshot.bin.damaged") == bytes) << "not kept whole";
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
    EXPECT_EQ(shownNames(), std::vector<std::string>());
  }
}

// Where a widget's own fields begin (after its children's records) in a
// file written now: the scores panel's mode, then its level (u16) and its
// saved campaign (u32); a radio button's state, then its activated flag.
uint32_t ownFieldsOf(const std::string &bytes, GUI::Page &page, GUI::Widget &widget) {
  const std::vector<GUI::Widget *> widgets = widgetsOf(page);
  const std::vector<uint32_t> places = recordPlaces(bytes, page);
  const auto at = std::find(widgets.begin(), widgets.end(), &widget);
  EXPECT_NE(at, widgets.end());
  if (at == widgets.end() || places.size() != widgets.size())
    return 0;
  return ownFields(widget, places[size_t(at - widgets.begin())]).first;
}

GUI::GlobalScores *panelOf(GUI::Page &page) {
  for (GUI::Widget *w : widgetsOf(page))
    if (auto *panel = dynamic_cast<GUI::GlobalScores *>(w))
      return panel;
  return nullptr;
}

// Every page with a scores panel, shown where play shows it and played
// through what changes its panel there (the campaign's scores' two
// buttons, a level picked on the list, the saved campaigns stepped
// through): the modes its page gives the panel are those found in the
// bytes the writer writes, and each file written so is taken. The panel's
// mode set to any other a panel has is refused whole, naming the page and
// the field, and kept aside; so is a level where the mode shows none, or a
// saved campaign where it shows none (every page leaves them 0), and the
// campaign's scores' buttons chosen or drawn down otherwise than the mode
// the panel shows.
TEST_F(ResumedScreens, AScoresPanelIsTakenOnlyAsItsPagesPlayLeavesIt) {
  UserProfile &profile = UserProfile::instance();
  profile.setSavedCampaignsLoaded(true);
  for (uint32_t i = 0; i < 2; ++i) {
    auto *saved = new SavedCampaignData;
    saved->setScore(1000 * (i + 1));
    profile.addSavedCampaign(saved);
  }
  // A file written as play left the page, with what it showed.
  struct Written {
    std::string bytes;
    uint32_t mode;
    uint32_t panelAt;
    // The campaign's scores' buttons: each one's state byte.
    std::vector<std::pair<GUI::RadioButton *, uint32_t>> buttons;
  };
  using Step = std::function<void(GUI::Page &)>;
  const std::map<std::string, std::vector<Step>> steps = {
      {"campaignScores",
       {[](GUI::Page &p) { dynamic_cast<GUI::PageCampaignScores &>(p).levelMode()->click(); },
        [](GUI::Page &p) { dynamic_cast<GUI::PageCampaignScores &>(p).campaignMode()->click(); }}},
      {"levelSelect", {[](GUI::Page &p) {
         auto &select = dynamic_cast<GUI::PageLevelSelect &>(p);
         select.list()->selectNext();
         for (int i = 0; i < 30; ++i)
           select.update(frame);
       }}},
      {"savedScores",
       {[](GUI::Page &p) {
          auto &saved = dynamic_cast<GUI::PageSavedScores &>(p);
          saved.clicked(saved.leftButton());
        },
        [](GUI::Page &p) {
          auto &saved = dynamic_cast<GUI::PageSavedScores &>(p);
          saved.clicked(saved.rightButton());
        }}},
  };
  std::map<std::string, std::set<uint32_t>> given;
  uint32_t refused = 0, taken = 0;
  for (Symbol name : gamePages()) {
    GUI::Page &shown = *page(name);
    GUI::GlobalScores *panel = panelOf(shown);
    if (!panel)
      continue;
    const std::string pageName = utf8(name.toString());
    SCOPED_TRACE(pageName);
    std::vector<Written> files;
    auto writeNow = [&] {
      Written w{write(), panel->mode(), 0, {}};
      w.panelAt = ownFieldsOf(w.bytes, shown, *panel);
      EXPECT_EQ(uint8_t(w.bytes[w.panelAt]), panel->mode());
      for (GUI::Widget *widget : widgetsOf(shown))
        if (auto *radio = dynamic_cast<GUI::RadioButton *>(widget))
          w.buttons.push_back({radio, ownFieldsOf(w.bytes, shown, *radio)});
      given[pageName].insert(w.mode);
      files.push_back(w);
    };
    testing::internal::CaptureStderr();
    gametest::showWhereItShows(name);
    writeNow();
    const auto route = steps.find(pageName);
    if (route != steps.end())
      for (const Step &step : route->second) {
        step(shown);
        writeNow();
      }
    testing::internal::GetCapturedStderr();

    // Taken or refused, and then what the refusal says.
    auto readBack = [&](const std::string &bytes, std::string &said) {
      folder.write("snapshot.bin", bytes);
      testing::internal::CaptureStderr();
      const bool read = app->readSnapshot();
      said = testing::internal::GetCapturedStderr();
      if (read) {
        ++taken;
      } else {
        ++refused;
        EXPECT_TRUE(folder.read("snapshot.bin.damaged") == bytes) << "not kept whole";
        std::filesystem::remove(folder.path("snapshot.bin.damaged"));
      }
      return read;
    };
    const std::string refusal = "Snapshot refused: the page \"" + pageName + "\": ";
    std::string said;
    for (const Written &w : files) {
      SCOPED_TRACE("in mode " + std::to_string(w.mode));
      EXPECT_TRUE(readBack(w.bytes, said)) << said;
      EXPECT_EQ(panel->mode(), w.mode);
      // The level and the saved campaign, where the mode shows them.
      const bool showsLevel =
          w.mode != GUI::GlobalScores::WORLD && w.mode != GUI::GlobalScores::SAVED;
      std::string bytes = savedtest::withValue(w.bytes, w.panelAt + 1, 2, 1);
      EXPECT_EQ(readBack(bytes, said), showsLevel) << said;
      if (!showsLevel) {
        EXPECT_NE(said.find(refusal + "a global scores widget's level is 1, where its mode (" +
                            std::to_string(w.mode) + ") shows no level: its page leaves it 0."),
                  std::string::npos)
            << said;
      }
      const bool showsSaved = w.mode == GUI::GlobalScores::SAVED;
      bytes = savedtest::withValue(w.bytes, w.panelAt + 3, 4, 1);
      EXPECT_EQ(readBack(bytes, said), showsSaved) << said;
      if (!showsSaved) {
        EXPECT_NE(said.find(refusal +
                            "a global scores widget's saved campaign is 1, where its "
                            "mode (" +
                            std::to_string(w.mode) + ") shows no saved campaign"),
                  std::string::npos)
            << said;
      }
      // Each button chosen or drawn down the other way.
      for (const auto &[radio, at] : w.buttons) {
        SCOPED_TRACE(utf8(radio->name().toString()));
        const uint8_t state = uint8_t(w.bytes[at]), activated = uint8_t(w.bytes[at + 1]);
        const std::string field = "the radio button \"" + utf8(radio->name().toString()) + "\"'s ";
        EXPECT_FALSE(readBack(savedtest::withValue(w.bytes, at + 1, 1, activated ? 0 : 1), said));
        EXPECT_NE(said.find(refusal + field + "activated flag is " +
                            std::to_string(activated ? 0 : 1) +
                            ", where the scores panel shows mode " + std::to_string(w.mode)),
                  std::string::npos)
            << said;
        for (uint8_t other = 0; other <= GUI::RadioButton::DOWN; ++other) {
          if (other == state)
            continue;
          const bool down = other == GUI::RadioButton::DOWN;
          const bool wasDown = state == GUI::RadioButton::DOWN;
          const bool read = readBack(savedtest::withValue(w.bytes, at, 1, other), said);
          EXPECT_EQ(read, down == wasDown) << int(other) << " " << said;
          if (!read) {
            EXPECT_NE(said.find(refusal + field + "state is " + std::to_string(other)),
                      std::string::npos)
                << said;
          }
        }
      }
    }
    // Every mode a panel has, and past them: only those its page gives.
    for (uint32_t mode = 0; mode <= GUI::GlobalScores::NO_MODE + 1; ++mode) {
      if (given[pageName].count(mode))
        continue;
      SCOPED_TRACE("set to mode " + std::to_string(mode));
      EXPECT_FALSE(readBack(savedtest::withValue(files[0].bytes, files[0].panelAt, 1, mode), said));
      const std::string what = refusal + "a global scores widget's mode is " + std::to_string(mode);
      EXPECT_NE(said.find(what + (mode > GUI::GlobalScores::NO_MODE
                                      ? ", past its last, 5."
                                      : ", one its page never gives it (only ")),
                std::string::npos)
          << said;
    }
  }
  const std::map<std::string, std::set<uint32_t>> expected = {
      {"campaignStart", {GUI::GlobalScores::WORLD}},
      {"campaignScores", {GUI::GlobalScores::CAMPAIGN, GUI::GlobalScores::LEVEL}},
      {"levelSelect", {GUI::GlobalScores::LEVEL_FAR}},
      {"savedScores", {GUI::GlobalScores::SAVED}}};
  EXPECT_EQ(given, expected);
  EXPECT_GT(taken, 10u);
  EXPECT_GT(refused, 20u);
}

// Every two pages the game can show together on one screen and one layer
// (the tester options and the pause card over play, the level's cards over
// it, the question on posting scores over the saved scores, a locked level's
// notice and the level loading over the level list, the two questions over
// the options), the one shown a moment later over the other, either way
// round: the game saved so resumes with them stacked as they stood, the
// later one drawn over the other and given events first, from the file
// this writer writes and from one of the version before, which lists its
// pages by name; the tester options, opened from the pause card, over it
// however the two were left. Two shown in the same frame, or one raised since, come
// back as they stood from this writer's file, whatever order its records
// happen to stand in; a file of the version before is stacked by how long
// each page has shown, whatever order its records stand in. A page that
// tells only of the run that saved it (the card of a level that did not
// start) does not come back at all.
TEST_F(ResumedStacking, PagesThatShareALayerResumeStackedAsTheyStood) {
  ASSERT_GT(video::LayerManager::instance().layerCount(), 0u);
  const screen::ScreenNames &n = screen::screenNames();
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  uint32_t tried = 0, oldFiles = 0, raisedInNameOrder = 0, raisedOld = 0, optionsOverCard = 0;
  const Symbol optionsName = SYM(L"optionsTester"), pauseName = SYM(L"pause");
  for (Symbol screenName :
       {n.calibration, n.campaignComplete, n.campaignScores, n.campaignStart, n.game, n.help,
        n.home, n.homeIntro, n.levelComplete, n.levelSelect, n.options, n.savedScores}) {
    const screen::Screen *screen = screen::ScreenRegistry::instance().getScreen(screenName);
    ASSERT_NE(screen, nullptr);
    std::vector<Symbol> opened, onIt;
    for (Symbol name : pages.pageNames()) {
      if (screen->opensPage(name))
        opened.push_back(name);
      if (!pages.lookup(name)->outlastsItsRun())
        continue;
      if (screen->opensPage(name) || screen->allowsPage(name) ||
          screen::entersOver(name, screenName))
        onIt.push_back(name);
    }
    for (Symbol first : onIt)
      for (Symbol then : onIt) {
        GUI::Page *a = pages.lookup(first), *b = pages.lookup(then);
        if (first == then || a->layerName() != b->layerName())
          continue;
        // The tester options open only from the pause card: they show with
        // no other page of its layer but the card, and stand over it
        // however the two were left (see
        // TheTesterOptionsResumeOnlyOverThePauseCardTheyAreOpenedFrom).
        const bool options = first == optionsName || then == optionsName;
        const bool withCard = first == pauseName || then == pauseName;
        if (options && !withCard)
          continue;
        // As play left them: the one shown later on top; shown in the same
        // frame; the first raised again since (as a press on it does).
        for (const char *how : {"a moment later", "in the same frame", "raised since"}) {
          const std::string what = utf8(screenName.toString()) + ": " + utf8(then.toString()) +
                                   " shown " + how + " than " + utf8(first.toString());
          SCOPED_TRACE(what);
          const bool failed = first == SYM(L"levelFailed") || then == SYM(L"levelFailed");
          Engine::instance()->setState(failed ? Engine::FAILED : Engine::PLAYING);
          for (Symbol name : pages.pageNames())
            pages.lookup(name)->setState(GUI::Page::INACTIVE);
          screen::ScreenRegistry::instance().setCurrentByName(screenName);
          for (Symbol name : opened)
            if (name != first && name != then)
              gametest::showAsPlayShows(*pages.lookup(name));
          gametest::showAsPlayShows(*a);
          // A third of a second: less than any page shows by itself.
          if (std::string(how) != "in the same frame")
            for (int i = 0; i < 10; ++i)
              pages.update(frame);
          gametest::showAsPlayShows(*b);
          const bool raised = std::string(how) == "raised since";
          if (raised)
            a->attachToLayerNow();
          ASSERT_EQ(a->state(), GUI::Page::ACTIVE);
          ASSERT_EQ(b->state(), GUI::Page::ACTIVE);
          const std::vector<std::string> drawn = stacked(a->layerName(), false),
                                         handled = stacked(a->layerName(), true);
          const std::string bytes = write();
          ASSERT_EQ(bytes.substr(0, 4), std::string("\x05\0\0\0", 4));
          std::vector<std::pair<std::string, std::string>> files = {{"this writer's", bytes}};
          // Files of the version before are stacked by how long each page
          // shows: by name, as they were written, or in any other order.
          if (std::string(how) == "a moment later")
            files.push_back({"one in name order", inNameOrder(bytes)});
          if (raised)
            files.push_back({"one of the version before", ofVersion(3, bytes)});
          // This writer's records as the pages' names order them too.
          const bool nameOrder = inNameOrder(bytes) == ofVersion(3, bytes);
          for (const auto &[whose, file] : files) {
            SCOPED_TRACE(whose + std::string(" file"));
            // The layer stacked otherwise before the read.
            b->attachToLayerNow();
            a->attachToLayerNow();
            std::string said;
            ASSERT_TRUE(read(file, said)) << said;
            ++tried;
            // The pages that showed (the pause card may be raised over
            // play as it resumes).
            const std::vector<std::string> nowDrawn = among(stacked(a->layerName(), false), drawn),
                                           nowHandled =
                                               among(stacked(a->layerName(), true), handled);
            if (options) {
              EXPECT_TRUE(over(nowDrawn, "optionsTester", "pause")) << joined(nowDrawn);
              EXPECT_TRUE(over(nowHandled, "optionsTester", "pause")) << joined(nowHandled);
              ++optionsOverCard;
              continue;
            }
            if (whose == std::string("this writer's")) {
              EXPECT_EQ(nowDrawn, drawn);
              EXPECT_EQ(nowHandled, handled);
              raisedInNameOrder += raised && nameOrder ? 1 : 0;
              continue;
            }
            ++oldFiles;
            raisedOld += raised ? 1 : 0;
            // The later one over the other; the order between pages shown
            // in the same frame was never written.
            const std::string later = utf8(then.toString()), earlier = utf8(first.toString());
            EXPECT_TRUE(over(nowDrawn, later, earlier)) << joined(nowDrawn);
            EXPECT_TRUE(over(nowHandled, later, earlier)) << joined(nowHandled);
          }
        }
      }
  }
  // The pause card and the tester options among them, and more; pages
  // raised with this writer's records in name order, and files of the
  // version before with pages raised in both orders.
  EXPECT_GT(tried, 40u);
  EXPECT_GT(optionsOverCard, 6u);
  EXPECT_GT(oldFiles, 10u);
  EXPECT_GT(raisedInNameOrder, 2u);
  EXPECT_GT(raisedOld, 4u);
}

// The tester options open only from the pause card, over a game in play,
// and stand over it. A game saved so resumes so, from this writer's file
// and from one of the version before. Saved as no play leaves it, as a
// tester run that put the card away left it (the options over play) or a
// start that then raised the card over them (the card over the options),
// it resumes as play stands them: the card raised under the options where
// the game resumes paused, the options over the card whatever order the
// file gives, drawn over it and taking the presses first. Without the card
// over a game that no pause card stands over (a failed or completed level,
// a level in its tutorial) they are refused whole, naming the page, and the
// file is kept aside.
TEST_F(ResumedScreens, TheTesterOptionsResumeOnlyOverThePauseCardTheyAreOpenedFrom) {
  enum Stood { AS_PLAYED, CARD_OVER, NO_CARD };
  struct Case {
    const char *what;
    Stood stood;
    uint32_t version;
    uint32_t state;
    bool tutorial;
    const char *reason; // null: taken
  };
  const uint32_t playing = Engine::PLAYING;
  const std::string noCard = "the page \"optionsTester\" shows on the screen \"game\" without the "
                             "page \"pause\" it is opened from, over a game that no pause card "
                             "stands over ";
  const std::string failed = noCard + "(the game's state is 2)";
  const std::string complete = noCard + "(the game's state is 1)";
  const std::string tutorial = noCard + "(its level is in its tutorial)";
  const Case cases[] = {
      {"over the card, as play leaves them", AS_PLAYED, 4, playing, false, nullptr},
      {"over the card, of the version before", AS_PLAYED, 3, playing, false, nullptr},
      {"under the card", CARD_OVER, 4, playing, false, nullptr},
      {"under the card shown since, of the version before", CARD_OVER, 3, playing, false, nullptr},
      {"over play without the card", NO_CARD, 4, playing, false, nullptr},
      {"over play without the card, of the version before", NO_CARD, 3, playing, false, nullptr},
      {"over a failed level without the card", NO_CARD, 4, Engine::FAILED, false, failed.c_str()},
      {"over a completed level without the card", NO_CARD, 4, Engine::COMPLETE, false,
       complete.c_str()},
      {"over the tutorial without the card", NO_CARD, 4, playing, true, tutorial.c_str()},
  };
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  GUI::Page &pause = *page(SYM(L"pause")), &options = *page(SYM(L"optionsTester"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Level *level = Engine::instance()->level();
    ASSERT_NE(level, nullptr);
    level->setState(c.tutorial ? Level::TUTORIAL : Level::PLAYING);
    // The level's cards as play shows them over it.
    if (c.state == Engine::FAILED)
      leave(L"game", {L"game", L"levelFailed"}, c.state);
    else if (c.tutorial)
      leave(L"game", {L"game", L"tutorial"}, c.state);
    else
      leave(L"game", {L"game"}, c.state);
    // The one shown first has shown a third of a second longer.
    GUI::Page &first = c.stood == CARD_OVER ? options : pause;
    GUI::Page &then = c.stood == CARD_OVER ? pause : options;
    if (c.stood != NO_CARD)
      gametest::showAsPlayShows(first);
    for (int i = 0; i < 10; ++i)
      pages.update(frame);
    gametest::showAsPlayShows(then);
    const std::vector<std::string> before = stacked(pause.layerName(), false);
    if (c.stood == CARD_OVER) {
      ASSERT_TRUE(over(before, "pause", "optionsTester")) << joined(before);
    }
    const std::string bytes = ofVersion(c.version, write());
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.reason) {
      EXPECT_FALSE(taken);
      EXPECT_NE(said.find(std::string("Snapshot refused: ") + c.reason +
                          ". It is kept as snapshot.bin.damaged."),
                std::string::npos)
          << said;
      EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
      std::filesystem::remove(folder.path("snapshot.bin.damaged"));
      EXPECT_EQ(shownNames(), std::vector<std::string>());
      continue;
    }
    ASSERT_TRUE(taken) << said;
    EXPECT_TRUE(shows(L"pause"));
    EXPECT_TRUE(shows(L"optionsTester"));
    // The options on top of their layer, the card just under them.
    for (const bool events : {false, true}) {
      std::vector<std::string> stack = stacked(pause.layerName(), events);
      ASSERT_GE(stack.size(), 2u) << joined(stack);
      EXPECT_EQ(std::vector<std::string>(stack.end() - 2, stack.end()),
                (std::vector<std::string>{"pause", "optionsTester"}))
          << joined(stack);
    }
    // And so at the next frames.
    for (int i = 0; i < 3; ++i)
      pages.update(frame);
    const std::vector<std::string> later = stacked(pause.layerName(), false);
    EXPECT_TRUE(over(later, "optionsTester", "pause")) << joined(later);
  }
}

// A game saved with the pause card, with the tester options over it, with
// the card of a level that did not start over either, and play left
// without the card as a tester run left it until now (the options over
// play): a run under the tester resumes each going on, with no page up
// that holds the level or that the tester waits under (no modal page
// shows; the level's play time runs on), and the game it saves at its end
// shows neither the card nor the options: the next start without the
// tester resumes it paused under the pause card alone. Each case starts
// anew, the first level fresh in play, and the tester's play is seeded:
// the level its random hits and tilt come to, or the one the case before
// left, would decide the case otherwise.
TEST_F(ResumedScreens, AGameResumedUnderTheTesterGoesOnWithoutTheCardOrThePagesOverIt) {
  const std::vector<std::vector<const wchar_t *>> cases = {
      {L"game"},
      {L"game", L"pause"},
      {L"game", L"pause", L"optionsTester"},
      {L"game", L"pause", L"levelNotStarted"},
      {L"game", L"pause", L"optionsTester", L"levelNotStarted"},
      {L"game", L"optionsTester"},
  };
  for (const std::vector<const wchar_t *> &shown : cases) {
    std::string what;
    for (const wchar_t *name : shown)
      what += (what.empty() ? "" : " < ") + utf8(String(name));
    SCOPED_TRACE(what);
    // The player on file, no saved game.
    gametest::shutDown(app);
    std::filesystem::remove(folder.path("snapshot.bin"));
    writePlayer();
    ASSERT_NO_FATAL_FAILURE(start());
    // The first level fresh in play, its start seeded too.
    Random::globalSeed(1);
    ASSERT_NO_FATAL_FAILURE(play());
    Engine::instance()->setState(Engine::PLAYING);
    GUI::PageFactory &now = *GUI::PageFactory::instance();
    for (Symbol name : now.pageNames())
      now.lookup(name)->setState(GUI::Page::INACTIVE);
    screen::ScreenRegistry::instance().setCurrentByName(SYM(L"game"));
    for (const wchar_t *name : shown)
      gametest::showAsPlayShows(*now.lookup(Symbol::intern(name)));
    gametest::endRun(app);
    ASSERT_TRUE(folder.exists("snapshot.bin"));

    frontEnd.tester().enabled = true;
    ASSERT_NO_FATAL_FAILURE(start());
    gametest::seededTester(frontEnd, 1);
    Engine *engine = Engine::instance();
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_EQ(engine->state(), uint32_t(Engine::PLAYING));
    for (const wchar_t *name : {L"pause", L"optionsTester", L"levelNotStarted"})
      EXPECT_FALSE(shows(name)) << utf8(String(name));
    EXPECT_FALSE(GUI::PageFactory::instance()->isModalPageShown()) << joined(shownNames());
    const double played = engine->level()->playTime();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 30; ++i)
      app->updateRunning(frame);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(engine->level(), nullptr);
    // The seeded second of play leaves the level in play, and its clock has
    // run all through it.
    ASSERT_EQ(engine->level()->state(), Level::PLAYING);
    EXPECT_NEAR(engine->level()->playTime() - played, 30 * frame, frame / 2);
    EXPECT_FALSE(shows(L"optionsTester"));
    gametest::endRun(app);

    // The file the tester's run left, resumed without the tester.
    frontEnd.tester().enabled = false;
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(screen::ScreenRegistry::instance().currentScreenName(), SYM(L"game"));
    EXPECT_TRUE(shows(L"pause"));
    EXPECT_FALSE(shows(L"optionsTester"));
  }
}

} // namespace
