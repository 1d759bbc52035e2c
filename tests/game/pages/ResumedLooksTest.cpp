// What a resumed game's pages show: the game's own application with the
// data tree's pictures, fonts and skeletons loaded, at 320 x 480 and at
// 480 x 640, a level in play. Each page the game registers is shown where
// play shows it and saved. Every widget of it, the page itself among them,
// saved with its visible flag the other way resumes showing as its page
// shows undamaged (a widget play shows and hides as play gives it: taken,
// or derived again by its owner), every button that shows undamaged shows,
// and the game names the page and the widget it showed otherwise. Every
// name of an asset a page's record holds (a skeleton's, a billboard's
// prototype or texture, a text's font or halo), swapped for another asset's
// of the same kind, resumes drawn as undamaged, and the game says so. The
// campaign scores' mode buttons resume named as the page names them. Needs
// the generated data (texpack, fontmake, skeletonc and levelwriter on
// data/).

#include "FrontEndWorld.h"
#include "ResumedPagesSupport.h"
#include "ShownWhereItShows.h"
#include "billboard/Billboard2D.h"
#include "framework/Accelerometer.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gamesupport/PicturedTumblix.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/PushButton.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/ShellTestSupport.h"
#include "text/Font.h"
#include "texture/Texture.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace resumedpages;

std::string nameOf(Symbol name) { return name.isEmpty() ? "(none)" : utf8(name.toString()); }

std::string textPictures(const text::TextFormat &format) {
  return "font " + nameOf(format.font() ? format.font()->name() : Symbol()) + ", halo " +
         nameOf(format.background() ? format.background()->name() : Symbol()) +
         (format.visible ? "" : ", hidden") + (format.renderText ? "" : ", not drawn");
}

// The assets a widget is drawn with, and what part of a picture it shows.
std::string picturesOf(const GUI::Widget &w) {
  if (auto *skeleton = dynamic_cast<const GUI::SkeletonWidget *>(&w))
    return "skeleton " + nameOf(skeleton->skeletonName());
  if (auto *image = dynamic_cast<const GUI::Image *>(&w)) {
    const Billboard2D *b = image->billboard();
    if (!b)
      return "no billboard";
    std::string corners;
    for (const math::Vector2 &c : b->texCoords)
      corners += " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    return "billboard " + nameOf(b->prototype()) + ", texture " +
           nameOf(b->texture() ? b->texture()->name() : Symbol()) + ", corners" + corners;
  }
  if (auto *label = dynamic_cast<const GUI::Label *>(&w))
    return textPictures(label->text().format());
  if (auto *words = dynamic_cast<const GUI::RichTextWidget *>(&w))
    return textPictures(words->richText().format());
  return std::string();
}

// What a widget of a shown page shows: its own flag, whether it shows in
// its tree, and its pictures.
struct Look {
  const GUI::Widget *widget;
  bool visible;
  bool shows;
  std::string pictures;
};

// Each push button of the shown pages shows the face of its state, and
// only that one (none while dimmed without a dim face).
void expectFacesShowTheirButtonsStates() {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  for (Symbol name : pages.openPageNames())
    eachWidget(*pages.lookup(name), [](GUI::Widget &w) {
      auto *button = dynamic_cast<GUI::PushButton *>(&w);
      if (!button)
        return;
      for (int role = 0; role < GUI::PushButton::FACE_COUNT; ++role)
        if (const GUI::Widget *face = button->face(GUI::PushButton::Face(role))) {
          EXPECT_EQ(face->visible(), role == button->state())
              << "the face " << role << " of " << named(*button) << " in state " << button->state();
        }
    });
}

// The widgets whose visibility play gives and nothing derives again: the
// mark of the scores question's "Remember my answer", the player's choice
// not yet given; the level loading page's words, hidden as it enters and
// shown from its next frame on. Every other widget play shows and hides is
// derived again from what the game resumes with (a face from its button's
// state, an option's mark from the switch it shows, a tally's value from
// the tally, the saved campaigns' arrows from the saved campaigns).
bool takenAsSaved(Symbol page, const GUI::Widget &widget) {
  if (page == SYM(L"globalScoresRequest")) {
    auto *check = dynamic_cast<const GUI::CheckButton *>(widget.parent());
    return check && check->icon() == &widget;
  }
  return page == SYM(L"levelLoading") && dynamic_cast<const GUI::Label *>(&widget);
}

std::vector<Look> looksShown() {
  std::vector<Look> looks;
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  for (Symbol name : pages.openPageNames())
    eachWidget(*pages.lookup(name), [&](GUI::Widget &w) {
      looks.push_back(Look{&w, w.visible(), w.isVisibleInTree(), picturesOf(w)});
    });
  return looks;
}

// The names a kind of asset goes by, and whether one is of it.
struct AssetKind {
  const char *what;
  CorvaneDatabase::Kind kind;
  container::Vector<Symbol> names;
  bool holds(const std::string &name) const {
    for (Symbol s : names)
      if (utf8(s.toString()) == name)
        return true;
    return false;
  }
  // Another name of the kind than the one given.
  std::string other(const std::string &name) const {
    for (Symbol s : names)
      if (utf8(s.toString()) != name)
        return utf8(s.toString());
    return name;
  }
};

