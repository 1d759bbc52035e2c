// Every page, menu and in-game, laid out with the data tree's fonts and
// pictures at 320 x 480 and at 480 x 640, after its entry: no words leave
// the window, touch another widget's words, lie over its picture or across
// a backdrop's edge; every button's picture stays in the window, on the
// page's ground alone, and every caption on its button. Drawn and read
// back, every page's words stand out from what lies round them. The scores
// panel is measured with each of its messages, the numbers in them as long
// as a record can hold, against the page's buttons and its own rank and
// status lines; the score bar with the longest score. Measured from what
// the pages draw (see PageLayout.h). Needs the generated data (texpack,
// fontmake, skeletonc and levelwriter on data/).

#include "PageLayout.h"
#include "PageContrast.h"
#include "PagesReadBackSupport.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "file/Database.h"
#include "file/Pdl.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "support/ScoreServerProcess.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextFormat.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/gui/GlobalScores.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PageLevelLoading.h"
#include "tumblix/scores/GlobalData.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/LocalData.h"
#include "tumblix/scores/Server.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using pagelayout::Item;
using pagelayout::LayoutCanvas;

const math::Vector2 Here(-73.57f, 45.5f), Blocker(2.35f, 48.86f), First(151.2f, -33.87f);
// The longest numbers the records hold: scores, ranks and the distance half
// round the Earth.
const uint32_t MostPoints = UINT32_MAX;
const int32_t MostRank = INT32_MAX;
const float Farthest = 3.14159265f;
const uint32_t LastLevel = 69;

// The scores panel measured by its parts: the pin's label (with its dark
// backing), the rank line, the message, the status line and the loading
// icon, each where the panel's drawing puts it.
bool measurePanel(GUI::Widget &w, LayoutCanvas &canvas, std::vector<Item> &items, bool pinLabel) {
  auto *panel = dynamic_cast<GUI::GlobalScores *>(&w);
  if (!panel)
    return false;
  panel->draw(canvas);
  canvas.take();
  canvas.pushMatrix();
  canvas.loadIdentity();
  video::Globe::instance().render(canvas);
  LayoutCanvas::Drawn globe = canvas.take();
  Item pin{Item::TEXT, pagelayout::Box(), panel, 1, "the pin's label", {}};
  for (const pagelayout::Quad &q : globe.quads)
    if (pagelayout::isWords(q.texture) || pagelayout::nameOf(q.texture) == "roundedRectangle")
      pin.box.grow(pagelayout::paintedBox(q));
  if (pinLabel && !pin.box.empty())
    items.push_back(pin);
  // Drawing a text leaves it as it is.
  const_cast<text::FormattedText &>(panel->rankLabel()).render(canvas);
  const_cast<text::FormattedText &>(panel->rankValue()).render(canvas);
  pagelayout::addDrawn(*panel, canvas.take(), 2, "the rank line", items);
  const_cast<text::RichText &>(panel->message()).render(canvas);
  pagelayout::addDrawn(*panel, canvas.take(), 3,
                       "the message \"" + gametest::utf8(panel->message().text()) + "\"", items);
  const_cast<text::FormattedText &>(panel->statusText()).render(canvas);
  pagelayout::addDrawn(*panel, canvas.take(), 4,
                       "the status line \"" + gametest::utf8(panel->statusText().text()) + "\"",
                       items);
  if (panel->showsLoadingIcon()) {
    const math::Vector2 at = panel->loadingIconPosition();
    drawSkeleton(canvas, SYM(L"loadingIcon"), math::Vector3(at.x, at.y, 0.0f), panel->statusTime(),
                 0.75f, math::Color::white);
    LayoutCanvas::Drawn icon = canvas.take();
    Item picture{Item::PICTURE, pagelayout::Box(), panel, 5, "the loading icon", {}};
    for (const pagelayout::Quad &q : icon.quads)
      picture.box.grow(pagelayout::paintedBox(q));
    if (!picture.box.empty())
      items.push_back(picture);
  }
  canvas.popMatrix();
  return true;
}

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += "\n  " + line;
  return text;
}

// The size of a window the pages are built for.
struct WindowSize {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const WindowSize sizes[] = {{320, 480}, {480, 640}};

// ---- Words that cannot stand out by the data tree ---------------------------

// Where words and their ground keep colours the data tree does not draw.
struct Shortfall {
  const char *page;
  const char *words;
  const char *why;
};
const Shortfall knownShortfalls[] = {
    {"tester options", "label \"Tester Options\"",
     "the engine popup's white title on its blue bar"},
    {"tester options", "GUI::GeneralButton",
     "the engine popup's white close cross on its blue bar"},
    {"campaign complete", "button \"OK\"", "a white caption on a sky-blue face"},
};

// Why the fault is known; null when it is not.
const char *knownShortfall(const std::string &where, const std::string &fault) {
  for (const Shortfall &s : knownShortfalls)
    if (where.find(s.page) != std::string::npos &&
        fault.find(std::string("words of ") + s.words) == 0)
      return s.why;
  return nullptr;
}

// ---- The panel's messages ------------------------------------------------

// What the panel's records say, and the pin the player picked.
struct PanelCase {
  const char *what;
  // Whether the record holds an answer; the rank, or none: then posting
  // was refused (the own score and the options hint), or no score.
  enum Kind { ANSWER, REFUSED, NO_SCORE, FINDING, NO_LOCATION } kind;
  int32_t rank;
  uint32_t view;

