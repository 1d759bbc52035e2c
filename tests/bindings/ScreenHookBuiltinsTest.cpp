// Screen builtins and the framework's and game engine's hooks, with the
// faults of unknown screens, screen code that calls itself or waits, a
// missing engine and drawing code that asks for a frame.

#include "FrameworkBindingTestSupport.h"

#include "quip/Limits.h"
#include "screen/Screen.h"
#include "support/NullCanvas.h"
#include "video/Canvas.h"

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

// Runs quip snippets through the framework bindings and checks what they leave on the stack and in
// the error text. The BuiltinCase tables are checked by CHECK_CASES, while run() is used where a
// test checks side effects instead, such as g_counted, which the tests read as the number of times
// the script word count ran. ScreenBuiltins adds addScreen, which builds a screen from a
// dictionary literal and registers it with the ScreenRegistry singleton, so a test must add its
// screens before switching to or calling into them. The other tests use the plain fixture. They
// set process-wide state in their own bodies, such as the BetaLog switch, the current GameEngine
// and the Canvas instance, and the cases within a test run in order on that state.
class ScreenBuiltins : public FrameworkBindingTest {
protected:
  // A screen made from its dictionary's text and registered.
  screen::Screen *addScreen(const wchar_t *text) {
    // value() evaluates the text and gives back the resulting token.
    quip::Token dictionary = value(text);
    EXPECT_TRUE(dictionary.isDictionary()) << quiptest::utf8(String(text));
    // When the text is no dictionary, the expectation above fails and the screen is still
    // registered, unloaded, so the test goes on and reports its other faults.
    auto *made = new screen::Screen;
    if (dictionary.isDictionary())
      made->load(dictionary.dictionary());
    screen::ScreenRegistry::instance().addScreen(made);
    return made;
  }
};

TEST_F(ScreenBuiltins, SwitchingRecordsEachEntryOnce) {
  addScreen(L"(name: home:)");
  addScreen(L"(name: game:)");
  framework::BetaLog::instance().setEnabled(true);
  // The cases run in order: the first shows an empty stack before any switch, and the third
  // repeats the second to prove a switch to the current screen adds no entry.
  const BuiltinCase cases[] = {
      {L"screen", "", ""},
      {L"home: screenSwitch screen", "home", ""},
      // Switching to the current screen changes and records nothing.
      {L"home: screenSwitch screen", "home", ""},
      {L"game: screenSwitch screen", "game", ""},
  };
  CHECK_CASES(cases);
  quip::Token current = value(L"screen");
  EXPECT_TRUE(current.isExecutable());
  std::string log = betaLog();
  // The search for a second "home" entry starts one character past the first, so npos there means
  // the repeated switch left no second record.
  size_t home = log.find("data: \"home\"");
  ASSERT_NE(home, std::string::npos) << log;
  EXPECT_EQ(log.find("data: \"home\"", home + 1), std::string::npos) << log;
  EXPECT_NE(log.find("event: 'Enter screen' data: \"game\""), std::string::npos) << log;
}

TEST_F(ScreenBuiltins, UnknownScreensFailAndChangeNothing) {
  addScreen(L"(name: home: scripts: (hello: { count }))");
  run(L"home: screenSwitch");
  std::string dict = typeCheck("builtin_screenCallScript", "dict", "5", "number", "dictionary");
  std::string arg = typeCheck("builtin_screenCallMethod", "arg", "5", "number", "dictionary");
  std::string method = typeCheck("builtin_screenCallMethod", "method", "7", "number", "symbol");
  std::string name = typeCheck("builtin_screenSwitch", "name", "\"home\"", "string", "symbol");
  // The second column is the stack left behind: an unknown switch leaves the current screen as
  // "home", and a failed type check leaves the arguments below the bad one, for example 'home'
  // 'hello' once the 5 is refused.
  const BuiltinCase cases[] = {
      {L"nope: screenSwitch screen", "home", "builtin_screenSwitch: no screen named nope"},
      {L"nope: hello: () screenCallScript", "", "builtin_screenCallScript: no screen named nope"},
      {L"nope: m: () screenCallMethod", "", "builtin_screenCallMethod: no screen named nope"},
      {L"home: hello: 5 screenCallScript", "'home' 'hello'", dict.c_str()},
      {L"home: m: 5 screenCallMethod", "'home' 'm'", arg.c_str()},
      {L"home: 7 () screenCallMethod", "'home'", method.c_str()},
      {L"\"home\" screenSwitch", "", name.c_str()},
      {L"hello: () screenCallScript", "", "builtin_screenCallScript: stack underflow"},
      // The native hook is empty; a screen with no such code does nothing.
      {L"home: m: () screenCallMethod home: bye: () screenCallScript", "", ""},
  };
  CHECK_CASES(cases);
  // A zero count shows that no failing call ran hello, whose body runs count.
  EXPECT_EQ(g_counted, 0);
}

