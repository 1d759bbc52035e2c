// Where a resumed game's pages put their widgets: the game's own application
// with the data tree's pictures, fonts and skeletons, at 320 x 480 and at
// 480 x 640, a level in play. Each page the game registers is shown where
// play shows it (on its screen, or over the screen the game raises it on)
// and saved; every widget of it, the page itself among them, saved at
// a place no page gives (the window's right edge, the larger window's, the
// far bound, just below the window) resumes where it stands undamaged, its
// buttons in the window, and the game says which page it laid out anew. A
// page that play moves keeps a saved place play could give it. A game saved
// on one window and resumed on the other shows each page as one saved on
// that window does, the pause card as it shows when entered there. Needs
// the generated data (texpack, fontmake, skeletonc and levelwriter on
// data/).

#include "FrontEndWorld.h"
#include "ResumedPagesSupport.h"
#include "ShownWhereItShows.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/TestPages.h"
#include "gui/Border.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/PagePlacement.h"
#include "gui/Popup.h"
#include "gui/SkeletonWidget.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/BonusCardPlace.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/PageOptionsTester.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/scores/UserProfile.h"
#include "video/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace resumedpages;

// What a shown widget stands at: its origin and its laid-out box in the
// window.
struct WidgetView {
  const GUI::Widget *widget;
  math::Vector2 at;
  math::Rectangle box;
  bool shows;
};

struct PageView {
  GUI::Page *page;
  std::vector<WidgetView> widgets;
  GUI::PagePlacement placement;
};

PageView viewOf(GUI::Page &page) {
  PageView view{&page, {}, GUI::PagePlacement(page)};
  eachWidget(page, [&](GUI::Widget &w) {
    view.widgets.push_back(
        WidgetView{&w, w.toScreen(math::Vector2()), w.screenRectangle(), w.isVisibleInTree()});
  });
  return view;
}

bool same(const math::Vector2 &a, const math::Vector2 &b) { return a.x == b.x && a.y == b.y; }

