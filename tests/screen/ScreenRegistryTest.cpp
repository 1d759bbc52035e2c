/*
 * Tests ScreenRegistry: factories registered by name build screens from dictionaries, switchScreen
 * moves between screens, and loadScreens builds a whole set from a script array. On each real
 * switch, listeners get a leaving and an entered call, and the old screen's leave runs. TestScreen
 * records each leave in the file-level g_left, and Recorder keeps its listener calls in order. The
 * Registry helper clears g_left and destroys the registry singleton when built and again when
 * destroyed, so each test starts with only the home and game factories. Log text is captured from
 * stderr, and tests count the messages in it.
 */
#include "screen/ScreenRegistry.h"
#include "framework/BetaLog.h"
#include "quip/Interpreter.h"
#include "quip/Parser.h"
#include "quip/ScriptManager.h"
#include "screen/Screen.h"
#include "support/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shelltest;
using screen::Screen;
using screen::ScreenRegistry;

namespace {

// Holds one "name>next" entry per leave; it is global because the factory is a plain function that
// cannot hand a recorder to the screen.
std::vector<std::string> g_left;

class TestScreen : public Screen {
public:
  void leave(Symbol next) override {
    g_left.push_back(narrow(m_name.toString()) + ">" + narrow(next.toString()));
  }
};

// The screen takes its name from the dictionary's name key through load.
Screen *makeTestScreen(const quip::Dictionary &dictionary) {
  Screen *screen = new TestScreen;
  screen->load(dictionary);
  return screen;
}

// Keeps one text per listener call in order, so two recorders can be compared call for call.
struct Recorder : screen::ScreenListener {
  void screenLeaving(Screen *leaving, Symbol next) override {
    calls.push_back("leaving " + narrow(leaving->name().toString()) + " for " +
                    narrow(next.toString()));
  }
  void screenEntered(Screen *current, Symbol previous) override {
    calls.push_back("entered " + narrow(current->name().toString()) + " from '" +
                    narrow(previous.toString()) + "'");
  }
  std::vector<std::string> calls;
};

// What the framework hands the registry as its log.
void betaLogEvent(const String &event, const String &data) {
  framework::BetaLog::instance().logEvent(event, data);
}

// Builds a dictionary holding just the name key as a symbol, the least createScreen needs to find
// a factory.
quip::Dictionary screenDictionary(const wchar_t *name) {
  quip::Dictionary d;
  d.set(SYM(L"name"), quip::Token(Symbol::intern(name), false));
  return d;
}

struct Registry {
  // The singleton is destroyed before registering, so screens and factories from an earlier test
  // do not carry over.
  Registry() {
    g_left.clear();
    ScreenRegistry::destroyInstance();
    ScreenRegistry::instance().registerFactory(SYM(L"home"), makeTestScreen);
    ScreenRegistry::instance().registerFactory(SYM(L"game"), makeTestScreen);
  }
  ~Registry() { ScreenRegistry::destroyInstance(); }
  ScreenRegistry &operator*() { return ScreenRegistry::instance(); }
};

} // namespace

