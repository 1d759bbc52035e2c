// Application builtins: the window's size and centre, the local time of a
// fixed moment, database names, the engine's name and level file (with and
// without an engine) and the event log.

#include "FrameworkBindingTestSupport.h"

#include "bindings/LocalTime.h"
#include "input/Pointer.h"

#include <cstdlib>
#include <ctime>

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

// An even size gives an exact centre: 320 by 480 gives 160 by 240 in both the array form and the
// single-number form.
TEST_F(BindingTest, TheWindowsSizeCentreAndPointer) {
  window->setSize(math::Vector2i(320, 480));
  const BuiltinCase even[] = {
      {L"resolution resolutionX resolutionY", "[320 480] 320 480", ""},
      {L"screenCenter screenCenterX screenCenterY", "[160 240] 160 240", ""},
      {L"fullScreenEnabled", "'false'", ""},
  };
  CHECK_CASES(even);
  // With an odd size the two forms part: 321 by 481 gives the whole-number array [160 240] but
  // 160.5 and 240.5 from the single-number builtins.
  window->setSize(math::Vector2i(321, 481));
  window->setFullscreen(true);
  framework::setPointerPosition(math::Vector2i(17, 23));
  const BuiltinCase odd[] = {
      {L"screenCenter screenCenterX screenCenterY", "[160 240] 160.5 240.5", ""},
      {L"fullScreenEnabled mouseX mouseY", "'true' 17 23", ""},
  };
  CHECK_CASES(odd);
  // The pointer is set through a framework-wide function, not through the fixture's window, so it
  // is put back at the origin before the test ends.
  framework::setPointerPosition(math::Vector2i(0, 0));
}

TEST_F(BindingTest, LocalTimeOfAFixedMoment) {
  // TZ is forced to UTC around the one call: timegm reads the fields as UTC, so the local time has
  // the same fields in any machine zone.
  const char *before = getenv("TZ");
  std::string saved = before ? before : "";
  setenv("TZ", "UTC", 1);
  tzset();
  struct tm moment = {};
  // The fields use struct tm's origins, years from 1900 and months from 0, and the expectations
  // show the dictionary passes them through unchanged.
  moment.tm_year = 126;
  moment.tm_mon = 11;
  moment.tm_mday = 9;
  moment.tm_hour = 7;
  moment.tm_min = 59;
  moment.tm_sec = 47;
  quip::Dictionary time = bindings::localTimeDictionary(timegm(&moment));
  // TZ is restored before any assertion, since a failing ASSERT returns early and would leave it
  // set to UTC.
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  // A missing or non-number key yields -1, which no expectation equals, so such a key fails its
  // check instead of being read through a null token.
  auto number = [&](const wchar_t *key) {
    quip::Token *value = time.lookup(Symbol::intern(key));
    return value && value->isNumber() ? value->number() : -1.0f;
  };
  EXPECT_EQ(number(L"year"), 126.0f);
  EXPECT_EQ(number(L"month"), 11.0f);
  EXPECT_EQ(number(L"day"), 9.0f);
  // These two come from the conversion, not from the fields set above: 3 is Wednesday counting
  // Sunday as 0, and 342 is the 0-based day of the year, 334 days of the first eleven months plus
  // 8.
  EXPECT_EQ(number(L"dayOfWeek"), 3.0f);
  EXPECT_EQ(number(L"dayOfYear"), 342.0f);
  EXPECT_EQ(number(L"hour"), 7.0f);
  EXPECT_EQ(number(L"minute"), 59.0f);
  EXPECT_EQ(number(L"second"), 47.0f);
  quip::Token *ascii = time.lookup(Symbol::intern(L"ascii"));
  ASSERT_TRUE(ascii && ascii->isString());
  // The text is 24 characters, asctime's layout without its newline; the eval below checks that
  // length for the present moment, and 9 keys, the eight numbers plus ascii.
  EXPECT_EQ(quiptest::utf8(ascii->string()), "Wed Dec  9 07:59:47 2026");

  // The builtin makes one of the present moment.
  EXPECT_EQ(eval(L"localTime dup ascii: lookup stringLength swap keys size"), "24 9");
}