bool same(const math::Rectangle &a, const math::Rectangle &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string shown(const math::Vector2 &v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

std::string shown(const math::Rectangle &r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

class ResumedPlaces : public ResumedPages {
protected:
  static std::vector<PageView> viewShown() {
    std::vector<PageView> views;
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPageNames())
      views.push_back(viewOf(*pages.lookup(name)));
    return views;
  }

  // The same widgets, standing alike in the window.
  static void expectAlike(const std::vector<PageView> &expected, const std::vector<PageView> &got,
                          const std::string &where) {
    ASSERT_EQ(expected.size(), got.size()) << where;
    for (size_t p = 0; p < expected.size(); ++p) {
      const PageView &a = expected[p], &b = got[p];
      ASSERT_EQ(a.page, b.page) << where;
      const std::string at = where + ", the page \"" + utf8(a.page->name().toString()) + "\"";
      const GUI::Widget *differs = a.placement.firstDifference(b.placement);
      EXPECT_EQ(differs, nullptr) << at << ": placed otherwise: " << named(*differs);
      ASSERT_EQ(a.widgets.size(), b.widgets.size()) << at;
      for (size_t i = 0; i < a.widgets.size(); ++i) {
        const WidgetView &x = a.widgets[i], &y = b.widgets[i];
        EXPECT_TRUE(same(x.at, y.at) && same(x.box, y.box))
            << at << ": " << named(*x.widget) << " stands at " << shown(y.at) << " in "
            << shown(y.box) << ", not at " << shown(x.at) << " in " << shown(x.box);
      }
    }
  }
};

// Every widget of every page of the game, the page itself among them, saved
// at a place no page gives it: at the window's right edge, at the larger
// window's, at the far bound of a saved place and just below the window.
// The game resumes with every widget of every shown page where it stands
// undamaged, each button that shows inside the window, and says which page
// it laid out anew. A page that play moves (the tester options, dragged by
// their popup) keeps a saved place only where its whole popup shows.
TEST_F(ResumedPlaces, EveryWidgetOfEveryPageSavedAwayResumesWhereItStands) {
  uint32_t tried = 0;
  eachPageSaved([&](const SavedPage &savedPage) {
    const WindowSize &size = savedPage.size;
    const Symbol name = savedPage.name;
    const std::string &where = savedPage.where;
    const std::vector<GUI::Widget *> &widgets = savedPage.widgets;
    const float w = float(size.width), h = float(size.height);
    struct Damage {
      const char *what;
      int axis;
      float value;
    };
    const Damage damages[] = {{"at the window's right edge", 0, w},
                              {"at the larger window's right edge", 0, 640.0f},
                              {"at the far bound", 0, 2560.0f},
                              {"just below the window", 1, -1.0f}};
    const std::vector<PageView> undamaged = viewShown();
    const math::Vector2 pagePlace = savedPage.page->position();
    std::string said;

    for (size_t i = 0; i < widgets.size(); ++i)
      for (const Damage &d : damages) {
        const std::string which = named(*widgets[i]) + " " + d.what;
        SCOPED_TRACE(which);
        std::string bytes = savedPage.saved;
        float was;
        std::memcpy(&was, &bytes[savedPage.places[i] + 4 * d.axis], 4);
        if (was == d.value)
          continue;
        std::memcpy(&bytes[savedPage.places[i] + 4 * d.axis], &d.value, 4);
        ++tried;
        if (!read(bytes, said)) {
          // A refusal names the page and the widget.
          EXPECT_NE(said.find("the page \"" + utf8(name.toString()) + "\""), std::string::npos)
              << said;
          continue;
        }
        const std::vector<PageView> resumed = viewShown();
        GUI::Page *p = page(name);
        // Only a page play moves keeps a place of its own, the one saved,
        // where its whole popup shows in the window; any other stands as it
        // did, below.
        if (i == 0 && name == SYM(L"optionsTester") && !same(p->position(), pagePlace)) {
          math::Vector2 place = pagePlace;
          (d.axis == 0 ? place.x : place.y) = d.value;
          EXPECT_TRUE(same(p->position(), place));
          math::Rectangle frame =
              static_cast<GUI::PageOptionsTester *>(p)->popup()->frame()->screenRectangle();
          EXPECT_TRUE(frame.x >= 0.0f && frame.x + frame.width <= w && frame.y >= 0.0f &&
                      frame.y + frame.height <= h);
          // Its widgets stand in it as they did. (Back where it stood for
          // the next read, which lays it out from where it stands.)
          p->setPosition(pagePlace);
          expectAlike(undamaged, viewShown(), where + ", " + which);
          continue;
        }
        expectAlike(undamaged, resumed, where + ", " + which);
        for (const PageView &view : resumed)
          for (const WidgetView &v : view.widgets)
            if (v.shows && dynamic_cast<const GUI::Button *>(v.widget)) {
              EXPECT_TRUE(v.at.x >= 0.0f && v.at.x <= w && v.at.y >= 0.0f && v.at.y <= h)
                  << "the button " << named(*v.widget) << " stands at " << shown(v.at);
            }
        // Not placed otherwise in silence.
        EXPECT_NE(said.find("Snapshot: the page \"" + utf8(name.toString()) +
                            "\" is laid out for this window (" + std::to_string(size.width) +
                            " x " + std::to_string(size.height) + "), not as saved: "),
                  std::string::npos)
            << said;
        // By its name, the first (the only) one saved elsewhere.
        const std::string saidOf =
            i == 0 ? std::string("the page itself was saved elsewhere")
            : widgets[i]->name().isEmpty()
                ? std::string("an unnamed widget (child ")
                : "the widget \"" + utf8(widgets[i]->name().toString()) + "\" was saved elsewhere";
        EXPECT_NE(said.find(saidOf), std::string::npos) << said;
      }
  });
  EXPECT_GT(tried, 1000u);
}

// The places play moves a page to: the bonus card over the middle or a
// fifth of the window above or below it, the tester options wherever their
// whole popup shows. Saved there they are kept; saved elsewhere
// the page stands where it was laid out, and the game says so.
TEST_F(ResumedPlaces, APageThatPlayMovesKeepsAPlacePlayGivesIt) {
  for (const WindowSize &size : sizes) {
    windowOf(size);
    ASSERT_NO_FATAL_FAILURE(play());
    const math::Vector2 window(float(size.width), float(size.height));
    GUI::Page *tester = page(SYM(L"optionsTester"));
    gametest::showWhereItShows(SYM(L"optionsTester"));
    const math::Rectangle frame =
        static_cast<GUI::PageOptionsTester *>(tester)->popup()->frame()->screenRectangle();
    const math::Vector2 centre = tester->position();
    ASSERT_GT(frame.width, 0.0f);
    struct Case {
      const char *what;
      Symbol page;
      math::Vector2 place;
      bool kept;
    };
    const math::Vector2 bonusMiddle = bonuscard::place(window, bonuscard::MIDDLE);
    const Case cases[] = {
        {"the bonus card above the middle", SYM(L"bonusCharge"),
         bonuscard::place(window, bonuscard::ABOVE), true},
        {"the bonus card below the middle", SYM(L"bonusCharge"),
         bonuscard::place(window, bonuscard::BELOW), true},
        {"the bonus card over the middle", SYM(L"bonusCharge"), bonusMiddle, true},
        {"the bonus card a pixel off the middle", SYM(L"bonusCharge"),
         bonusMiddle + math::Vector2(1.0f, 0.0f), false},
        {"the bonus card at the window's corner", SYM(L"bonusCharge"), window, false},
        {"the tester options dragged to the window's left edge", SYM(L"optionsTester"),
         centre - math::Vector2(frame.x, 0.0f), true},
        {"the tester options dragged to the window's bottom", SYM(L"optionsTester"),
         centre - math::Vector2(0.0f, frame.y), true},
        {"the tester options dragged a pixel past the left edge", SYM(L"optionsTester"),
         centre - math::Vector2(frame.x + 1.0f, 0.0f), false},
        {"the tester options dragged left until a pixel of the frame shows", SYM(L"optionsTester"),
         centre - math::Vector2(frame.x + frame.width - 1.0f, 0.0f), false},
        {"the tester options dragged down until a pixel of the frame shows", SYM(L"optionsTester"),
         centre - math::Vector2(0.0f, frame.y + frame.height - 1.0f), false},
        {"the tester options dragged up just off the window", SYM(L"optionsTester"),
         centre + math::Vector2(0.0f, window.y - frame.y), false},
        {"the tester options at the far bound", SYM(L"optionsTester"),
         math::Vector2(2560.0f, 2560.0f), false},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(size.name() + ", " + c.what);
      GUI::Page *p = page(c.page);
      gametest::showWhereItShows(c.page);
      const math::Vector2 laidOut = p->position();
      p->setPosition(c.place);
      const std::string saved = write();
      p->setPosition(laidOut);
      std::string said;
      ASSERT_TRUE(read(saved, said)) << said;
      EXPECT_TRUE(same(p->position(), c.kept ? c.place : laidOut)) << shown(p->position());
      const std::string line = "Snapshot: the page \"" + utf8(c.page.toString()) +
                               "\" is laid out for this window (" + std::to_string(size.width) +
                               " x " + std::to_string(size.height) +
                               "), not as saved: the page itself was saved elsewhere";
      if (c.kept) {
        EXPECT_EQ(said.find("Snapshot: the page"), std::string::npos) << said;
      } else {
        EXPECT_NE(said.find(line), std::string::npos) << said;
      }
    }
  }
}

// A page a page script built, whose widgets a drag widget or its script
// may have moved, takes its widgets' places as saved, laid out as the page
// factory's own reader lays it out, and nothing is said of it.
TEST_F(ResumedPlaces, APageAScriptBuiltTakesItsWidgetsPlacesAsSaved) {
  ASSERT_NO_FATAL_FAILURE(play());
  GUI::Page *scripted = gametest::addPage(L"scripted");
  auto *moved = new GUI::Widget;
  moved->setName(SYM(L"dragged"));
  moved->setPosition(math::Vector2(10.0f, 10.0f));
  scripted->addChild(moved);
  gametest::showWhereItShows(SYM(L"scripted"));
  moved->setPosition(math::Vector2(300.0f, -5.0f));
  const std::string saved = write();
  moved->setPosition(math::Vector2(10.0f, 10.0f));
  std::string said;
  ASSERT_TRUE(read(saved, said)) << said;
  EXPECT_TRUE(same(moved->position(), math::Vector2(300.0f, -5.0f))) << shown(moved->position());
  EXPECT_EQ(said.find("Snapshot: the page"), std::string::npos) << said;
}

// A game saved on one window and resumed on the other: each page of the
// game shows as one saved on that window does, the card, its title and the
// buttons laid out for it, and the game says it laid it out anew. The pause
// card stands as it does when entered there: Continue at the middle less 60
// and half the height, the card stretched to the window's width.
TEST_F(ResumedPlaces, AGameSavedOnOneWindowResumesLaidOutForTheOther) {
  const std::pair<WindowSize, WindowSize> changes[] = {{sizes[1], sizes[0]}, {sizes[0], sizes[1]}};
  for (const auto &[from, to] : changes) {
    SCOPED_TRACE("saved at " + from.name() + ", resumed at " + to.name());
    windowOf(from);
    ASSERT_NO_FATAL_FAILURE(play());
    std::vector<std::pair<Symbol, std::string>> savedThere;
    for (Symbol name : gamePages()) {
      gametest::showWhereItShows(name);
      savedThere.emplace_back(name, write());
    }
    windowOf(to);
    const math::Vector2 window(float(to.width), float(to.height));

    // The pause card, entered here.
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol other : pages.pageNames())
      if (other != SYM(L"game"))
        pages.lookup(other)->setState(GUI::Page::INACTIVE);
    auto *pause = dynamic_cast<GUI::PagePause *>(page(SYM(L"pause")));
    ASSERT_NE(pause, nullptr);
    pause->enter();
    const PageView entered = viewOf(*pause);
    for (const auto &[name, bytes] : savedThere) {
      if (name != SYM(L"pause"))
        continue;
      std::string said;
      ASSERT_TRUE(read(bytes, said)) << said;
      EXPECT_NE(said.find("Snapshot: the page \"pause\" is laid out for this window (" +
                          std::to_string(to.width) + " x " + std::to_string(to.height) + ")"),
                std::string::npos)
          << said;
      expectAlike({entered}, {viewOf(*pause)}, "the pause card entered here");
      const GUI::Widget *resume = pause->findWidget(SYM(L"continue"));
      ASSERT_NE(resume, nullptr);
      EXPECT_TRUE(same(resume->toScreen(math::Vector2()),
                       math::Vector2(0.5f * window.x - 60.0f, 0.5f * window.y)))
          << shown(resume->toScreen(math::Vector2()));
      const GUI::SkeletonWidget *card = nullptr;
      for (GUI::Widget *child : pause->children())
        if (auto *skeleton = dynamic_cast<GUI::SkeletonWidget *>(child))
          card = card ? card : skeleton;
      ASSERT_NE(card, nullptr);
      EXPECT_TRUE(same(card->scale(), math::Vector2(window.x / 320.0f, 1.0f)))
          << shown(card->scale());
    }

    // Every page, against one saved here.
    for (const auto &[name, bytes] : savedThere) {
      SCOPED_TRACE("the page \"" + utf8(name.toString()) + "\"");
      gametest::showWhereItShows(name);
      const std::string here = write();
      std::string said;
      ASSERT_TRUE(read(here, said)) << said;
      const std::vector<PageView> savedHere = viewShown();
      GUI::Page *p = page(name);
      const math::Vector2 placeHere = p->position();
      ASSERT_TRUE(read(bytes, said)) << said;
      // A page play moves (the tester options, dragged by their popup) keeps
      // the place it was saved at when play could have left it there on
      // this window too: its widgets stand in it as in one saved here.
      if (!same(p->position(), placeHere)) {
        EXPECT_EQ(name, SYM(L"optionsTester")) << "the page keeps " << shown(p->position());
        EXPECT_TRUE(p->keepsSavedPlace(p->position()));
        p->setPosition(placeHere);
      }
      expectAlike(savedHere, viewShown(), "saved at " + from.name());
    }
  }
}

} // namespace