// Switching to the screen already current returns false, tells no listener and logs nothing. The
// first entry reports an empty previous name, and each switch calls leaving and then entered on
// every listener in the order added.
TEST(Screens, SwitchingTellsListenersAndLogsOnlyRealSwitches) {
  Registry registry;
  ScreenRegistry &screens = *registry;
  ASSERT_TRUE(screens.createScreen(screenDictionary(L"home")));
  ASSERT_TRUE(screens.createScreen(screenDictionary(L"game")));
  Recorder first, second;
  screens.addListener(&first);
  screens.addListener(&second);
  // Hands the registry a log function so "Enter screen" lines reach stderr. It is reset to null at
  // the end of the capture so later tests log nothing through it.
  ScreenRegistry::setServices(nullptr, betaLogEvent);

  StderrCapture log;
  EXPECT_TRUE(screens.switchScreen(SYM(L"home")));
  screens.update(0.5f);
  // update adds the 0.5 s step to the current screen's time.
  EXPECT_FLOAT_EQ(screens.currentScreen()->time(), 0.5f);
  EXPECT_FALSE(screens.switchScreen(SYM(L"home")));
  EXPECT_TRUE(screens.switchScreen(SYM(L"game")));
  EXPECT_TRUE(screens.switchScreen(SYM(L"home")));
  std::string text = log.finish();
  ScreenRegistry::setServices(nullptr, nullptr);

  EXPECT_EQ(first.calls,
            (std::vector<std::string>{"entered home from ''", "leaving home for game",
                                      "entered game from 'home'", "leaving game for home",
                                      "entered home from 'game'"}));
  EXPECT_EQ(second.calls, first.calls);
  EXPECT_EQ(g_left, (std::vector<std::string>{"home>game", "game>home"}));
  EXPECT_EQ(countOf(text, "Enter screen: home"), 2u) << text;
  EXPECT_EQ(countOf(text, "Enter screen: game"), 1u) << text;
  // Entering again starts the clock again.
  EXPECT_FLOAT_EQ(screens.currentScreen()->time(), 0.0f);
  EXPECT_EQ(narrow(screens.currentScreenNameText()), "home");

  // Only second stays, so the final switch adds two calls to it (5 to 7) and none to first.
  screens.removeListener(&first);
  screens.switchScreen(SYM(L"game"));
  EXPECT_EQ(first.calls.size(), 5u);
  EXPECT_EQ(second.calls.size(), 7u);
}

TEST(Screens, UnknownNamesAreRefusedAndChangeNothing) {
  Registry registry;
  ScreenRegistry &screens = *registry;
  screens.createScreen(screenDictionary(L"home"));
  screens.switchScreen(SYM(L"home"));
  Recorder listener;
  screens.addListener(&listener);

  StderrCapture log;
  EXPECT_FALSE(screens.switchScreen(SYM(L"nowhere")));
  // No factory is registered for credits, so nothing is created or listed.
  EXPECT_EQ(screens.createScreen(screenDictionary(L"credits")), nullptr);
  // A dictionary without a name also gives no screen.
  EXPECT_EQ(screens.createScreen(quip::Dictionary()), nullptr);
  std::string text = log.finish();

  EXPECT_EQ(narrow(screens.currentScreenNameText()), "home");
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_TRUE(g_left.empty());
  EXPECT_FALSE(screens.hasScreen(SYM(L"credits")));
  EXPECT_EQ(countOf(text, "No screen named nowhere"), 1u) << text;
  EXPECT_EQ(countOf(text, "No screen factory named credits"), 1u) << text;
  EXPECT_EQ(text.find("Enter screen"), std::string::npos);

  // Snapshots set the current screen directly, or none for an unknown name.
  EXPECT_TRUE(screens.setCurrentByName(SYM(L"home")));
  EXPECT_FALSE(screens.setCurrentByName(SYM(L"nowhere")));
  EXPECT_EQ(screens.currentScreen(), nullptr);
  EXPECT_TRUE(screens.currentScreenName().isEmpty());
  // update with no current screen must still run without a screen to advance.
  screens.update(1.0f);
}

