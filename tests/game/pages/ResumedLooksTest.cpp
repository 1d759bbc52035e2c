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
#include "gamesupport/SavedFieldCases.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/PagePlacement.h"
#include "gui/PushButton.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/SavedFieldPlaces.h"
#include "support/SavedWidgetFields.h"
#include "support/ShellTestSupport.h"
#include "text/Font.h"
#include "text/RichText.h"
#include "texture/Texture.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/gui/BallMeter.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/gui/PagePause.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// The pause card saved naming another level than the one in play (as the
// tester options' Prev and Next Level left it under them) resumes naming
// the level in play, with the score recorded on it, whatever words were
// saved.
TEST_F(ResumedLooks, ThePauseCardResumesNamingTheLevelInPlay) {
  ASSERT_NO_FATAL_FAILURE(play());
  UserProfile::instance().setLevelScore(0, 12345);
  const Symbol name = SYM(L"pause");
  std::string saved;
  ASSERT_NO_FATAL_FAILURE(saveWhereItShows(name, saved));
  auto *pause = dynamic_cast<GUI::PagePause *>(page(name));
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(utf8(pause->levelLabel()->text().text()), "Level 1");
  EXPECT_EQ(utf8(pause->scoreLabel()->text().text()), "High score: 12,345");
  pause->levelLabel()->setText(String(L"Level 2"));
  pause->scoreLabel()->setText(String(L"High score: 0"));
  const std::string damaged = write();
  std::string said;
  ASSERT_TRUE(read(damaged, said)) << said;
  EXPECT_EQ(utf8(pause->levelLabel()->text().text()), "Level 1");
  EXPECT_EQ(utf8(pause->scoreLabel()->text().text()), "High score: 12,345");
}

// How a resumed game's page takes each field of its record: as play left
// it, as the page places the widget, draws it (its pictures and fonts) or
// makes it look; a widget's visibility as its page shows it, but for those
// play shows and hides.
enum class Taken { PLAY, PLACE, PICTURE, LOOK, SHOWN };

// Every field of a text's format, by the text that holds it.
void addTextFields(std::map<std::wstring, Taken> &fields, const std::wstring &text) {
  const std::pair<const wchar_t *, Taken> format[] = {
      {L"font", Taken::PICTURE},
      // Its bits say which fields follow, whether the text and its shadow
      // are drawn, its pixel snapping and whether its advance is fixed.
      {L"format mask", Taken::LOOK},
      {L"alignment", Taken::PLACE},
      {L"scale", Taken::PLACE},
      {L"colour", Taken::LOOK},
      {L"background font", Taken::PICTURE},
      {L"background offset", Taken::PLACE},
      {L"background colour", Taken::LOOK},
      {L"drop shadow offset", Taken::PLACE},
      {L"drop shadow colour", Taken::LOOK},
      {L"underline", Taken::LOOK},
      {L"underline colour", Taken::LOOK},
      {L"strikeout", Taken::LOOK},
      {L"blend", Taken::LOOK},
      {L"texture style", Taken::LOOK},
      {L"fixed advance", Taken::LOOK},
  };
  for (const auto &[field, taken] : format)
    fields[text + L"'s " + field] = taken;
}