// A name in a saved record: a width byte of 1, its characters, a 0.
struct SavedName {
  uint32_t at;
  uint32_t size;
  std::string text;
};

std::vector<SavedName> namesIn(const std::string &bytes, uint32_t from, uint32_t to) {
  std::vector<SavedName> found;
  for (uint32_t at = from; at + 2 < to; ++at) {
    if (bytes[at] != '\x01')
      continue;
    uint32_t end = at + 1;
    while (end < to && bytes[end] >= '!' && bytes[end] <= '~')
      ++end;
    if (end == at + 1 || end >= to || bytes[end] != '\0')
      continue;
    found.push_back(SavedName{at, end + 1 - at, bytes.substr(at + 1, end - at - 1)});
    at = end;
  }
  return found;
}

std::string encoded(const std::string &name) { return '\x01' + name + std::string(1, '\0'); }

class ResumedLooks : public ResumedPages {
protected:
  // Loaded as the program loads, the pictures, the fonts and the skeletons
  // with it.
  void start() override {
    shelltest::startSdl();
    app = new PicturedTumblix(folder);
    framework::Shell::setInstance(new shelltest::TestShell);
    const std::string log = gametest::loadAsTheProgram(*app, String(CORVANE_SOURCE_DIR) + L"/data");
    ASSERT_EQ(app->state(), FRAMEWORK_RUNNING) << log;
    ASSERT_NE(Engine::instance(), nullptr) << log;
  }
  void TearDown() override {
    gametest::endLoaded();
    gltest::resetWindow();
  }
};

// Every widget of every page of the game, the page itself among them, with
// its visible flag saved the other way: the pause card's Continue hidden,
// the home menu's Play, the tutorial's OK, a modal card itself. The game
// resumes with every widget of every shown page showing as it did
// undamaged (a widget that play shows and hides derived again from what
// play left: a button's face from the button's state, an option's mark
// from its switch), but for one whose visibility play gives and nothing
// derives, which shows as saved; each button's faces show its state. Every button that showed
// shows, and the game names the page and the widget whose saved visibility it did not take.
TEST_F(ResumedLooks, EveryWidgetSavedShownOtherwiseShowsAsItsPageMakesIt) {
  uint32_t tried = 0, byPlay = 0, taken = 0;
  eachPageSaved([&](const SavedPage &savedPage) {
    const Symbol name = savedPage.name;
    const std::vector<Look> undamaged = looksShown();
    std::string said;
    for (size_t i = 0; i < savedPage.widgets.size(); ++i) {
      const GUI::Widget &damaged = *savedPage.widgets[i];
      SCOPED_TRACE(named(damaged));
      std::string bytes = savedPage.saved;
      const uint32_t flagAt = savedPage.places[i] + 4 + 4;
      ASSERT_TRUE(bytes[flagAt] == 0 || bytes[flagAt] == 1) << int(bytes[flagAt]);
      const bool savedShown = bytes[flagAt] == 0;
      bytes[flagAt] = char(savedShown ? 1 : 0);
      ++tried;
      ASSERT_TRUE(read(bytes, said)) << said;
      const std::vector<Look> resumed = looksShown();
      expectFacesShowTheirButtonsStates();
      ASSERT_EQ(resumed.size(), undamaged.size());
      for (size_t k = 0; k < resumed.size(); ++k) {
        const Look &was = undamaged[k], &is = resumed[k];
        ASSERT_EQ(was.widget, is.widget);
        if (is.widget == &damaged && takenAsSaved(name, damaged)) {
          EXPECT_EQ(is.visible, savedShown) << named(*is.widget) << " is not as saved";
        } else {
          EXPECT_EQ(is.visible, was.visible) << named(*is.widget) << " shows otherwise";
        }
        EXPECT_EQ(is.pictures, was.pictures) << named(*is.widget);
        if (was.shows && dynamic_cast<const GUI::Button *>(is.widget)) {
          EXPECT_TRUE(is.shows) << "the button " << named(*is.widget) << " does not show";
        }
      }
      const std::string line = "Snapshot: the page \"" + utf8(name.toString()) +
                               "\" shows its widgets as it makes them, not as saved: ";
      if (damaged.shownByPlay()) {
        ++byPlay;
        taken += takenAsSaved(name, damaged) ? 1 : 0;
        // Taken, or derived from what play left.
        EXPECT_EQ(said.find(line), std::string::npos) << said;
      } else {
        EXPECT_NE(said.find(line + loggedAs(damaged, *savedPage.page) + " was saved " +
                            (savedShown ? "shown" : "hidden")),
                  std::string::npos)
            << said;
      }
    }
  });
  EXPECT_GT(tried, 300u);
  // Faces, marks and tally values were among them.
  EXPECT_GT(byPlay, 20u);
  EXPECT_GT(taken, 0u);
}