TEST(Screens, LoadReadsPagesAndScripts) {
  // Gives a framework whose script manager runs the screens' scripts.
  Scene scene(0, false);
  Registry registry;
  ScreenRegistry &screens = *registry;
  // The array holds two screen dictionaries and the number 42, which loadScreens skips.
  quip::Array code =
      quip::translate(String(L"(name: home: openPages: [menu: title:] allowPages: [popup:] "
                             L" scripts: (hello: { pop })) "
                             L"(name: game:) 42"),
                      String(L"<screens>"));
  ASSERT_GT(code.count(), 0u);
  screens.loadScreens(code);
  ASSERT_TRUE(screens.hasScreen(SYM(L"home")));
  ASSERT_TRUE(screens.hasScreen(SYM(L"game")));
  Screen *home = screens.getScreen(SYM(L"home"));
  EXPECT_TRUE(home->opensPage(SYM(L"menu")));
  EXPECT_TRUE(home->opensPage(SYM(L"title")));
  EXPECT_TRUE(home->allowsPage(SYM(L"popup")));
  EXPECT_FALSE(home->allowsPage(SYM(L"menu")));

  // Entering opens its pages; the ones no factory knows are named and skipped.
  StderrCapture log;
  // No page factory knows menu, so entering names it and goes on.
  screens.switchScreen(SYM(L"home"));
  std::string text = log.finish();
  EXPECT_NE(text.find("opens unknown page menu"), std::string::npos) << text;
  EXPECT_NE(text.find("Enter screen: home"), std::string::npos) << text;

  quip::ScriptManager &scripts = scene.framework->scriptManager();
  uint32_t before = scripts.size();
  quip::Dictionary argument;
  // Starting a script adds one interpreter whose only stack entry is the argument dictionary
  // itself, with the same body.
  EXPECT_TRUE(home->runScript(SYM(L"hello"), argument));
  EXPECT_EQ(scripts.size(), before + 1);
  quip::Interpreter *started = scripts.findRunning(SYM(L"hello"));
  ASSERT_TRUE(started);
  ASSERT_EQ(started->stackSize(), 1u);
  EXPECT_TRUE(started->top()->isDictionary());
  EXPECT_TRUE(started->top()->dictionary().sameBody(argument));

  StderrCapture missing;
  EXPECT_FALSE(home->runScript(SYM(L"bye"), argument));
  EXPECT_NE(missing.finish().find("Screen home does not have script named bye"), std::string::npos);

  // Loading again starts from an empty registry.
  screens.loadScreens(quip::translate(String(L"(name: game:)"), String(L"<screens>")));
  EXPECT_FALSE(screens.hasScreen(SYM(L"home")));
  EXPECT_EQ(screens.currentScreen(), nullptr);
}

// A screen's keys and the values its script leaves are read by their type:
// each wrong one is said, naming the screen and the key, and skipped; the
// rest of the screen is built.
TEST(Screens, WrongValuesAreSaidAndSkipped) {
  Scene scene(0, false);
  Registry registry;
  ScreenRegistry &screens = *registry;
  // Each bad value is a different wrong type: a number in openPages, a string for allowPages, a
  // number for scripts, a non-dictionary value, a script that is no procedure, and a number as a
  // name.
  quip::Array code = quip::translate(
      String(L"(name: home: openPages: [menu: 5] allowPages: \"popup\" scripts: 7) 42 "
             L"(name: game: scripts: (hello: 5)) (name: 9)"),
      String(L"<screens>"));
  ASSERT_GT(code.count(), 0u);
  StderrCapture log;
  screens.loadScreens(code);
  quip::Dictionary argument;
  Screen *game = screens.getScreen(SYM(L"game"));
  ASSERT_TRUE(game);
  // game's hello is the number 5, so calling it gives a message instead of running.
  game->callScript(SYM(L"hello"), argument);
  std::string text = log.finish();

  Screen *home = screens.getScreen(SYM(L"home"));
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->opensPage(SYM(L"menu")));
  EXPECT_TRUE(home->scripts().isEmpty());
  EXPECT_EQ(countOf(text, "screen home: \"openPages\" element 1 is no page name: 5; not read"), 1u)
      << text;
  EXPECT_EQ(countOf(text, "screen home: allowPages: \"popup\".\nValue \"popup\" is type 'string', "
                          "should be type 'array'."),
            1u)
      << text;
  EXPECT_EQ(countOf(text, "screen home: scripts: 7."), 1u) << text;
  // Values are counted from 0, so value 1 is the 42 between the two dictionaries.
  EXPECT_EQ(countOf(text, "Screens: value 1 is no screen dictionary: 42; skipped"), 1u) << text;
  EXPECT_EQ(countOf(text, "Screen game: script hello is not a procedure: 5"), 1u) << text;
  EXPECT_EQ(countOf(text, "name: 9.\nValue 9 is type 'number', should be type 'symbol'."), 1u)
      << text;
}

// A screen may stay as long as the program runs: 2^24 s in, a frame of
// 1/30 s still moves its clock.
TEST(Screens, DaysIntoItsClockAFrameStillMovesIt) {
  TestScreen screen;
  // At 16777216 (2^24) floats are spaced 1 apart, so 16777216 + 1/30 in float rounds back to
  // 16777216. The clock must keep more precision than a float for the time to rise.
  screen.update(16777216.0f);
  const double before = screen.time();
  screen.update(1.0f / 30.0f);
  EXPECT_GT(screen.time(), before);
}