  // The world has no own score; a saved campaign is never posted.
  bool shownIn(uint32_t mode) const {
    if (mode == GUI::GlobalScores::WORLD)
      return kind == ANSWER || kind == FINDING;
    if (mode == GUI::GlobalScores::SAVED)
      return kind == ANSWER || kind == NO_SCORE;
    return true;
  }
};

const PanelCase panelCases[] = {
    {"the best in miles", PanelCase::ANSWER, MostRank, 0},
    {"the best in the world", PanelCase::ANSWER, 0, 0},
    {"the champion", PanelCase::ANSWER, MostRank, 1},
    {"the next higher score", PanelCase::ANSWER, MostRank, 2},
    {"posting refused", PanelCase::REFUSED, 0, 0},
    {"no score yet", PanelCase::NO_SCORE, 0, 0},
    {"finding the place", PanelCase::FINDING, 0, 0},
    {"no place found", PanelCase::NO_LOCATION, 0, 0},
};

// The numbers in the records: the longest they hold, or what a player
// reaches.
struct Numbers {
  uint32_t points;
  int32_t higher;
};
const Numbers longest{MostPoints, MostRank}, reachable{9999999, 9999999};

ScoreRank answer(int32_t rank, const Numbers &numbers) {
  ScoreRank a;
  a.rank = rank;
  a.angle = Farthest;
  a.blockingRank = rank > 0 ? rank : MostRank;
  a.blockingScore = numbers.higher;
  a.blockingLocation = Blocker;
  a.firstScore = numbers.higher;
  a.firstLocation = First;
  return a;
}

// The pages that hold the panel, in the modes they show it in.
struct ScorePage {
  const wchar_t *screen;
  const wchar_t *page;
  uint32_t mode;
};
const ScorePage scorePages[] = {{L"campaignStart", L"campaignStart", GUI::GlobalScores::WORLD},
                                {L"campaignScores", L"campaignScores", GUI::GlobalScores::CAMPAIGN},
                                {L"campaignScores", L"campaignScores", GUI::GlobalScores::LEVEL},
                                {L"levelSelect", L"levelSelect", GUI::GlobalScores::LEVEL_FAR},
                                {L"savedScores", L"savedScores", GUI::GlobalScores::SAVED}};

class PageLayout : public testing_support::SuiteScoreServer<pagesreadback::PagesReadBack> {
protected:
  void SetUp() override {
    PagesReadBack::SetUp();
    ASSERT_GT(server->port(), 0) << "the score server did not start";
    // No location service answers: a place comes only from the test.
    pdl::clearLocationResult();
    Server::setServer(String(L"127.0.0.1"), server->port());
    Server::setTimeoutMs(10000);
    // The last level, its score and the campaign's as long as they come.
    UserProfile &p = UserProfile::instance();
    p.unlockLevel(LastLevel);
    p.selectLevel(LastLevel);
    p.setLevelsCompleted(LastLevel + 1);
    p.localLevel(LastLevel)->setScore(MostPoints);
    p.setCampaignScore(MostPoints);
  }
  void TearDown() override {
    PagesReadBack::TearDown();
    Server::setServer(String(L"localhost"), Server::DefaultPort);
    Server::setTimeoutMs(Server::DefaultTimeoutMs);
    Server::setError(Server::NONE);
  }

