// Drawing builtins: scripts draw at once with the global canvas, mostly from
// a draw area's "onDraw" code, with a pen dictionary that holds the place,
// the colour and the line width. A pen that lacks a key it needs, or holds
// it as another type, fails the call naming the key (a warning says it under
// the builtin's name too): nothing is drawn and the pen stays as it was. So
// does a place, size, width or angle that is not a finite number.

#include "billboard/Billboard2D.h"
#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "error/Report.h"
#include "file/Database.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <cmath>

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

struct Pen {
  float x = 0.0f;
  float y = 0.0f;
  float lineWidth = 1.0f;
  math::Color color = math::Color::white;
};

enum PenKeys { PLACE = 0, COLOR = 1, LINE_WIDTH = 2 };

// A pen's fault fails the call (said to a verbose program) and is also said
// as a warning under the builtin's name, so that a quiet program names the
// key too. A pen drawn every frame says one fault once, not every frame.
void sayPen(const char *function, const String &text) {
  constexpr int kRemembered = 16;
  thread_local String said[kRemembered];
  thread_local int next = 0;
  CallScope call(function);
  const String line = quip::ReadContext::owner() + L": " + text;
  for (const String &before : said)
    if (before == line)
      return;
  said[next] = line;
  next = (next + 1) % kRemembered;
  framework::reportWarning(__FILE__, __LINE__, function, line);
}

bool penFault(Interpreter *interpreter, int *error, const char *function, const String &text,
              const Token *value) {
  quip::builtinError(interpreter, error, function, text);
  sayPen(function, (value ? text + L": " + value->toReportString() : text) + L"; nothing drawn");
  return false;
}

// The key as a fault names it. Made only for a fault: a pen drawn every
// frame reads its keys without allocating.
String quotedKey(Symbol key) { return String(L"\"") + quip::shownName(key.text()) + L"\""; }

bool penNumber(Interpreter *interpreter, int *error, const char *function,
               const quip::Dictionary &pen, Symbol key, float &out) {
  // The builtin says a missing or mistyped key in its own error.
  const Token *value = pen.lookup(key);
  if (value && value->isNumber()) {
    if (!finiteOrReport(interpreter, error, function, key.text(), value->number())) {
      sayPen(function, String(L"the pen's ") + quotedKey(key) + L" is not a finite number: " +
                           value->toReportString() + L"; nothing drawn");
      return false;
    }
    out = value->number();
    return true;
  }
  const String name = quotedKey(key);
  return penFault(interpreter, error, function,
                  value ? String(L"the pen's ") + name + L" is not a number"
                        : String(L"the pen has no ") + name,
                  value);
}

// The place always; the colour and the line width when asked for.
bool readPen(Interpreter *interpreter, int *error, const char *function,
             const quip::Dictionary &dictionary, int keys, Pen &pen) {
  if (!penNumber(interpreter, error, function, dictionary, SYM(L"x"), pen.x) ||
      !penNumber(interpreter, error, function, dictionary, SYM(L"y"), pen.y))
    return false;
  if (keys & COLOR) {
    const Token *value = dictionary.lookup(SYM(L"color"));
    math::Color color = math::Color::white;
    // A channel that is not finite would reach the canvas's vertex colours.
    if (!value || !color.fromToken(*value) || !std::isfinite(color.r) || !std::isfinite(color.g) ||
        !std::isfinite(color.b) || !std::isfinite(color.a))
      return penFault(interpreter, error, function,
                      value ? L"the pen's \"color\" is not an array of four numbers"
                            : L"the pen has no \"color\"",
                      value);
    pen.color = color;
    if (value->array().count() > 4)
      sayPen(function, String(L"the pen's \"color\" holds ") +
                           String::toString(value->array().count()) +
                           L" values, not four; the first four are read");
  }
  if (keys & LINE_WIDTH)
    return penNumber(interpreter, error, function, dictionary, SYM(L"lineWidth"), pen.lineWidth);
  return true;
}

video::Canvas *drawingCanvas(Interpreter *interpreter, int *error, const char *function) {
  video::Canvas *canvas = video::Canvas::instance();
  if (!canvas)
    quip::builtinError(interpreter, error, function, L"no canvas to draw on");
  return canvas;
}

// The two numbers under a pen, and the pen with the keys it must hold.
bool popPenCall(Interpreter *interpreter, int *error, const char *function, const wchar_t *first,
                const wchar_t *second, int keys, Token &a, Token &b, Token &penToken, Pen &pen) {
  if (!quip::popArgument(interpreter, error, function, L"pen", quip::TYPE_DICTIONARY, penToken) ||
      !popFinite(interpreter, error, function, second, b) ||
      !popFinite(interpreter, error, function, first, a))
    return false;
  return readPen(interpreter, error, function, penToken.dictionary(), keys, pen);
}

void builtin_fillRect(Interpreter *interpreter, int *error) {
  Token width, height, penToken;
  Pen pen;
  if (!popPenCall(interpreter, error, __func__, L"width", L"height", PLACE | COLOR, width, height,
                  penToken, pen))
    return;
  if (video::Canvas *canvas = drawingCanvas(interpreter, error, __func__))
    canvas->fillRect(pen.x, pen.y, width.number(), height.number(), pen.color, video::BLEND_NORMAL);
}

void builtin_strokeRect(Interpreter *interpreter, int *error) {
  Token width, height, penToken;
  Pen pen;
  if (!popPenCall(interpreter, error, __func__, L"width", L"height", PLACE | COLOR | LINE_WIDTH,
                  width, height, penToken, pen))
    return;
  if (video::Canvas *canvas = drawingCanvas(interpreter, error, __func__))
    canvas->strokeRect(pen.x, pen.y, width.number(), height.number(), pen.lineWidth, pen.color);
}

