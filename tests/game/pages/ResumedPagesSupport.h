#pragma once
// What the tests of resumed pages share: the game's own application with a
// player past the tutorial, a level in play on either of the two windows the
// game is made for, each page saved where play shows it; the widgets of a
// page in tree order as a failure names them, and where each widget's record
// lies in a saved game's bytes.

#include "FrontEndWorld.h"
#include "ShownWhereItShows.h"
#include "file/BufferBinary.h"
#include "file/TextBinary.h"
#include "framework/GameEngine.h"
#include "gamesupport/TestPages.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "support/TempFolder.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/gui/GamePages.h"
#include "tumblix/scores/UserProfile.h"
#include "video/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace resumedpages {

struct WindowSize {
  int width, height;
  std::string name() const { return std::to_string(width) + " x " + std::to_string(height); }
};
inline const WindowSize sizes[] = {{320, 480}, {480, 640}};

inline std::string utf8(const String &text) { return gametest::utf8(text); }

inline void eachWidget(GUI::Widget &widget, const std::function<void(GUI::Widget &)> &visit) {
  visit(widget);
  for (GUI::Widget *child : widget.children())
    eachWidget(*child, visit);
}

inline std::vector<GUI::Widget *> widgetsOf(GUI::Page &page) {
  std::vector<GUI::Widget *> widgets;
  eachWidget(page, [&](GUI::Widget &w) { widgets.push_back(&w); });
  return widgets;
}

// The widget as a failure names it: its name, else its kind and its place
// among its parent's children.
inline std::string named(const GUI::Widget &w) {
  if (!w.name().isEmpty())
    return "\"" + utf8(w.name().toString()) + "\"";
  const GUI::Widget *parent = w.parent();
  uint32_t index = 0;
  while (parent && index < parent->children().size() && parent->children()[index] != &w)
    ++index;
  return std::string(typeid(w).name()) + " (child " + std::to_string(index + 1) + " of " +
         (parent ? named(*parent) : std::string("none")) + ")";
}

// The widget as the game's log names it: "the widget "name"", else by its
// place among its parent's children up to the page or a named widget
// ("an unnamed widget (child 2 of child 1 of the page)"), "the page itself"
// for the page.
inline std::string loggedAs(const GUI::Widget &widget, const GUI::Page &page) {
  if (&widget == &page)
    return "the page itself";
  std::string path;
  const GUI::Widget *at = &widget;
  while (at != &page && at->name().isEmpty() && at->parent()) {
    const GUI::Widget &parent = *at->parent();
    uint32_t index = 0;
    while (index < parent.children().size() && parent.children()[index] != at)
      ++index;
    path += "child " + std::to_string(index + 1) + " of ";
    at = &parent;
  }
  const std::string name = at == &page ? std::string("the page")
                           : at->name().isEmpty()
                               ? std::string("a widget")
                               : "the widget \"" + utf8(at->name().toString()) + "\"";
  return path.empty() ? name : "an unnamed widget (" + path + name + ")";
}

// Where each widget's record begins in the bytes a snapshot written now
// holds, in tree order: the pages' records end the file, as the pages
// stand, each its name and its record; a page's widget record follows its state and state time, and
// a widget's children's records follow its position and flag, each kind
// adding its own after them.
inline std::vector<uint32_t> recordPlaces(const std::string &bytes, GUI::Page &target) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  std::string tail;
  uint32_t targetAt = 0;
  for (Symbol name : pages.openPagesAsStacked()) {
    file::BufferBinary out;
    file::write(name, out);
    const uint32_t nameBytes = out.size();
    pages.lookup(name)->serialize(out);
    if (name == target.name())
      targetAt = uint32_t(tail.size()) + nameBytes + 1 + 4;
    tail += gametest::bytesOf(out);
  }
  EXPECT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  const uint32_t start = uint32_t(bytes.size() - tail.size());
  std::vector<uint32_t> places;
  std::function<void(GUI::Widget &, uint32_t)> walk = [&](GUI::Widget &w, uint32_t at) {
    places.push_back(at);
    uint32_t child = at + 4 + 4 + 1;
    for (GUI::Widget *c : w.children()) {
      walk(*c, child);
      file::BufferBinary out;
      c->serialize(out);
      child += out.size();
    }
  };
  walk(target, start + targetAt);
  return places;
}

// The bytes of a widget's record that its kind adds after its children's
// records: from where to where in the bytes recordPlaces reads.
inline std::pair<uint32_t, uint32_t> ownFields(GUI::Widget &widget, uint32_t place) {
  uint32_t at = place + 4 + 4 + 1;
  for (GUI::Widget *c : widget.children()) {
    file::BufferBinary out;
    c->serialize(out);
    at += out.size();
  }
  file::BufferBinary whole;
  if (widget.page() == &widget)
    // A page's record starts with its state and state time.
    static_cast<GUI::Page &>(widget).GUI::Widget::serialize(whole);
  else
    widget.serialize(whole);
  return {at, place + whole.size()};
}

// The game's own application in a fresh folder holding a player past the
// tutorial, started as the program starts it on the data tree; a fixture
// that loads otherwise gives its own start and teardown.
class ResumedPages : public testing::Test {
protected:
  static constexpr float frame = 1.0f / 30.0f;