  void windowOf(const WindowSize &size) {
    quietly([&] { rebuildFor(size.width, size.height); });
  }
  // The pages' log is not the test's; one capture at a time.
  static void quietly(const std::function<void()> &run) {
    static int depth = 0;
    if (depth++ == 0)
      testing::internal::CaptureStderr();
    run();
    if (--depth == 0)
      testing::internal::GetCapturedStderr();
  }
  void run(float seconds) {
    quietly([&] {
      for (float t = 0.0f; t < seconds; t += 0.05f)
        frame(0.05f);
    });
  }
  void switchTo(const wchar_t *screen) {
    quietly([screen] { screen::ScreenRegistry::instance().switchScreen(Symbol::intern(screen)); });
  }
  void enter(const wchar_t *name) {
    quietly([&] { page<GUI::Page>(name)->enter(); });
  }
  // The front end told of the last level, its file unreadable: the longest
  // words the card of a level that did not start says.
  static void tellNotStarted() {
    LevelRefusal refusal;
    refusal.level = LevelCatalogue::instance().levelCount() - 1;
    refusal.file = String(L"data/engineConfig/") +
                   LevelCatalogue::instance().levelName(refusal.level) + L".bin";
    refusal.what = L"its file cannot be read";
    quietly([&] { FrontEnd::installed()->levelNotStarted(refusal); });
  }
  // The front end told of a reset kept from happening by a saved game that
  // cannot be moved aside: the longest words the card says over the options.
  static void tellNotReset() {
    LevelRefusal refusal;
    refusal.reset = true;
    refusal.file = L"./snapshot.bin";
    refusal.what = L"the saved game kept at the start could not be moved aside (1000 copies are "
                   L"kept already)";
    quietly([&] { FrontEnd::installed()->levelNotStarted(refusal); });
  }
  // The pages' words and pictures, together as they show; the globe's pin
  // label too, unless left out.
  std::vector<Item> measure(std::initializer_list<const wchar_t *> names, bool pinLabel = true) {
    std::vector<Item> items;
    pagelayout::PageMeasure measurer(
        [pinLabel](GUI::Widget &w, LayoutCanvas &canvas, std::vector<Item> &out) {
          return measurePanel(w, canvas, out, pinLabel);
        });
    for (const wchar_t *name : names) {
      GUI::Page *p = page<GUI::Page>(name);
      if (!p) {
        ADD_FAILURE() << "no page " << gametest::utf8(String(name));
        continue;
      }
      std::vector<Item> more = measurer.measure(*p);
      items.insert(items.end(), more.begin(), more.end());
    }
    return items;
  }
  void expectClean(const std::string &where, const std::vector<Item> &items) {
    EXPECT_TRUE(
        std::any_of(items.begin(), items.end(), [](const Item &i) { return i.kind == Item::TEXT; }))
        << where << ": the page shows no words";
    const std::vector<std::string> faults = pagelayout::layoutFaults(items);
    EXPECT_TRUE(faults.empty()) << where << ":" << joined(faults);
  }
  // The page as drawn: its words stand out from what is round them.
  // Words whose colours and ground are given with the page, not drawn by
  // the data tree, are named (and printed) rather than failed.
  void expectReadable(const std::string &where, const std::vector<Item> &items) {
    const pagecontrast::Frame frame;
    std::vector<std::string> faults, known;
    for (const std::string &fault : pagecontrast::contrastFaults(items, frame)) {
      const char *why = knownShortfall(where, fault);
      if (why)
        known.push_back(fault + " (" + why + ")");
      else
        faults.push_back(fault);
    }
    EXPECT_TRUE(faults.empty()) << where << ":" << joined(faults);
    if (!known.empty())
      std::printf("%s, known:%s\n", where.c_str(), joined(known).c_str());
  }

  // The page of the screen with its panel showing the case.
  void showPanel(const ScorePage &scorePage, const PanelCase &c, const Numbers &numbers) {
    UserProfile &p = UserProfile::instance();
    const bool saved = scorePage.mode == GUI::GlobalScores::SAVED;
    p.loadSavedCampaigns();
    p.clearSavedCampaigns();
    p.setLevelsCompleted(c.kind == PanelCase::NO_SCORE ? LastLevel : LastLevel + 1);
    // The campaign's record and the level's alike: a page shows both.
    for (LocalData *local : {static_cast<LocalData *>(&p.localCampaign()),
                             static_cast<LocalData *>(p.localLevel(LastLevel))}) {
      local->setScore(numbers.points);
      local->setLocation(Here);
      // Posted, unless the case is about posting.
      local->m_posted = c.kind == PanelCase::ANSWER || c.kind == PanelCase::NO_SCORE;
    }
    p.globalCampaign().setAnswer(answer(c.rank, numbers));
    p.globalLevel(LastLevel)->setAnswer(answer(c.rank, numbers));
    if (saved && c.kind != PanelCase::NO_SCORE) {
      auto *record = new SavedCampaignData;
      record->setScore(numbers.points);
      record->setLocation(Here);
      record->m_year = 2010, record->m_month = 8, record->m_day = 30;
      record->m_hour = 12, record->m_minute = 59;
      record->setAnswer(answer(c.rank, numbers));
      p.addSavedCampaign(record);
    }
    p.setPostScoresPermission(
        c.kind == PanelCase::REFUSED ? UserProfile::REFUSED : UserProfile::ALLOWED, true);
    coords().m_stamp.clear();
    if (c.kind != PanelCase::FINDING && c.kind != PanelCase::NO_LOCATION)
      coords().setFix(Here, 10.0f);

    switchTo(L"blank");
    switchTo(scorePage.screen);
    run(1.2f);
    GUI::GlobalScores *panel = nullptr;
    if (auto *shown = page<GUI::Page>(scorePage.page))
      for (GUI::Widget *child : shown->children())
        if (auto *found = dynamic_cast<GUI::GlobalScores *>(child))
          panel = found;
    ASSERT_NE(panel, nullptr);
    quietly([&] {
      panel->update(scorePage.mode, 0, LastLevel);
      if (c.kind == PanelCase::NO_LOCATION) {
        coords().stopTracking();
        panel->update(0.1f);
      }
      // The player picks the pin: the globe turns to it.
      if (c.view != 0) {
        video::Globe &globe = video::Globe::instance();
        globe.setView(c.view);
        globe.turnTo(globe.pin(c.view).location);
        panel->globeNotification(c.view);
      }
    });
    run(1.6f);
    // The panel says what the case is about.
    const uint32_t status = c.kind == PanelCase::FINDING       ? GUI::GlobalScores::FINDING_LOCATION
                            : c.kind == PanelCase::NO_LOCATION ? GUI::GlobalScores::NO_LOCATION
                            : c.kind == PanelCase::NO_SCORE    ? GUI::GlobalScores::NO_SCORE
                            : c.kind == PanelCase::REFUSED     ? GUI::GlobalScores::POST_FAILED
                                                               : GUI::GlobalScores::SHOWN;
    EXPECT_EQ(panel->status(), status);
  }