// Draws from the pen to the end; the caller then moves the pen there.
bool penLine(Interpreter *interpreter, int *error, const char *function, const Pen &pen,
             const math::Vector2 &end) {
  video::Canvas *canvas = drawingCanvas(interpreter, error, function);
  if (!canvas)
    return false;
  canvas->drawLine(math::Vector2(pen.x, pen.y), end, pen.color, pen.lineWidth, false,
                   video::BLEND_NORMAL);
  return true;
}

void builtin_lineto(Interpreter *interpreter, int *error) {
  Token newx, newy, penToken;
  Pen pen;
  if (!popPenCall(interpreter, error, __func__, L"newx", L"newy", PLACE | COLOR | LINE_WIDTH, newx,
                  newy, penToken, pen))
    return;
  if (!penLine(interpreter, error, __func__, pen, math::Vector2(newx.number(), newy.number())))
    return;
  quip::Dictionary &dictionary = penToken.dictionary();
  dictionary.set(SYM(L"x"), newx);
  dictionary.set(SYM(L"y"), newy);
}

void builtin_rlineto(Interpreter *interpreter, int *error) {
  Token dx, dy, penToken;
  Pen pen;
  if (!popPenCall(interpreter, error, __func__, L"dx", L"dy", PLACE | COLOR | LINE_WIDTH, dx, dy,
                  penToken, pen))
    return;
  float x = pen.x + dx.number();
  float y = pen.y + dy.number();
  // Finite steps from a finite place can still overflow.
  if (!finiteOrReport(interpreter, error, __func__, L"x + dx", x) ||
      !finiteOrReport(interpreter, error, __func__, L"y + dy", y))
    return;
  if (!penLine(interpreter, error, __func__, pen, math::Vector2(x, y)))
    return;
  quip::Dictionary &dictionary = penToken.dictionary();
  dictionary.set(SYM(L"x"), Token(x));
  dictionary.set(SYM(L"y"), Token(y));
}

// A billboard of bb's settings at the pen; a "position" of bb wins, since
// it is read after the pen's place is set.
void builtin_drawBillboard(Interpreter *interpreter, int *error) {
  Token penToken, bb;
  if (!quip::popArgument(interpreter, error, __func__, L"pen", quip::TYPE_DICTIONARY, penToken) ||
      !quip::popArgument(interpreter, error, __func__, L"bb", quip::TYPE_DICTIONARY, bb))
    return;
  Pen pen;
  if (!readPen(interpreter, error, __func__, penToken.dictionary(), PLACE, pen))
    return;
  video::Canvas *canvas = drawingCanvas(interpreter, error, __func__);
  if (!canvas)
    return;
  Billboard2D billboard;
  billboard.position = math::Vector2(pen.x, pen.y);
  {
    CallScope call(__func__);
    billboard.read(Database::current(), bb.dictionary());
  }
  billboard.render(*canvas);
}

// The canvas for a change of its current matrix; an empty stack (never so
// while a frame is drawn) has nothing to change.
video::Canvas *matrixCanvas(Interpreter *interpreter, int *error, const char *function) {
  video::Canvas *canvas = drawingCanvas(interpreter, error, function);
  if (canvas && canvas->currentMatrixStack().size() == 0) {
    quip::builtinError(interpreter, error, function, L"the canvas has no current matrix");
    return nullptr;
  }
  return canvas;
}

void builtin_translateMatrix(Interpreter *interpreter, int *error) {
  Token x, y;
  if (!popFinite(interpreter, error, __func__, L"y", y) ||
      !popFinite(interpreter, error, __func__, L"x", x))
    return;
  if (video::Canvas *canvas = matrixCanvas(interpreter, error, __func__))
    canvas->translate(x.number(), y.number());
}

void builtin_scaleMatrix(Interpreter *interpreter, int *error) {
  Token x, y;
  if (!popFinite(interpreter, error, __func__, L"y", y) ||
      !popFinite(interpreter, error, __func__, L"x", x))
    return;
  if (video::Canvas *canvas = matrixCanvas(interpreter, error, __func__))
    canvas->scale(x.number(), y.number(), 1.0f);
}

void builtin_rotateMatrix(Interpreter *interpreter, int *error) {
  Token angle;
  if (!popFinite(interpreter, error, __func__, L"angle", angle))
    return;
  if (video::Canvas *canvas = matrixCanvas(interpreter, error, __func__))
    canvas->rotate(angle.number(), 0.0f, 0.0f, -1.0f);
}

// These two cannot fail. A pop that would take the last matrix (or find
// none) is a script's mistake and is ignored.
void builtin_pushMatrix(Interpreter *, int *) {
  if (video::Canvas *canvas = video::Canvas::instance())
    canvas->pushMatrix();
}

void builtin_popMatrix(Interpreter *, int *) {
  video::Canvas *canvas = video::Canvas::instance();
  if (canvas && canvas->currentMatrixStack().size() > 1)
    canvas->popMatrix();
}

const Binding g_rows[] = {
    {L"drawBillboard", builtin_drawBillboard},
    {L"fillRect", builtin_fillRect},
    {L"strokeRect", builtin_strokeRect},
    {L"lineto", builtin_lineto},
    {L"rlineto", builtin_rlineto},
    {L"translateMatrix", builtin_translateMatrix},
    {L"rotateMatrix", builtin_rotateMatrix},
    {L"scaleMatrix", builtin_scaleMatrix},
    {L"pushMatrix", builtin_pushMatrix},
    {L"popMatrix", builtin_popMatrix},
};

} // namespace

BindingRows drawBindings() { return rowsOf(g_rows); }

} // namespace bindings