// Only the name symbol decides, and it must end in ".xdb"; the path string is ignored, even one
// ending in ".bak".
TEST_F(BindingTest, DatabaseNamesEndInXdb) {
  std::string name =
      typeCheck("builtin_isValidDatabase", "name", "\"levels.xdb\"", "string", "symbol");
  std::string notString = typeCheck("builtin_isValidDatabase", "path", "5", "number", "string");
  // The path on top is checked first: a numeric path fails and leaves the name on the stack, while
  // a string name fails after both have been popped.
  const BuiltinCase cases[] = {
      {L"levels.xdb: \"\" isValidDatabase", "'true'", ""},
      {L"levels.xdb: \"/any/where.bak\" isValidDatabase", "'true'", ""},
      {L"levels.xdb.bak: \"\" isValidDatabase", "'false'", ""},
      {L"levels: \"levels.xdb\" isValidDatabase", "'false'", ""},
      {L"levels.: \"\" isValidDatabase", "'false'", ""},
      {L"\"levels.xdb\" \"\" isValidDatabase", "", name.c_str()},
      {L"levels.xdb: 5 isValidDatabase", "'levels.xdb'", notString.c_str()},
  };
  CHECK_CASES(cases);
}

// With no current engine the name is the empty symbol and the file name is refused, so it reads
// back empty.
TEST_F(FrameworkBindingTest, TheEnginesNameAndLevelFile) {
  std::string fails = "builtin_setLoadedLevelFilename: no game engine to keep the level file name "
                      "level01_0";
  const BuiltinCase none[] = {
      {L"gameEngineName", "''", ""},
      {L"\"level01_0\" setLoadedLevelFilename loadedLevelFilename", "\"\"", fails.c_str()},
  };
  CHECK_CASES(none);
  framework::GameEngine::setCurrent(new CountingEngine);
  std::string notFileName =
      typeCheck("builtin_setLoadedLevelFilename", "filename", "5", "number", "string");
  const BuiltinCase cases[] = {
      {L"gameEngineName", "'counting'", ""},
      {L"\"level01_0\" setLoadedLevelFilename loadedLevelFilename", "\"level01_0\"", ""},
      {L"5 setLoadedLevelFilename loadedLevelFilename", "\"level01_0\"", notFileName.c_str()},
  };
  CHECK_CASES(cases);
}

TEST_F(FrameworkBindingTest, EventsAreRecordedOnlyWhileTheLogIsOn) {
  run(L"off: reportEvent off: 1 reportData");
  EXPECT_EQ(betaLog(), "");
  framework::BetaLog::instance().setEnabled(true);
  // The empty symbol (the engine's name while there is none) records no
  // data; an executable symbol is recorded as a plain one.
  run(L"five: 5 reportData none: gameEngineName reportData named: { value } 0 at reportData"
      L" plain: reportEvent");
  // documentsPath gives the fixture's folder, as the last expected line shows; every entry is
  // stamped with time 0.
  run(L"docs: documentsPath reportData");
  EXPECT_EQ(betaLog(), "(time: 0 event: 'five' data: 5)\n"
                       "(time: 0 event: 'none')\n"
                       "(time: 0 event: 'named' data: 'value')\n"
                       "(time: 0 event: 'plain')\n"
                       "(time: 0 event: 'docs' data: \"" +
                           quiptest::utf8(folder.wide()) + "\")\n");
  std::string notEvent = typeCheck("builtin_reportEvent", "event", "5", "number", "symbol");
  std::string notDataEvent = typeCheck("builtin_reportData", "event", "7", "number", "symbol");
  const BuiltinCase failures[] = {
      {L"5 reportEvent", "", notEvent.c_str()},
      {L"reportData", "", "builtin_reportData: stack underflow"},
      {L"7 5 reportData", "", notDataEvent.c_str()},
  };
  CHECK_CASES(failures);
}

} // namespace