  GlobalCoords &coords() { return frontEnd.coords(); }

  // In each mode a scores page shows, every message its panel can give,
  // the numbers as long as a record holds, at each window size.
  void forEveryPanelCase(
      const std::function<void(const std::string &, const std::vector<Item> &)> &check) {
    ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
    for (const WindowSize &size : sizes) {
      windowOf(size);
      for (const ScorePage &scorePage : scorePages)
        for (const PanelCase &c : panelCases) {
          if (!c.shownIn(scorePage.mode))
            continue;
          const std::string where = size.name() + " " + gametest::utf8(String(scorePage.page)) +
                                    " mode " + std::to_string(scorePage.mode) + ", " + c.what;
          SCOPED_TRACE(where);
          showPanel(scorePage, c, longest);
          check(where, measure({scorePage.page}, false));
        }
    }
  }

  // Each page after its entry, with the longest texts it shows, at each
  // window size, handed to the check with its name.
  void
  forEveryPage(const std::function<void(const std::string &, const std::vector<Item> &)> &check) {
    ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
    UserProfile &p = UserProfile::instance();
    coords().setFix(Here, 10.0f);
    p.setPostScoresPermission(UserProfile::REFUSED, true);
    Level *level = engine->level();
    ASSERT_NE(level, nullptr);
    quietly([&] { level->addScore(9999999, 0, math::Vector3()); });

    struct Shown {
      const char *what;
      std::function<void()> show;
      float seconds;
      std::initializer_list<const wchar_t *> pages;
    };
    auto screen = [this](const wchar_t *name) { return [this, name] { switchTo(name); }; };
    auto over = [this](const wchar_t *name) {
      return [this, name] {
        switchTo(L"game");
        enter(name);
      };
    };
    const Shown shown[] = {
        {"home", screen(L"home"), 2.5f, {L"home"}},
        {"options", screen(L"options"), 1.0f, {L"optionsHome"}},
        {"help", screen(L"help"), 1.0f, {L"help"}},
        {"calibration", screen(L"calibration"), 1.0f, {L"calibration"}},
        {"campaign complete", screen(L"campaignComplete"), 1.0f, {L"campaignComplete"}},
        {"level select", screen(L"levelSelect"), 2.0f, {L"levelSelect"}},
        {"level locked",
         [this] {
           switchTo(L"levelSelect");
           enter(L"levelLocked");
         },
         1.0f,
         {L"levelLocked"}},
        {"level loading",
         [this] {
           switchTo(L"levelSelect");
           enter(L"levelLoading");
         },
         0.6f,
         {L"levelLoading"}},
        // The longest words the card says (the last level, its file
        // unreadable), over the level list and over the home menu.
        {"level not started",
         [this] {
           engine->setMode(Engine::SINGLE_LEVEL);
           tellNotStarted();
         },
         1.0f,
         {L"levelNotStarted"}},
        {"level not started in the campaign",
         [this] {
           engine->setMode(Engine::CAMPAIGN);
           tellNotStarted();
         },
         1.0f,
         {L"levelNotStarted"}},
        {"game not reset",
         [this] {
           switchTo(L"options");
           tellNotReset();
         },
         1.0f,
         {L"levelNotStarted"}},
        {"scores request",
         [this] {
           switchTo(L"campaignScores");
           enter(L"globalScoresRequest");
         },
         1.0f,
         {L"globalScoresRequest"}},
        {"reset question",
         [this] {
           switchTo(L"options");
           enter(L"resetCampaign");
         },
         1.0f,
         {L"resetCampaign"}},
        {"reset done",
         [this] {
           switchTo(L"options");
           enter(L"campaignReset");
         },
         1.0f,
         {L"campaignReset"}},
        {"tester options",
         [this] {
           switchTo(L"options");
           enter(L"optionsTester");
         },
         1.0f,
         {L"optionsTester"}},
        {"pause", over(L"pause"), 1.0f, {L"pause"}},
        {"level failed", over(L"levelFailed"), 3.0f, {L"levelFailed"}},
        {"tutorial", over(L"tutorial"), 1.0f, {L"tutorial"}},
        {"level title", over(L"ballIntro"), 0.5f, {L"ballIntro"}},
        // The longest colour's name, with two digits: each pickup raises it.
        {"bonus",
         [this] {
           switchTo(L"game");
           for (int i = 0; i < 98; ++i)
             engine->level()->chargeBonus(2);
         },
         0.7f,
         {L"bonusCharge"}},
        {"extra ball", over(L"earnBall"), 0.7f, {L"earnBall"}},
        {"level complete",
         [this] {
           engine->setMode(Engine::CAMPAIGN);
           engine->setState(Engine::COMPLETE);
           switchTo(L"levelComplete");
         },
         3.0f,
         {L"levelCompleteOverlay", L"levelCompleteStage1"}},
    };
    for (const WindowSize &size : sizes) {
      windowOf(size);
      for (const Shown &s : shown) {
        const std::string where = size.name() + " " + s.what;
        SCOPED_TRACE(where);
        switchTo(L"blank");
        // Back in play: the score card leaves the level complete.
        engine->setState(Engine::PLAYING);
        quietly(s.show);
        run(s.seconds);
        check(where, measure(s.pages));
      }
    }
  }
};

} // namespace