TEST_F(ScreenBuiltins, ScreenCodeRunsAtOnceOnTheCallersDictionary) {
  // The scripts are mark, which writes seen: 7 into the dictionary it is given; slow, which waits
  // before writing after: 1; again, which counts and then calls itself; and plain, which holds a
  // number rather than code.
  addScreen(L"(name: home: scripts: (mark: { dup seen: 7 insert }"
            L" slow: { 0.5 wait dup after: 1 insert }"
            L" again: { count home: again: () screenCallScript }"
            L" plain: 5))");
  // Each case reads arg after the call, so the inserted key proves the script worked on the
  // caller's own dictionary rather than on a copy.
  const BuiltinCase cases[] = {
      {L"arg: (a: 1) def home: mark: arg screenCallScript arg seen: lookup", "7", ""},
      // Waiting ends at once: the code goes on and returns.
      {L"arg: () def home: slow: arg screenCallScript arg after: lookup", "1", ""},
      // Something other than code under the name is no code.
      {L"arg: () def home: plain: arg screenCallScript arg keys size", "0", ""},
  };
  CHECK_CASES(cases);
  // An empty script manager shows the waiting script ran to its end inline and was not left
  // queued.
  EXPECT_EQ(framework->scriptManager().size(), 0u);

  // Code that calls itself again stops at the nesting limit.
  run(L"home: again: () screenCallScript");
  EXPECT_EQ(g_counted, quip::kMaxSpawnDepth);
  EXPECT_EQ(quip::NestedRun::depth(), 0);
  EXPECT_EQ(framework->scriptManager().size(), 0u);
}

TEST_F(FrameworkBindingTest, FrameCapQuitAndErrorText) {
  // capFramerate wants a symbol: maybe: turns the cap back on after false:, while a number fails
  // the type check and leaves the cap off.
  std::string enable = typeCheck("builtin_capFramerate", "enable", "0", "number", "symbol");
  const BuiltinCase cases[] = {
      {L"isFramerateCapped", "'true'", ""},
      {L"false: capFramerate isFramerateCapped", "'false'", ""},
      {L"true: capFramerate isFramerateCapped", "'true'", ""},
      {L"false: capFramerate maybe: capFramerate isFramerateCapped", "'true'", ""},
      {L"false: capFramerate 0 capFramerate isFramerateCapped", "'false'", enable.c_str()},
      {L"capFramerate", "", "builtin_capFramerate: stack underflow"},
      {L"5 error", "",
       "builtin_error: Type-check failed.  Argument 'message'\n(5)\nis type "
       "'number', should be type 'string'."},
  };
  CHECK_CASES(cases);

  EXPECT_FALSE(framework->quitRequested());
  // Calling quit twice only sets the request, which stays set.
  run(L"quit quit");
  EXPECT_TRUE(framework->quitRequested());

  // error writes its string to stderr as it stands: the % sequences are not expanded and no
  // newline is added, so the two calls join as "%d of 100%\n%s".
  testing::internal::CaptureStderr();
  run(L"\"%d of 100%\\n\" error \"%s\" error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "%d of 100%\n%s");
}

TEST_F(FrameworkBindingTest, TheGameEnginesHooksAndCentre) {
  // No engine: the window's centre, and the steps do nothing.
  const BuiltinCase none[] = {
      {L"gameCenter", "240 160", ""},
      {L"levelInit levelRestart levelBegin gameEngineLoadOptions gameEngineSaveOptions", "", ""},
  };
  CHECK_CASES(none);

  // CountingEngine counts every hook call and supplies its own centre, 12 34. Each word therefore
  // shows as exactly one call, and the two restarts show as a count of 2.
  auto *engine = new CountingEngine;
  framework::GameEngine::setCurrent(engine);
  const BuiltinCase cases[] = {
      {L"gameCenter", "12 34", ""},
      {L"levelInit levelRestart levelRestart levelBegin gameEngineLoadOptions", "", ""},
      {L"gameEngineSaveOptions", "", ""},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(engine->inits, 1);
  EXPECT_EQ(engine->restarts, 2);
  EXPECT_EQ(engine->begins, 1);
  EXPECT_EQ(engine->loads, 1);
  EXPECT_EQ(engine->saves, 1);
}

// A draw area whose drawing asks for a frame: the frame is drawn once.
TEST_F(FrameworkBindingTest, ARefreshAskedForWhileDrawingIsIgnored) {
  // NullCanvas counts drawn frames. It is installed as the global canvas for this test and
  // destroyed at the end.
  auto *canvas = new testing_support::NullCanvas;
  video::Canvas::setInstance(canvas);
  GUI::Page *page =
      addPage(L"(name: p: layer: gui: state: active: children: "
              L"[(name: d: size: [10 10] onDraw: { count refreshScreen }) drawArea])");
  ASSERT_NE(page, nullptr);
  // Standard error is captured only to swallow what entering the running state prints, and the
  // text is thrown away.
  testing::internal::CaptureStderr();
  framework->setState(FRAMEWORK_RUNNING);
  testing::internal::GetCapturedStderr();
  // The drawing code runs count and then asks for another frame from inside the frame. That inner
  // request is dropped, so the first call leaves one count and one frame with drawing over, and
  // only a second call outside drawing adds a frame.
  run(L"refreshScreen");
  EXPECT_EQ(g_counted, 1);
  EXPECT_EQ(canvas->frames, 1);
  EXPECT_FALSE(framework->drawingFrame());
  run(L"refreshScreen");
  EXPECT_EQ(canvas->frames, 2);
  video::Canvas::destroyInstance();
}

} // namespace