// The window changes size in play: every page of the game shown where play
// shows it, and the tester options opened over the pause card, come back
// through the rebuild of the pages for the new window as the same game saved
// on the old window resumes on the new (but for the pause card a resume
// raises over play, and the pages that tell only of the run that saved the
// game, the fade and the card of a level that did not start, which a resume
// puts away and the rebuild keeps): the same pages shown, in their states
// and state times, stacked as they stood (the tester options over the card),
// each laid out for the new window.
TEST_F(ResumedPlaces, AWindowThatChangesSizeKeepsThePagesShownAsTheyStood) {
  const std::pair<WindowSize, WindowSize> changes[] = {{sizes[0], sizes[1]}, {sizes[1], sizes[0]}};
  struct Shown {
    std::string name;
    uint32_t state;
    float stateTime;
    bool operator==(const Shown &) const = default;
  };
  auto shownNow = [] {
    std::vector<Shown> now;
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPagesAsStacked()) {
      const GUI::Page &p = *pages.lookup(name);
      now.push_back(Shown{utf8(name.toString()), p.state(), float(p.stateTime())});
    }
    return now;
  };
  auto listed = [](const std::vector<Shown> &shown) {
    std::string text;
    for (const Shown &s : shown)
      text +=
          " " + s.name + " (" + std::to_string(s.state) + ", " + std::to_string(s.stateTime) + ")";
    return text;
  };
  // Each page once, the window growing and shrinking by turns; the tester
  // options over the pause card both ways.
  std::vector<std::pair<std::string, std::vector<Symbol>>> cases;
  for (Symbol name : gamePages())
    cases.push_back({"the page \"" + utf8(name.toString()) + "\"", {name}});
  for (int way = 0; way < 2; ++way)
    cases.push_back(
        {"the tester options over the pause card", {SYM(L"pause"), SYM(L"optionsTester")}});
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  ASSERT_NO_FATAL_FAILURE(play());
  for (size_t c = 0; c < cases.size(); ++c) {
    const auto &[what, opened] = cases[c];
    const auto &[from, to] = changes[c % 2];
    SCOPED_TRACE(what + ", from " + from.name() + " to " + to.name());
    if (video::Window::screenSize().x != float(from.width))
      windowOf(from);
    gametest::showWhereItShows(opened[0]);
    // Each shown a while, the next over the one before.
    for (Symbol later : opened) {
      gametest::showAsPlayShows(*pages.lookup(later));
      for (int i = 0; i < 10; ++i)
        pages.update(frame);
    }
    const std::string saved = write();
    windowOf(to);
    std::vector<Shown> resized = shownNow();
    std::vector<PageView> placed = viewShown();
    for (Symbol name : opened)
      if (!pages.lookup(name)->outlastsItsRun()) {
        EXPECT_TRUE(std::any_of(resized.begin(), resized.end(),
                                [&](const Shown &s) { return s.name == utf8(name.toString()); }))
            << "the rebuild put away " << utf8(name.toString());
      }
    std::erase_if(resized, [&](const Shown &s) {
      for (Symbol name : pages.pageNames())
        if (utf8(name.toString()) == s.name)
          return !pages.lookup(name)->outlastsItsRun();
      return false;
    });
    std::erase_if(placed, [](const PageView &v) { return !v.page->outlastsItsRun(); });
    std::string said;
    ASSERT_TRUE(read(saved, said)) << said;
    std::vector<Shown> resumed = shownNow();
    std::vector<PageView> resumedPlaced = viewShown();
    if (std::find_if(resized.begin(), resized.end(),
                     [](const Shown &s) { return s.name == "pause"; }) == resized.end()) {
      std::erase_if(resumed, [](const Shown &s) { return s.name == "pause"; });
      std::erase_if(resumedPlaced,
                    [](const PageView &v) { return v.page->name() == SYM(L"pause"); });
    }
    EXPECT_EQ(resized, resumed) << "resized:" << listed(resized) << "\nresumed:" << listed(resumed);
    expectAlike(resumedPlaced, placed, "resized");
    // Every button shown in the window, and the tester options' popup whole
    // in it: laid out for it, not where it stood on the old one.
    const float w = float(to.width), h = float(to.height);
    for (const PageView &view : placed)
      for (const WidgetView &v : view.widgets)
        if (v.shows && dynamic_cast<const GUI::Button *>(v.widget)) {
          EXPECT_TRUE(v.at.x >= 0.0f && v.at.x <= w && v.at.y >= 0.0f && v.at.y <= h)
              << "the button " << named(*v.widget) << " stands at " << shown(v.at);
        }
    auto *tester = static_cast<GUI::PageOptionsTester *>(page(SYM(L"optionsTester")));
    if (tester->state() == GUI::Page::ACTIVE) {
      const math::Rectangle frame = tester->popup()->frame()->screenRectangle();
      EXPECT_TRUE(frame.x >= 0.0f && frame.x + frame.width <= w && frame.y >= 0.0f &&
                  frame.y + frame.height <= h)
          << "the tester options' popup stands in " << shown(frame);
    }
  }
}