// The scores pages' panels: in each mode its page shows, every message the
// panel can give, at its place, clears the page's buttons, and the rank and
// status lines clear the message.
TEST_F(PageLayout, EveryPanelMessageClearsThePagesButtonsAndLines) {
  forEveryPanelCase([this](const std::string &where, const std::vector<Item> &items) {
    expectClean(where, items);
  });
}

// Every message of the panel, its rank and status lines stand out from the
// page they lie on.
TEST_F(PageLayout, EveryPanelMessageStandsOut) {
  forEveryPanelCase([this](const std::string &where, const std::vector<Item> &items) {
    expectReadable(where, items);
  });
}

// The label of the pin the globe turns to, with the scores a player makes,
// stays in the window and off the page's other words and buttons.
TEST_F(PageLayout, ThePinsLabelsStayInTheWindow) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  for (const WindowSize &size : sizes) {
    windowOf(size);
    for (const ScorePage &scorePage : scorePages)
      for (uint32_t view = 0; view < 3; ++view) {
        if (scorePage.mode == GUI::GlobalScores::WORLD && view != 0)
          continue;
        const std::string where = size.name() + " " + gametest::utf8(String(scorePage.page)) +
                                  " mode " + std::to_string(scorePage.mode) + ", pin " +
                                  std::to_string(view);
        SCOPED_TRACE(where);
        showPanel(scorePage, {"", PanelCase::ANSWER, 1234, view}, reachable);
        expectClean(where, measure({scorePage.page}));
      }
  }
}

// Each page after its entry, with the longest texts it shows.
TEST_F(PageLayout, EveryPageFitsItsWindow) {
  forEveryPage([this](const std::string &where, const std::vector<Item> &items) {
    expectClean(where, items);
  });
}

// A saved game takes a widget's place and scale only within the bounds play
// leaves them in: every page, at each window size, lays its widgets (and
// itself) within them, and the parts they save (an image's billboard, a
// text's format with its spacings, a rich text's wrap width and line
// spacing) too, so that what the game saves it always takes back.
TEST_F(PageLayout, EveryPageKeepsItsWidgetsWithinTheSavedBounds) {
  const double place = GUI::Widget::savedPlaceExtent, scale = GUI::Widget::savedScaleExtent;
  auto placed = [&](const math::Vector2 &v, const std::string &at, const char *what) {
    EXPECT_LE(std::fabs(v.x), place) << at << " " << what;
    EXPECT_LE(std::fabs(v.y), place) << at << " " << what;
  };
  auto scaled = [&](const math::Vector2 &v, const std::string &at, const char *what) {
    EXPECT_LE(std::fabs(v.x), scale) << at << " " << what;
    EXPECT_LE(std::fabs(v.y), scale) << at << " " << what;
  };
  const double spacing = GUI::Widget::savedSpacingExtent;
  auto formatted = [&](const text::TextFormat &format, const std::string &at) {
    scaled(format.scale, at, "text scale");
    placed(format.backgroundPosition, at, "text background offset");
    placed(format.dropShadowPosition, at, "text shadow offset");
    EXPECT_LE(std::fabs(format.underline), spacing) << at << " underline";
    EXPECT_LE(std::fabs(format.strikeout), spacing) << at << " strikeout";
    EXPECT_LE(std::fabs(format.fixedAdvance), spacing) << at << " fixed advance";
  };
  uint32_t images = 0, texts = 0, richTexts = 0;
  std::function<void(const GUI::Widget &, const std::string &)> within =
      [&](const GUI::Widget &widget, const std::string &where) {
        const std::string at = where + " / " + gametest::utf8(widget.name().toString());
        placed(widget.position(), at, "position");
        if (auto *skeleton = dynamic_cast<const GUI::SkeletonWidget *>(&widget))
          scaled(skeleton->scale(), at, "skeleton scale");
        if (auto *image = dynamic_cast<const GUI::Image *>(&widget)) {
          if (const Billboard2D *billboard = image->billboard()) {
            EXPECT_GE(std::min(billboard->size.x, billboard->size.y), 0.0f) << at;
            placed(billboard->size, at, "billboard size");
            scaled(billboard->initialScale, at, "billboard scale");
            placed(billboard->position, at, "billboard position");
            placed(billboard->storedOrigin, at, "billboard origin");
            ++images;
          }
        }
        if (auto *label = dynamic_cast<const GUI::Label *>(&widget)) {
          formatted(label->text().format(), at);
          ++texts;
        }
        if (auto *rich = dynamic_cast<const GUI::RichTextWidget *>(&widget)) {
          text::RichText &richText = const_cast<GUI::RichTextWidget *>(rich)->richText();
          EXPECT_LE(richText.width(), place) << at << " wrap width";
          EXPECT_LE(std::fabs(richText.lineSpacing()), spacing) << at << " line spacing";
          formatted(richText.format(), at);
          ++richTexts;
        }
        for (const GUI::Widget *child : widget.children())
          within(*child, at);
      };
  uint32_t pages = 0;
  forEveryPage([&](const std::string &where, const std::vector<Item> &) {
    for (Symbol name : GUI::PageFactory::instance()->openPageNames()) {
      within(*GUI::PageFactory::page(name), where);
      ++pages;
    }
  });
  EXPECT_GT(pages, 40u);
  // The parts are there to be checked.
  EXPECT_GT(images, 0u);
  EXPECT_GT(texts, 0u);
  EXPECT_GT(richTexts, 0u);
}