// Every field of the records of the kinds of widget the game's pages hold,
// and how a resumed page takes it.
std::map<std::wstring, Taken> fieldsOfTheGamesPages() {
  std::map<std::wstring, Taken> fields = {
      {L"a page's state", Taken::PLAY},
      {L"a page's state time", Taken::PLAY},
      {L"a page's position", Taken::PLACE},
      {L"a page's visible flag", Taken::SHOWN},
      {L"a widget's position", Taken::PLACE},
      {L"a widget's visible flag", Taken::SHOWN},
      {L"a label's text's words", Taken::PLAY},
      {L"a rich text widget's flag byte", Taken::PLACE},
      {L"a rich text widget's text's flag byte", Taken::PLACE},
      {L"a rich text widget's text's wrap width", Taken::PLACE},
      {L"a rich text widget's text's line spacing", Taken::PLACE},
      {L"a rich text widget's text's words", Taken::PLAY},
      {L"an image's billboard flag", Taken::PICTURE},
      {L"an image's billboard's prototype flag", Taken::PICTURE},
      {L"an image's billboard's texture", Taken::PICTURE},
      {L"an image's billboard's size", Taken::PLACE},
      {L"an image's billboard's colour", Taken::PICTURE},
      {L"an image's billboard's scale", Taken::PLACE},
      {L"an image's billboard's rotation", Taken::PICTURE},
      {L"an image's billboard's blend", Taken::PICTURE},
      {L"an image's billboard's blend behaviour", Taken::PICTURE},
      {L"an image's billboard's texture style", Taken::PICTURE},
      {L"an image's billboard's texture corner", Taken::PICTURE},
      {L"an image's billboard's centring flag", Taken::PLACE},
      {L"an image's billboard's origin", Taken::PLACE},
      {L"an image's billboard's flips", Taken::PICTURE},
      {L"an image's billboard's position", Taken::PLACE},
      // Its pixel snapping, and whether a tint follows.
      {L"an image's flag byte", Taken::LOOK},
      {L"an image's colour", Taken::LOOK},
      {L"a skeleton widget's skeleton", Taken::PICTURE},
      // Whether it plays, and which values follow.
      {L"a skeleton widget's flag byte", Taken::LOOK},
      {L"a skeleton widget's time", Taken::PLAY},
      {L"a skeleton widget's time offset", Taken::LOOK},
      {L"a skeleton widget's scale", Taken::PLACE},
      {L"a skeleton widget's rotation", Taken::PLACE},
      {L"a skeleton widget's colour", Taken::LOOK},
      {L"a ball meter's mode", Taken::LOOK},
      {L"a ball meter's timer", Taken::PLAY},
      {L"a global scores widget's mode", Taken::PLAY},
      {L"a global scores widget's level", Taken::PLAY},
      {L"a global scores widget's saved campaign", Taken::PLAY},
      {L"a level list's level", Taken::PLAY},
      // Named as the page names the mode it stands for.
      {L"a mode button's label", Taken::PLAY},
      {L"a radio button's state", Taken::PLAY},
      {L"a radio button's activated flag", Taken::PLAY},
  };
  addTextFields(fields, L"a label's text");
  addTextFields(fields, L"a rich text widget's text");
  return fields;
}

text::TextFormat *formatOf(GUI::Widget &w) {
  if (auto *label = dynamic_cast<GUI::Label *>(&w))
    return &label->text().format();
  if (auto *words = dynamic_cast<GUI::RichTextWidget *>(&w))
    return &words->richText().format();
  return nullptr;
}

// A look a page gives a widget, changed within the range its reader takes.
struct LookDamage {
  std::string what;
  // The fields of the records it changes, as the test's table names them.
  std::vector<std::wstring> fields;
  // False for a widget of another kind.
  std::function<bool(GUI::Widget &)> damage;
  // What the log says of the page: the field as it names it, or null for a
  // place.
  const char *said;
  bool colour = false;
};

// A damage to the widgets of one kind: false for a widget of another.
template <class Kind, class Set> std::function<bool(GUI::Widget &)> on(Set set) {
  return [set](GUI::Widget &w) {
    auto *widget = dynamic_cast<Kind *>(&w);
    if (widget)
      set(*widget);
    return widget != nullptr;
  };
}

LookDamage textDamage(const std::string &what, const wchar_t *field, const char *said,
                      std::function<void(text::TextFormat &)> set, bool colour = false) {
  return LookDamage{what,
                    {std::wstring(L"a label's text's ") + field,
                     std::wstring(L"a rich text widget's text's ") + field},
                    [set](GUI::Widget &w) {
                      text::TextFormat *format = formatOf(w);
                      if (!format)
                        return false;
                      set(*format);
                      if (auto *words = dynamic_cast<GUI::RichTextWidget *>(&w))
                        words->richText().relayout();
                      return true;
                    },
                    said,
                    colour};
}