// Every name of an asset that a saved page holds, each swapped for another
// asset's name of the same kind: a skeleton widget's skeleton, an image's
// billboard prototype (and, in its place, a texture of another picture), a
// label's or a rich text's font and halo. The game resumes with every
// widget of every shown page drawn with the pictures and fonts it showed
// undamaged, and names the page and the widget saved with others. The
// names are found in the bytes the writer gives, so a name field a kind
// adds later is tried too.
TEST_F(ResumedLooks, EveryAssetNameASavedPageHoldsSwappedResumesDrawnAsMade) {
  std::vector<AssetKind> kinds = {{"skeleton", CorvaneDatabase::SKELETONS, {}},
                                  {"billboard", CorvaneDatabase::BILLBOARDS, {}},
                                  {"font", CorvaneDatabase::FONTS, {}},
                                  {"texture", CorvaneDatabase::TEXTURES, {}}};
  for (AssetKind &kind : kinds) {
    kind.names = corvaneDatabase()->manager(kind.kind).findNames(String());
    ASSERT_GT(kind.names.size(), 1u) << kind.what;
  }
  std::map<std::string, uint32_t> triedOf;
  eachPageSaved([&](const SavedPage &savedPage) {
    const std::string &saved = savedPage.saved;
    const std::vector<Look> undamaged = looksShown();
    std::string said;
    for (size_t i = 0; i < savedPage.widgets.size(); ++i) {
      const GUI::Widget &damaged = *savedPage.widgets[i];
      const auto [from, to] = ownFields(*savedPage.widgets[i], savedPage.places[i]);
      for (const SavedName &found : namesIn(saved, from, to)) {
        // Of the kind that holds it; a billboard's name is its prototype's
        // when the flag before it says so, else its texture's.
        const AssetKind *kind = nullptr;
        const bool image = dynamic_cast<const GUI::Image *>(&damaged) != nullptr;
        for (const AssetKind &k : kinds)
          if (!kind && k.holds(found.text) &&
              (!image || (std::string(k.what) == "billboard") == (saved[found.at - 1] == 1)))
            kind = &k;
        if (!kind)
          continue;
        struct Swap {
          const AssetKind *kind;
          bool prototype;
        };
        std::vector<Swap> swaps = {{kind, true}};
        // A billboard named by its prototype, saved instead with a texture.
        if (std::string(kind->what) == "billboard")
          swaps.push_back({&kinds[3], false});
        for (const Swap &swap : swaps) {
          const std::string other = swap.kind->other(found.text);
          SCOPED_TRACE(named(damaged) + ": \"" + found.text + "\" saved as the " + swap.kind->what +
                       " \"" + other + "\"");
          std::string bytes = saved;
          bytes.replace(found.at, found.size, encoded(other));
          if (!swap.prototype)
            bytes[found.at - 1] = 0;
          ++triedOf[swap.kind->what];
          ASSERT_TRUE(read(bytes, said)) << said;
          const std::vector<Look> resumed = looksShown();
          ASSERT_EQ(resumed.size(), undamaged.size());
          for (size_t k = 0; k < resumed.size(); ++k) {
            EXPECT_EQ(resumed[k].pictures, undamaged[k].pictures) << named(*resumed[k].widget);
            EXPECT_EQ(resumed[k].visible, undamaged[k].visible) << named(*resumed[k].widget);
          }
          EXPECT_NE(said.find("Snapshot: the page \"" + utf8(savedPage.name.toString()) +
                              "\" shows the pictures and fonts it is made with, not as "
                              "saved: " +
                              loggedAs(damaged, *savedPage.page) + " was saved with others"),
                    std::string::npos)
              << said;
        }
      }
    }
  });
  // Skeletons, billboards, textures in their place and fonts were all
  // found and tried.
  for (const AssetKind &kind : kinds)
    EXPECT_GT(triedOf[kind.what], 0u) << kind.what;
}

// The campaign scores' two buttons saved with other words: each resumes
// named as the page names it, the campaign's "Total Score", the level's for
// the level played.
TEST_F(ResumedLooks, TheScoresModeButtonsResumeNamedAsThePageNamesThem) {
  ASSERT_NO_FATAL_FAILURE(play());
  const Symbol name = SYM(L"campaignScores");
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(saveWhereItShows(name, saved));
  std::string said;
  ASSERT_TRUE(read(saved, said)) << said;
  std::vector<GUI::ModeButtonAppearance *> faces;
  eachWidget(*page(name), [&](GUI::Widget &w) {
    if (auto *face = dynamic_cast<GUI::ModeButtonAppearance *>(&w))
      faces.push_back(face);
  });
  ASSERT_EQ(faces.size(), 6u);
  std::vector<std::string> named;
  for (const GUI::ModeButtonAppearance *face : faces)
    named.push_back(utf8(face->label()));
  EXPECT_EQ(named[0], "Total Score");
  EXPECT_EQ(named[3], "Level 1 High Score");
  for (GUI::ModeButtonAppearance *face : faces)
    face->setLabel(String(L"Level 70 High Score"));
  const std::string damaged = write();
  ASSERT_TRUE(read(damaged, said)) << said;
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(utf8(faces[i]->label()), named[i]) << "face " << i;
}

} // namespace