// Each text of each page stands out from what lies round it, as drawn.
TEST_F(PageLayout, EveryPagesWordsStandOut) {
  forEveryPage([this](const std::string &where, const std::vector<Item> &items) {
    expectReadable(where, items);
  });
}

// The loading page hides the page under it: at each window size its
// picture reaches every edge of the window, whatever the window's shape
// against the preview's, and no strip of the black cover shows.
TEST_F(PageLayout, TheLoadingPictureCoversTheWindow) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  for (const WindowSize &size : sizes) {
    windowOf(size);
    SCOPED_TRACE(size.name());
    switchTo(L"levelSelect");
    enter(L"levelLoading");
    run(0.6f);
    pagelayout::Box shown;
    for (const Item &item : measure({L"levelLoading"}))
      if (item.kind == Item::BACKDROP)
        shown.grow(item.box);
    const pagelayout::Box window{0.0f, 0.0f, float(size.width), float(size.height)};
    EXPECT_TRUE(window.inside(shown, 0.5f))
        << "the picture shows over " << shown.describe() << " of " << window.describe();
  }
}

// Where the loading page's preview meets the dimmed copy that covers the
// rest of a window of another shape, no edge runs down the window: the
// step across each of the preview's sides, between the lines of pixels
// along it, averaged along the side, is no larger than the steps between
// the lines near it. A window of the preview's own shape shows no copy.
TEST_F(PageLayout, TheLoadingPreviewMeetsItsCopyWithoutASeam) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  int sides = 0;
  for (const WindowSize &size : sizes) {
    windowOf(size);
    SCOPED_TRACE(size.name());
    switchTo(L"levelSelect");
    enter(L"levelLoading");
    run(0.6f);
    auto *loading = page<GUI::PageLevelLoading>(L"levelLoading");
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->state(), uint32_t(GUI::Page::ACTIVE));
    const Billboard2D *picture = loading->preview()->billboard();
    ASSERT_NE(picture, nullptr);
    const bool across = picture->size.x < float(size.width) - 0.5f;
    const bool down = picture->size.y < float(size.height) - 0.5f;
    if (!across && !down)
      continue;
    const pagecontrast::Frame frame;
    // Lines across the axis the copy shows on: columns, or rows.
    const int lines = across ? frame.width() : frame.height();
    const int along = across ? frame.height() : frame.width();
    auto shade = [&](int line, int at) {
      const pagecontrast::Rgb c = across ? frame.at(line, at) : frame.at(at, line);
      return double(c.r + c.g + c.b);
    };
    // The step from the line before to the line, averaged along it.
    auto step = [&](int line) {
      double sum = 0.0;
      for (int at = 0; at < along; ++at)
        sum += shade(line, at) - shade(line - 1, at);
      return std::fabs(sum / double(along));
    };
    const float extent = across ? picture->size.x : picture->size.y;
    const float middle = float(lines) / 2.0f;
    for (const float edge : {middle - extent / 2.0f, middle + extent / 2.0f}) {
      ++sides;
      const int at = int(std::lround(edge));
      double seam = 0.0;
      for (int line = at - 2; line <= at + 2; ++line)
        seam = std::max(seam, step(line));
      std::vector<double> near;
      for (int line = at - 16; line <= at + 16; ++line)
        if (std::abs(line - at) > 2 && line > 0 && line < lines)
          near.push_back(step(line));
      ASSERT_FALSE(near.empty());
      std::nth_element(near.begin(), near.begin() + long(near.size() / 2), near.end());
      const double usual = near[near.size() / 2];
      EXPECT_LE(seam, std::max(3.0 * usual, 3.0))
          << "the preview's side at " << edge << " steps by " << seam
          << " (red + green + blue, averaged along it); the lines near it by " << usual;
    }
  }
  EXPECT_GT(sides, 0) << "no window showed the copy";
}

// A caption whose letters come nearer its splat's edge than the margin is
// found: the pause page's "Continue" on its splat drawn as narrow as it
// once was, at each window size; on today's splat it is clear.
TEST_F(PageLayout, ACaptionNearItsSplatsEdgeIsFound) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  Billboard2DManager *billboards = Billboard2DManager::of(*Database::current());
  ASSERT_NE(billboards, nullptr);
  Billboard2D *splat = billboards->billboard(SYM(L"splatLarge3"));
  const float width = splat->size.x;
  const std::string nearEdge = "words of button \"Continue\"";
  auto faultsWith = [&](float splatWidth) {
    splat->size.x = splatWidth;
    std::string found;
    for (const std::string &fault : pagelayout::layoutFaults(measure({L"pause"})))
      if (fault.find(nearEdge) == 0)
        found += "\n  " + fault;
    splat->size.x = width;
    return found;
  };
  for (const WindowSize &size : sizes) {
    windowOf(size);
    SCOPED_TRACE(size.name());
    switchTo(L"game");
    enter(L"pause");
    run(1.0f);
    // The width the splat had when the letters were seen touching it: they
    // come within 3 pixels of its edge there, 5 on today's.
    const std::string narrow = faultsWith(110.0f);
    EXPECT_NE(narrow.find("pixels of the edge of its picture"), std::string::npos) << narrow;
    const std::string today = faultsWith(width);
    EXPECT_TRUE(today.empty()) << today;
  }
}