std::vector<LookDamage> lookDamages() {
  using Format = text::TextFormat;
  const math::Color clear(1.0f, 0.0f, 0.0f, 0.0f);
  std::vector<LookDamage> damages = {
      textDamage("a line under the text 64 pixels thick", L"underline", "text's underline at 64",
                 [](Format &f) { f.underline = 64.0f; }),
      textDamage("a line under the text -64 pixels thick", L"underline", "text's underline at -64",
                 [](Format &f) { f.underline = -64.0f; }),
      textDamage("a green line under the text", L"underline colour", "text's underline colour",
                 [](Format &f) { f.underlineColor = math::Color(0.0f, 1.0f, 0.0f, 1.0f); }),
      textDamage("a line through the text 64 pixels thick", L"strikeout", "text's strikeout at 64",
                 [](Format &f) { f.strikeout = 64.0f; }),
      textDamage("letters 64 pixels apart", L"fixed advance", "text's fixed advance at 64",
                 [](Format &f) {
                   f.fixedWidth = true;
                   f.fixedAdvance = 64.0f;
                 }),
      textDamage("letters -64 pixels apart", L"fixed advance", "text's fixed advance at -64",
                 [](Format &f) {
                   f.fixedWidth = true;
                   f.fixedAdvance = -64.0f;
                 }),
      textDamage(
          "a text seen through", L"colour", "text's colour",
          [clear](Format &f) { f.color = clear; }, true),
      textDamage("a halo seen through", L"background colour", "text's halo colour",
                 [clear](Format &f) { f.backgroundColor = clear; }),
      textDamage("a red shadow", L"drop shadow colour", "text's drop shadow",
                 [](Format &f) {
                   f.dropShadow = true;
                   f.dropShadowColor = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
                 }),
      textDamage("pixel snapping the other way", L"format mask", "text's pixel snapping",
                 [](Format &f) { f.snapToPixel = !f.snapToPixel; }),
      textDamage("an additive text", L"blend", "text's blend at 3",
                 [](Format &f) { f.setBlend(video::BLEND_ADDITIVE); }),
      textDamage("a text with its colour taken away", L"texture style", "text's texture style",
                 [](Format &f) { f.textureStyle = video::textureStyle::SUBTRACT_COLOR; }),
  };
  damages.push_back(LookDamage{"a rich text's lines 64 pixels apart",
                               {L"a rich text widget's text's line spacing"},
                               on<GUI::RichTextWidget>([](GUI::RichTextWidget &words) {
                                 words.richText().setLineSpacing(64.0f);
                               }),
                               nullptr});
  damages.push_back(
      LookDamage{"an image seen through",
                 {L"an image's colour"},
                 on<GUI::Image>([clear](GUI::Image &image) { image.setColor(clear); }),
                 "colour",
                 true});
  damages.push_back(LookDamage{
      "an image snapped the other way",
      {L"an image's flag byte"},
      on<GUI::Image>([](GUI::Image &image) { image.setSnapTranslation(!image.snapTranslation()); }),
      "pixel snapping"});
  damages.push_back(LookDamage{"a skeleton played the other way",
                               {L"a skeleton widget's flag byte"},
                               on<GUI::SkeletonWidget>([](GUI::SkeletonWidget &skeleton) {
                                 const float time = float(skeleton.animationTime());
                                 skeleton.setAnimate(!skeleton.animate());
                                 skeleton.setAnimationTime(time);
                               }),
                               "playing flag"});
  damages.push_back(LookDamage{"a skeleton a second and a half on",
                               {L"a skeleton widget's time offset"},
                               on<GUI::SkeletonWidget>([](GUI::SkeletonWidget &skeleton) {
                                 skeleton.setAnimationOffset(1.5f);
                               }),
                               "time offset at 1.5"});
  damages.push_back(LookDamage{
      "a skeleton seen through",
      {L"a skeleton widget's colour"},
      on<GUI::SkeletonWidget>([clear](GUI::SkeletonWidget &skeleton) { skeleton.setColor(clear); }),
      "colour",
      true});
  damages.push_back(LookDamage{"a ball meter in another mode",
                               {L"a ball meter's mode"},
                               on<GUI::BallMeter>([](GUI::BallMeter &meter) {
                                 meter.setMode(meter.mode() == GUI::BallMeter::NONE
                                                   ? GUI::BallMeter::STATIC
                                                   : GUI::BallMeter::NONE);
                               }),
                               "mode"});
  return damages;
}

// The page's own record as it stands.
std::string recordOf(const GUI::Page &page) {
  file::BufferBinary out;
  page.serialize(out);
  return gametest::bytesOf(out);
}

