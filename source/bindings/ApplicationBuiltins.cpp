// Application builtins: the window's size and centre, the pointer, the
// full-screen and frame-cap flags, the documents folder, the local time, the
// current engine's name and loaded level file, database file names, and the
// event log. Without a current engine the level file name reads as empty and
// cannot be set.

#include "bindings/BindingRows.h"
#include "bindings/LocalTime.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "input/Pointer.h"
#include "math/Vector2.h"
#include "quip/Array.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "video/Window.h"

#include <cstring>
#include <ctime>
#include <utility>

namespace bindings {

// Builds a dictionary of the local broken-down time fields plus asctime's text. A time that
// localtime_r cannot convert gives an empty dictionary. The fields are the raw struct tm values:
// year counts from 1900, month counts from 0, and dayOfWeek counts from 0 for Sunday.
quip::Dictionary localTimeDictionary(time_t when) {
  // The keys are interned on the first call and reused after that.
  static const Symbol ascii = Symbol::intern(L"ascii");
  static const Symbol year = Symbol::intern(L"year");
  static const Symbol month = Symbol::intern(L"month");
  static const Symbol dayOfWeek = Symbol::intern(L"dayOfWeek");
  static const Symbol dayOfYear = Symbol::intern(L"dayOfYear");
  static const Symbol day = Symbol::intern(L"day");
  static const Symbol hour = Symbol::intern(L"hour");
  static const Symbol minute = Symbol::intern(L"minute");
  static const Symbol second = Symbol::intern(L"second");

  struct tm local;
  quip::Dictionary dictionary;
  if (!localtime_r(&when, &local))
    return dictionary;
  // asctime's text: "Wed Dec  9 07:59:47 2026\n", of at most 26 bytes.
  char text[64];
  if (!asctime_r(&local, text))
    text[0] = '\0';
  size_t length = strlen(text);
  // asctime's text ends in a newline, which is dropped here.
  if (length > 0 && text[length - 1] == '\n')
    text[length - 1] = '\0';
  dictionary.set(ascii, quip::Token(String::fromUtf8(text)));
  dictionary.set(year, quip::Token(float(local.tm_year)));
  dictionary.set(month, quip::Token(float(local.tm_mon)));
  dictionary.set(dayOfWeek, quip::Token(float(local.tm_wday)));
  dictionary.set(dayOfYear, quip::Token(float(local.tm_yday)));
  dictionary.set(day, quip::Token(float(local.tm_mday)));
  dictionary.set(hour, quip::Token(float(local.tm_hour)));
  dictionary.set(minute, quip::Token(float(local.tm_min)));
  dictionary.set(second, quip::Token(float(local.tm_sec)));
  return dictionary;
}

namespace {

using quip::Interpreter;
using quip::Token;

math::Vector2 windowSize() { return video::Window::screenSize(); }

// Pushes [x y] as a two-element array token.
void pushPair(Interpreter *interpreter, float x, float y) {
  quip::Array array(2);
  array.set(Token(x), 0);
  array.set(Token(y), 1);
  interpreter->push(Token(array, false));
}

void builtin_resolution(Interpreter *interpreter, int *) {
  math::Vector2 size = windowSize();
  pushPair(interpreter, size.x, size.y);
}

void builtin_resolutionX(Interpreter *interpreter, int *) {
  interpreter->push(Token(windowSize().x));
}

void builtin_resolutionY(Interpreter *interpreter, int *) {
  interpreter->push(Token(windowSize().y));
}

// Half the whole-pixel size, truncated: a 321 x 481 window gives [160 240].
void builtin_screenCenter(Interpreter *interpreter, int *) {
  math::Vector2 size = windowSize();
  // The size is truncated to whole pixels before halving and again after. screenCenterX and
  // screenCenterY halve the raw value instead, so a width of 321 gives 160 here but 160.5 there.
  pushPair(interpreter, float(int(int(size.x) * 0.5f)), float(int(int(size.y) * 0.5f)));
}

void builtin_screenCenterX(Interpreter *interpreter, int *) {
  interpreter->push(Token(windowSize().x * 0.5f));
}

void builtin_screenCenterY(Interpreter *interpreter, int *) {
  interpreter->push(Token(windowSize().y * 0.5f));
}

void builtin_mouseX(Interpreter *interpreter, int *) {
  interpreter->push(Token(float(framework::pointerPosition().x)));
}

void builtin_mouseY(Interpreter *interpreter, int *) {
  interpreter->push(Token(float(framework::pointerPosition().y)));
}

void builtin_fullScreenEnabled(Interpreter *interpreter, int *) {
  video::Window *window = video::Window::instance();
  // Reads false when there is no window.
  quip::pushTruth(interpreter, window && window->fullscreen());
}

void builtin_isFramerateCapped(Interpreter *interpreter, int *) {
  Framework *framework = Framework::instance();
  // Reads false when there is no framework.
  quip::pushTruth(interpreter, framework && framework->fixedRate());
}

void builtin_documentsPath(Interpreter *interpreter, int *) {
  Framework *framework = Framework::instance();
  // Falls back to "." when there is no framework.
  interpreter->push(Token(framework ? framework->documentsFolder() : String(L".")));
}

void builtin_localTime(Interpreter *interpreter, int *) {
  interpreter->push(Token(localTimeDictionary(time(nullptr))));
}

void builtin_gameEngineName(Interpreter *interpreter, int *) {
  framework::GameEngine *engine = framework::GameEngine::current();
  // Pushes the empty symbol when there is no current engine.
  interpreter->push(Token(engine ? engine->name() : Symbol::emptySymbol(), false));
}

void builtin_loadedLevelFilename(Interpreter *interpreter, int *) {
  framework::GameEngine *engine = framework::GameEngine::current();
  // Pushes an empty string when there is no current engine.
  interpreter->push(Token(engine ? engine->text() : String()));
}

void builtin_setLoadedLevelFilename(Interpreter *interpreter, int *error) {
  Token filename;
  // Returns with nothing changed when no string argument can be popped.
  if (!quip::popArgument(interpreter, error, __func__, L"filename", quip::TYPE_STRING, filename))
    return;
  framework::GameEngine *engine = framework::GameEngine::current();
  // Without an engine the call fails with an error that names the file, and nothing is kept.
  if (!engine) {
    quip::builtinError(interpreter, error, __func__,
                       String(L"no game engine to keep the level file name ") +
                           std::as_const(filename).string());
    return;
  }
  engine->setText(std::as_const(filename).string());
}

// Whether the name is a file name with the suffix "xdb"; the path is not used.
void builtin_isValidDatabase(Interpreter *interpreter, int *error) {
  Token path, name;
  // The path is on top of the stack and the name is below it.
  if (!quip::popArgument(interpreter, error, __func__, L"path", quip::TYPE_STRING, path))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  String directory, base, suffix;
  // Only the suffix of the name decides the result. Example: "levels/a.xdb" gives true.
  splitPath(name.symbol().toString(), directory, base, suffix);
  quip::pushTruth(interpreter, suffix == L"xdb");
}

// Nothing is written while the log is off.
void builtin_reportEvent(Interpreter *interpreter, int *error) {
  Token event;
  if (!quip::popArgument(interpreter, error, __func__, L"event", quip::TYPE_SYMBOL, event))
    return;
  // An event without data records the empty symbol, non-executable, as its data.
  framework::BetaLog::instance().addRecord(event.symbol(), Token(Symbol::emptySymbol(), false));
}

// A symbol is recorded as a plain one; the empty symbol records no data.
void builtin_reportData(Interpreter *interpreter, int *error) {
  Token data, event;
  // The data may be of any type and is on top, with the event symbol below it.
  if (!quip::popArgument(interpreter, error, __func__, data))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"event", quip::TYPE_SYMBOL, event))
    return;
  if (data.isSymbol())
    data.setExecutable(false);
  framework::BetaLog::instance().addRecord(event.symbol(), data);
}