// Words laid across part of a picture a page's backdrop holds are found:
// the closing page's trophy under a line of words, which the paper and the
// faint rays alone under the same words are not.
TEST_F(PageLayout, WordsAcrossABackdropsPictureAreFound) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  windowOf(sizes[0]);
  switchTo(L"campaignComplete");
  run(2.0f);
  auto *closing = page<GUI::Page>(L"campaignComplete");
  ASSERT_NE(closing, nullptr);
  auto *words = new GUI::RichTextWidget;
  words->richText().format().setFont(SYM(L"fontMedium"));
  words->richText().format().color = math::Color::black;
  words->richText().setWidth(120.0f);
  words->richText().setText(String(L"Words here"));
  closing->addChild(words);
  const std::string overPicture = "lies over a picture of skeleton \"pageCampaignComplete\"";
  auto faultsAt = [&](float x, float y) {
    words->setPosition(math::Vector2(x, y));
    return joined(pagelayout::layoutFaults(measure({L"campaignComplete"})));
  };
  // The trophy stands 80 left of the middle and 100 below it, 112 across.
  const std::string across = faultsAt(60.0f, 150.0f);
  EXPECT_NE(across.find(overPicture), std::string::npos) << across;
  const std::string clear = faultsAt(120.0f, 235.0f);
  EXPECT_EQ(clear.find(overPicture), std::string::npos) << clear;
  closing->removeChild(words);
}

// White words without a rim of their own on the cream score page are found;
// the same words over the stroked font's dark rim, as the scores panel
// draws them, read.
TEST_F(PageLayout, WhiteWordsInAThinRimOnALightPageAreFound) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  windowOf(sizes[0]);
  switchTo(L"campaignStart");
  run(2.0f);
  auto *welcome = page<GUI::Page>(L"campaignStart");
  ASSERT_NE(welcome, nullptr);
  auto *words = new GUI::RichTextWidget;
  words->setPosition(math::Vector2(20.0f, 150.0f));
  words->richText().format().color = math::Color::white;
  words->richText().setWidth(280.0f);
  words->richText().setText(String(L"Complete this level to earn a score."));
  welcome->addChild(words);
  auto faultsIn = [&](const wchar_t *font) {
    text::TextFormat &format = words->richText().format();
    format.setFont(Symbol::intern(std::wstring(font) == L"fontSmallBare" ? L"fontSmall" : font));
    format.setBackground(nullptr);
    // A rim is drawn under the words where a page asks.
    if (std::wstring(font) == L"fontMediumStroke")
      GUI::setStrokeRim(format);
    words->richText().relayout();
    const std::vector<Item> items = measure({L"campaignStart"});
    std::vector<Item> own;
    for (const Item &item : items)
      if (item.owner == words)
        own.push_back(item);
    EXPECT_FALSE(own.empty());
    const pagecontrast::Frame frame;
    return joined(pagecontrast::contrastFaults(own, frame));
  };
  // The small font now carries no rim of its own: bare white words on the
  // cream page are found.
  const std::string thin = faultsIn(L"fontSmallBare");
  EXPECT_FALSE(thin.empty()) << thin;
  const std::string deep = faultsIn(L"fontMediumStroke");
  EXPECT_TRUE(deep.empty()) << deep;
  welcome->removeChild(words);
}

// The panel's words read at 1x on the cream page: drawn as the panel draws
// them, the counter of each "e", "a" and "o" (a pixel with a light stroke
// above and below it and left and right of it within the letter) shows
// the dark ground clear of the strokes, not a grey blend of strokes grown
// over it: at least 12:1 against the white fill, where the rim baked into
// the letters' cells left the "e" at 8:1.
TEST_F(PageLayout, ThePanelsLettersKeepTheirCountersOpen) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  for (const WindowSize &size : sizes) {
    windowOf(size);
    SCOPED_TRACE(size.name());
    switchTo(L"campaignStart");
    run(2.0f);
    auto *welcome = page<GUI::Page>(L"campaignStart");
    ASSERT_NE(welcome, nullptr);
    for (const wchar_t *letter : {L"e", L"a", L"o"}) {
      auto *words = new GUI::RichTextWidget;
      words->setPosition(math::Vector2(20.0f, 160.0f));
      text::TextFormat &format = words->richText().format();
      format.setFont(SYM(L"fontMediumStroke"));
      format.color = math::Color::white;
      GUI::setStrokeRim(format);
      words->richText().setWidth(280.0f);
      words->richText().setText(String(letter));
      welcome->addChild(words);
      pagelayout::Box box;
      for (const Item &item : measure({L"campaignStart"}))
        if (item.owner == words)
          for (const pagelayout::Quad &q : item.quads)
            if (pagelayout::nameOf(q.texture) == "fontDejaVuSansMediumStroke")
              box.grow(pagelayout::paintedBox(q));
      ASSERT_FALSE(box.empty());
      const pagecontrast::Frame frame;
      const double white = pagecontrast::luminance({255, 255, 255});
      auto light = [&](int x, int y) {
        return frame.holds(x, y) && pagecontrast::luminance(frame.at(x, y)) > 0.5;
      };
      double best = 0.0;
      const int x0 = int(std::floor(box.x0)), x1 = int(std::ceil(box.x1));
      const int y0 = int(std::floor(box.y0)), y1 = int(std::ceil(box.y1));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          if (!frame.holds(x, y) || light(x, y))
            continue;
          auto lightFrom = [&](int dx, int dy) {
            for (int px = x + dx, py = y + dy; px >= x0 && px < x1 && py >= y0 && py < y1;
                 px += dx, py += dy)
              if (light(px, py))
                return true;
            return false;
          };
          if (lightFrom(-1, 0) && lightFrom(1, 0) && lightFrom(0, -1) && lightFrom(0, 1))
            best =
                std::max(best, pagecontrast::ratio(white, pagecontrast::luminance(frame.at(x, y))));
        }
      EXPECT_GE(best, 12.0) << "the counter of \"" << gametest::utf8(String(letter)) << "\" in "
                            << box.describe();
      welcome->removeChild(words);
    }
  }
}