// Every look a page of the game gives its widgets, changed within the
// range a saved game is read in (the pause card's title with its letters
// 64 pixels apart either way, or a line 64 pixels thick under or through
// it; a text, an image or a skeleton seen through; a ball meter in another
// mode; a rich text's lines 64 pixels apart), on every widget of its kind
// of every page: the game resumes with the page as it makes it, its record
// as undamaged, and names the page, the first widget and the field in the
// log. A colour play gives (the bonus card's, the tester options' level
// line) resumes as it does with nothing else changed: as saved, or derived
// again. Every field the game's pages' records hold is one the table above
// says how a resumed page takes, and each look among them is tried.
TEST_F(ResumedLooks, EveryLookAPageMakesDamagedWithinItsRangeResumesAsMade) {
  const std::map<std::wstring, Taken> table = fieldsOfTheGamesPages();
  const std::vector<LookDamage> damages = lookDamages();
  std::map<std::string, uint32_t> triedOf;
  std::set<std::wstring> held, unknown;
  // The fields of the pages' records a saved game holds, by their kind's
  // names.
  // Read as read() reads, noting the fields.
  auto readNoting = [&](const std::string &bytes, std::string &said) {
    savedtest::NotingBuffer noting;
    savedtest::fill(noting, bytes);
    String why;
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot(noting, why);
    said = testing::internal::GetCapturedStderr() + utf8(why);
    bool inPages = false;
    for (const auto &[at, field] : noting.places()) {
      inPages = inPages || field == L"a page record's name";
      if (!inPages || field == L"a page record's name")
        continue;
      const std::wstring kind = gametest::ownerless(field);
      held.insert(kind);
      if (!table.count(kind))
        unknown.insert(kind);
    }
    return taken;
  };
  eachPageSaved([&](const SavedPage &savedPage) {
    GUI::Page &page = *savedPage.page;
    // A page that tells only of the run that saved it (the fade, the card
    // of a level that did not start) is put away as it is read: a later
    // start draws nothing of it.
    if (!page.outlastsItsRun())
      return;
    std::string said;
    ASSERT_TRUE(readNoting(savedPage.saved, said)) << said;
    const std::string undamaged = recordOf(page);
    for (const LookDamage &d : damages) {
      SCOPED_TRACE(d.what);
      // Every widget of its kind changed; a colour play gives is taken as
      // saved.
      const GUI::PagePlacement made(page);
      std::vector<GUI::Widget *> changed, byPlay;
      for (GUI::Widget *w : savedPage.widgets)
        if (d.damage(*w))
          (d.colour && w->coloredByPlay() ? byPlay : changed).push_back(w);
      if (changed.empty() && byPlay.empty())
        continue;
      const std::string damaged = write();
      // The page as made again, as a start finds it before it reads the
      // saved game; a look this leaves damaged resumes so, and fails below.
      made.applyTo(page);
      std::string expected = undamaged;
      // A colour play gives resumes as it does with nothing else changed:
      // as saved, or as its page derives it again.
      if (!byPlay.empty()) {
        ASSERT_TRUE(read(savedPage.saved, said)) << said;
        for (GUI::Widget *w : byPlay)
          d.damage(*w);
        ASSERT_TRUE(read(write(), said)) << said;
        expected = recordOf(page);
      }
      ASSERT_TRUE(readNoting(damaged, said)) << said;
      ++triedOf[d.what];
      EXPECT_TRUE(recordOf(page) == expected) << "the page resumes otherwise than made";
      if (!changed.empty()) {
        const std::string page = "Snapshot: the page \"" + utf8(savedPage.name.toString()) + "\" ";
        const std::string line =
            d.said ? page + "draws its widgets as it makes them, not as saved: " +
                         loggedAs(*changed[0], *savedPage.page) + " was saved with its " + d.said
                   : page + "is laid out for this window";
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
      }
      ASSERT_TRUE(read(savedPage.saved, said)) << said;
    }
  });
  // The fields were found, those a case set among them.
  EXPECT_GT(held.size(), 40u);
  EXPECT_TRUE(held.count(L"a label's text's fixed advance"));
  for (const std::wstring &field : unknown)
    ADD_FAILURE() << "a game page's record holds \"" << utf8(String(field.c_str()))
                  << "\", which the table does not say how a resumed page takes";
  for (const LookDamage &d : damages)
    EXPECT_GT(triedOf[d.what], 0u) << d.what << ": no page holds a widget of its kind";
  // Each look a page's record holds is tried.
  for (const std::wstring &field : held)
    if (table.count(field) && table.at(field) == Taken::LOOK) {
      bool tried = false;
      for (const LookDamage &d : damages)
        for (const std::wstring &f : d.fields)
          tried = tried || f == field;
      EXPECT_TRUE(tried) << utf8(String(field.c_str())) << " is a look no case tries";
    }
}