// Each row binds a script name to its builtin. Only isFramerateCapped sets the third field.
const Binding g_rows[] = {
    {L"documentsPath", builtin_documentsPath},
    {L"isValidDatabase", builtin_isValidDatabase},
    {L"gameEngineName", builtin_gameEngineName},
    {L"loadedLevelFilename", builtin_loadedLevelFilename},
    {L"setLoadedLevelFilename", builtin_setLoadedLevelFilename},
    {L"localTime", builtin_localTime},
    {L"isFramerateCapped", builtin_isFramerateCapped, true},
    {L"mouseX", builtin_mouseX},
    {L"mouseY", builtin_mouseY},
    {L"resolutionX", builtin_resolutionX},
    {L"resolutionY", builtin_resolutionY},
    {L"resolution", builtin_resolution},
    {L"screenCenterX", builtin_screenCenterX},
    {L"screenCenterY", builtin_screenCenterY},
    {L"screenCenter", builtin_screenCenter},
    {L"fullScreenEnabled", builtin_fullScreenEnabled},
    {L"reportEvent", builtin_reportEvent},
    {L"reportData", builtin_reportData},
};

} // namespace

// Hands the table above to rowsOf.
BindingRows applicationBindings() { return rowsOf(g_rows); }

} // namespace bindings