// The strip over the level: the score, the bonus sign and the time-bonus
// gauge with its word, the longest score a level makes, in the window and
// clear of each other; the word on its gauge.
TEST_F(PageLayout, TheScoreBarsWordsFitTheirPlaces) {
  ASSERT_EQ(engine->state(), uint32_t(Engine::PLAYING)) << log;
  Level *level = engine->level();
  ASSERT_NE(level, nullptr);
  quietly([&] { level->addScore(99999999, 0, math::Vector3()); });
  for (const WindowSize &size : sizes) {
    windowOf(size);
    SCOPED_TRACE(size.name());
    LayoutCanvas canvas;
    level->starDisplay().render(canvas);
    LayoutCanvas::Drawn drawn = canvas.take();
    // Parts by what draws them, in its order: the score's words, then the
    // bonus sign from its star on, then the gauge's word.
    GUI::Widget bar;
    std::vector<Item> items;
    pagelayout::Box gauge;
    int part = 1;
    for (const pagelayout::Quad &q : drawn.quads) {
      const bool words = pagelayout::isWords(q.texture);
      if (pagelayout::nameOf(q.texture) == "textTimeBonus")
        part = 3;
      else if (!words && part == 1)
        part = 2;
      items.push_back({words ? Item::TEXT : Item::PICTURE,
                       pagelayout::paintedBox(q),
                       &bar,
                       part,
                       part == 1   ? "the score"
                       : part == 2 ? "the bonus sign"
                                   : "the time bonus",
                       {q}});
    }
    EXPECT_EQ(part, 3) << "the score bar shows no time bonus";
    for (const pagelayout::Box &b : drawn.shapes)
      if (b.x1 - b.x0 < 0.5f * video::Window::screenSize().x)
        gauge.grow(b);
    const std::vector<std::string> faults = pagelayout::layoutFaults(items);
    EXPECT_TRUE(faults.empty()) << joined(faults);
    for (const Item &item : items)
      if (item.part == 3 && item.kind == Item::TEXT) {
        EXPECT_TRUE(item.box.inside(gauge))
            << item.box.describe() << " is not on the gauge " << gauge.describe();
      }
  }
}

// Each of the game's fonts has a glyph for every character its texts use.
TEST_F(PageLayout, EveryFontDrawsEveryCharacter) {
  FontFactory *fonts = FontFactory::of(*Database::current());
  ASSERT_NE(fonts, nullptr);
  for (const wchar_t *name : {L"font", L"fontBig", L"fontMedium", L"fontMediumStroke", L"fontSmall",
                              L"fontStroke", L"fontSystem"}) {
    Font *font = fonts->font(Symbol::intern(name));
    ASSERT_NE(font, nullptr) << gametest::utf8(String(name));
    std::string missing;
    for (unsigned c = 33; c < 127; ++c)
      if (font->glyphAdvance(c, false, 0.0f) <= 0.0f)
        missing += char(c);
    EXPECT_TRUE(missing.empty()) << gametest::utf8(String(name)) << " lacks " << missing;
  }
}

// The ratio the contrast check holds words to, on pairs whose ratios are
// known: the extremes, the grey that just fails on white, the sky blue the
// pages use on plum.
TEST(PageContrast, RatiosOfKnownPairs) {
  using pagecontrast::luminance;
  using pagecontrast::ratio;
  using pagecontrast::Rgb;
  const struct {
    Rgb a, b;
    double expected;
  } pairs[] = {
      {{255, 255, 255}, {0, 0, 0}, 21.0},       {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{128, 128, 128}, {255, 255, 255}, 3.95}, {{118, 118, 118}, {255, 255, 255}, 4.54},
      {{51, 179, 250}, {74, 28, 71}, 5.79},     {{90, 90, 90}, {90, 90, 90}, 1.0},
  };
  for (const auto &p : pairs)
    EXPECT_NEAR(ratio(luminance(p.a), luminance(p.b)), p.expected, 0.02)
        << pagecontrast::describe(p.a) << " on " << pagecontrast::describe(p.b);
}