// A mode, a state or flags of a widget of a game's page holding what its
// writer never gives (the pause card's ball meter in mode 4, 200 or 255,
// which showed no meter; its card's skeleton with a flag bit none sets; a
// title's format with a bit past the last; a rich text's alignment byte
// with two alignments; the level list past the last level; the scores
// panel in a mode past the last): the saved game is refused whole, naming
// the page, the field and the value, and kept aside.
TEST_F(ResumedLooks, AWidgetsModeOrFlagsPastWhatItsWriterGivesAreRefusedNamingThem) {
  ASSERT_NO_FATAL_FAILURE(play());
  struct Case {
    const wchar_t *page;
    const wchar_t *field;
    uint32_t width;
    uint64_t value;
    // Set over what the field holds, not in its place.
    bool bits;
    std::string said;
  };
  const Case cases[] = {
      {L"pause", L"a ball meter's mode", 1, 4, false, "a ball meter's mode is 4, past its last, 3"},
      {L"pause", L"a ball meter's mode", 1, 200, false,
       "a ball meter's mode is 200, past its last, 3"},
      {L"pause", L"a ball meter's mode", 1, 255, false,
       "a ball meter's mode is 255, past its last, 3"},
      {L"pause", L"a skeleton widget's flag byte", 1, 0x40, true,
       "a skeleton widget's flag byte is "},
      {L"pause", L"a skeleton widget's flag byte", 1, 0x80, true,
       "with bits no writer sets (0x80; its writer sets only 0x3f)"},
      {L"pause", L"a label's text's format mask", 4, 0x40000, true,
       "with bits no writer sets (0x40000; its writer sets only 0x3ffff)"},
      {L"levelFailed", L"a rich text widget's flag byte", 1, 3, false,
       "a rich text widget's flag byte is 3, none its writer gives"},
      {L"levelSelect", L"a level list's level", 1, 70, false,
       "a level list's level is 70, past its last, 69"},
      {L"levelSelect", L"a global scores widget's mode", 1, 6, false,
       "a global scores widget's mode is 6, past its last, 5"},
  };
  for (const Case &c : cases) {
    const Symbol name = Symbol::intern(c.page);
    SCOPED_TRACE(utf8(name.toString()) + ": " + utf8(String(c.field)) + " " +
                 std::to_string(c.value));
    std::string saved;
    ASSERT_NO_FATAL_FAILURE(saveWhereItShows(name, saved));
    savedtest::NotingBuffer noting;
    savedtest::fill(noting, saved);
    String why;
    ASSERT_TRUE(app->snapshotReadsBack(noting, why)) << utf8(why);
    uint32_t at = 0;
    bool found = false;
    for (const auto &[place, field] : noting.places())
      if (!found && gametest::ownerless(field) == c.field) {
        at = place;
        found = true;
      }
    ASSERT_TRUE(found);
    const uint64_t value = c.bits ? savedtest::valueAt(saved, at, c.width) | c.value : c.value;
    const std::string damaged = savedtest::withValue(saved, at, c.width, value);
    folder.write("snapshot.bin", damaged);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app->readSnapshot());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string refused =
        "Snapshot refused: the page \"" + utf8(name.toString()) + "\": " + utf8(String(c.field));
    EXPECT_NE(said.find(refused), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find(". It is kept as snapshot.bin.damaged."), std::string::npos) << said;
    EXPECT_FALSE(folder.exists("snapshot.bin"));
    EXPECT_EQ(folder.read("snapshot.bin.damaged"), damaged);
    std::filesystem::remove(folder.path("snapshot.bin.damaged"));
  }
}

} // namespace