  void SetUp() override {
    gltest::canvas();
    gltest::resetWindow();
    FrontEnd::install(&frontEnd);
    writePlayer();
    ASSERT_NO_FATAL_FAILURE(start());
  }
  // A player past the tutorial, on file for the next start.
  void writePlayer() {
    UserProfile &profile = UserProfile::instance();
    profile.setLevelsUnlocked(2);
    file::BufferBinary bytes;
    profile.writeTo(bytes);
    folder.write("user.bin", gametest::bytesOf(bytes));
    UserProfile::destroy();
  }
  virtual void start() {
    app = new FolderTumblix(folder);
    const std::string log = gametest::startUp(*app, String(CORVANE_SOURCE_DIR) + L"/data");
    ASSERT_NE(Engine::instance(), nullptr) << log;
  }
  void TearDown() override {
    framework::GameEngine::deleteCurrent();
    gametest::tearDownGame();
    gltest::resetWindow();
  }

  // The window takes the size and the game builds its pages for it again,
  // as the program does.
  void windowOf(const WindowSize &size) {
    gltest::window().setSize(math::Vector2i(size.width, size.height));
    testing::internal::CaptureStderr();
    app->windowSizeChanged();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(video::Window::screenSize().x, float(size.width));
  }

  // The first level in play past its intro, nothing over it: what showed
  // before (kept through a change of window) put away.
  void play() {
    testing::internal::CaptureStderr();
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.pageNames())
      pages.lookup(name)->setState(GUI::Page::INACTIVE);
    Engine *engine = Engine::instance();
    engine->setMode(Engine::SINGLE_LEVEL);
    UserProfile::instance().setCurrentLevel(0);
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    screens.switchScreen(SYM(L"blank"));
    screens.switchScreen(SYM(L"game"));
    engine->restartLevel();
    for (int i = 0; i < 900 && !(engine->level() && engine->level()->state() == Level::PLAYING);
         ++i)
      engine->update(frame);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(engine->level(), nullptr) << log;
    ASSERT_EQ(engine->level()->state(), Level::PLAYING) << log;
  }

  // Every page the game registers, menu and in-game.
  static std::vector<Symbol> gamePages() {
    std::vector<Symbol> names;
    for (const container::Vector<Symbol> *list : {&GUI::menuPageList(), &GUI::gamePageList()})
      for (uint32_t i = 0; i < list->size(); ++i)
        names.push_back((*list)[i]);
    return names;
  }

  static GUI::Page *page(Symbol name) { return GUI::PageFactory::page(name); }

  std::string write() {
    file::BufferBinary out;
    app->writeSnapshot(out);
    return gametest::bytesOf(out);
  }

  // Taken or refused; what the game said either way.
  bool read(const std::string &bytes, std::string &said) {
    file::BufferBinary in;
    gametest::fill(in, bytes);
    String why;
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot(in, why);
    said = testing::internal::GetCapturedStderr() + utf8(why);
    return taken;
  }

  // The page saved where play shows it, as a resumed game saves it again
  // (the level loading page's preview fitted to the window, as its entry
  // fits it); one that resumes hidden (the fade over a resumed game) as
  // first saved, and shown so again.
  void saveWhereItShows(Symbol name, std::string &saved) {
    gametest::showWhereItShows(name);
    saved = write();
    std::string said;
    ASSERT_TRUE(read(saved, said)) << said;
    if (page(name)->state() == GUI::Page::ACTIVE)
      saved = write();
    else
      gametest::showWhereItShows(name);
  }

  // A page of the game saved where play shows it: its widgets in tree
  // order, the page itself first, and where each one's record begins in the
  // bytes saved.
  struct SavedPage {
    const WindowSize &size;
    Symbol name;
    // The size and the page, as a failure names them.
    std::string where;
    GUI::Page *page;
    std::string saved;
    std::vector<GUI::Widget *> widgets;
    std::vector<uint32_t> places;
  };

  // Every page the game registers, on each window with the first level in
  // play: saved where play shows it and read back, nothing said of it, then
  // given to `visit`, and read back again after it.
  void eachPageSaved(const std::function<void(const SavedPage &)> &visit) {
    for (const WindowSize &size : sizes) {
      ASSERT_NO_FATAL_FAILURE(windowOf(size));
      ASSERT_NO_FATAL_FAILURE(play());
      for (Symbol name : gamePages()) {
        const std::string where = size.name() + ", the page \"" + utf8(name.toString()) + "\"";
        SCOPED_TRACE(where);
        std::string saved;
        ASSERT_NO_FATAL_FAILURE(saveWhereItShows(name, saved));
        GUI::Page *shown = page(name);
        const SavedPage at{
            size, name, where, shown, saved, widgetsOf(*shown), recordPlaces(saved, *shown)};
        ASSERT_EQ(at.places.size(), at.widgets.size());
        // Each record begins with its widget's position.
        for (size_t i = 0; i < at.widgets.size(); ++i) {
          float x;
          std::memcpy(&x, &saved[at.places[i]], 4);
          ASSERT_EQ(x, at.widgets[i]->position().x) << named(*at.widgets[i]);
        }
        std::string said;
        ASSERT_TRUE(read(saved, said)) << said;
        EXPECT_EQ(said.find("Snapshot: the page"), std::string::npos) << said;
        visit(at);
        if (HasFatalFailure())
          return;
        // Back as it was saved.
        ASSERT_TRUE(read(saved, said)) << said;
      }
    }
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
};

} // namespace resumedpages
