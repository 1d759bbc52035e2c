/*
 * Moves a ribbon pass's settings between dictionary form and its fields, and works out its width
 * and fade at a point along the ribbon. read hands the nested "renderPass" dictionary to
 * RenderPass::read and then reads each ribbon key in turn. write does the reverse: it emits the
 * nested pass only when that pass has something to say, then every ribbon key. All key symbols are
 * interned once, in a lazily built table that both directions share.
 */
#include "video/RibbonRenderPass.h"

#include "error/Report.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace video {

namespace {

// The alignment names are indexed by RibbonAlignment value, so their order must follow the enum.
struct Keys {
  Symbol renderPass = Symbol::intern(L"renderPass");
  Symbol tOffset = Symbol::intern(L"tOffset");
  Symbol tScale = Symbol::intern(L"tScale");
  Symbol sLeft = Symbol::intern(L"sLeft");
  Symbol sRight = Symbol::intern(L"sRight");
  Symbol lineWidthStart = Symbol::intern(L"lineWidthStart");
  Symbol lineWidthEnd = Symbol::intern(L"lineWidthEnd");
  Symbol steps = Symbol::intern(L"steps");
  Symbol fadeInStart = Symbol::intern(L"fadeInStart");
  Symbol fadeInEnd = Symbol::intern(L"fadeInEnd");
  Symbol fadeOutStart = Symbol::intern(L"fadeOutStart");
  Symbol fadeOutEnd = Symbol::intern(L"fadeOutEnd");
  Symbol alignment = Symbol::intern(L"alignment");
  Symbol names[RIBBON_ALIGNMENT_COUNT] = {Symbol::intern(L"xy"), Symbol::intern(L"xz"),
                                          Symbol::intern(L"faceCamera")};
};

// The table is a function-local static, so every symbol is interned on the first call rather than
// during static initialisation.
const Keys &keys() {
  static const Keys k;
  return k;
}

// More points than this on one segment of a curve are taken as a mistake:
// the ribbon would not draw faster or look smoother.
const uint32_t mostSteps = 1024;

float clamped(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

} // namespace

// For example, 2 gives "faceCamera", while -1 or 3 give the empty symbol, which write takes as a
// sign to leave the key out.
Symbol ribbonAlignmentSymbol(int alignment) {
  return alignment >= 0 && alignment < RIBBON_ALIGNMENT_COUNT ? keys().names[alignment]
                                                              : Symbol::emptySymbol();
}

// The returned count means that no name matched; read tests for it with value <
// RIBBON_ALIGNMENT_COUNT.
int ribbonAlignmentFromSymbol(Symbol keyword) {
  for (int i = 0; i < RIBBON_ALIGNMENT_COUNT; ++i)
    if (keys().names[i] == keyword)
      return i;
  return RIBBON_ALIGNMENT_COUNT;
}

void RibbonRenderPass::read(const Database &database, const quip::Dictionary &d,
                            const quip::Owner &owner) {
  const Keys &k = keys();
  // Warnings about the ribbon's own keys name the ribbon, and those from the nested pass add "
  // render pass".
  const quip::Owner who = lazyReaderOf(owner, L"ribbon");
  if (const quip::Token *token = quip::typedKey(d, k.renderPass, quip::TYPE_DICTIONARY, who))
    RenderPass::read(database, token->dictionary(),
                     lazyReaderOf(owner, L"ribbon", L" render pass"));
  quip::readNumberKey(d, k.tOffset, tOffset, who);
  quip::readNumberKey(d, k.tScale, tScale, who);
  quip::readNumberKey(d, k.sLeft, sLeft, who);
  quip::readNumberKey(d, k.sRight, sRight, who);
  quip::readNumberAbove(d, k.lineWidthStart, lineWidthStart, who, 0.0f, true);
  quip::readNumberAbove(d, k.lineWidthEnd, lineWidthEnd, who, 0.0f, true);
  float n = 0.0f;
  // Steps are read as a float and then converted. A value of 2000 warns and stores 1024, and 4.7
  // is truncated to 4. When reading fails, steps keeps its value.
  if (quip::readNumberAbove(d, k.steps, n, who, 0.0f, true)) {
    if (n > float(mostSteps))
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               who.text() +
                                   String::format(L": \"steps\" of %g is more than %u points a "
                                                  L"segment; %u are drawn",
                                                  double(n), mostSteps, mostSteps));
    steps = n > float(mostSteps) ? mostSteps : uint32_t(n);
  }
  quip::readNumberKey(d, k.fadeInStart, fadeInStart, who);
  quip::readNumberKey(d, k.fadeInEnd, fadeInEnd, who);
  quip::readNumberKey(d, k.fadeOutStart, fadeOutStart, who);
  quip::readNumberKey(d, k.fadeOutEnd, fadeOutEnd, who);
  // Anything other than a symbol is refused by typedKey; an unknown symbol is warned about and
  // alignment keeps its value.
  if (const quip::Token *token = quip::typedKey(d, k.alignment, quip::TYPE_SYMBOL, who)) {
    const int value = ribbonAlignmentFromSymbol(token->symbol());
    if (value < RIBBON_ALIGNMENT_COUNT)
      alignment = value;
    else
      quip::warnKey(who, k.alignment,
                    L"is not \"xy\", \"xz\" or \"faceCamera\": " + token->toReportString());
  }
}

// The base pass is written to a scratch dictionary first, so "renderPass" appears only when the
// base write put something there.
void RibbonRenderPass::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  quip::Dictionary pass;
  RenderPass::write(pass);
  if (!pass.isEmpty())
    d.set(k.renderPass, quip::Token(pass));
  d.set(k.tOffset, quip::Token(tOffset));
  d.set(k.tScale, quip::Token(tScale));
  d.set(k.sLeft, quip::Token(sLeft));
  d.set(k.sRight, quip::Token(sRight));
  d.set(k.lineWidthStart, quip::Token(lineWidthStart));
  d.set(k.lineWidthEnd, quip::Token(lineWidthEnd));
  // Steps go out as a float number token, the form read takes them back from.
  d.set(k.steps, quip::Token(float(steps)));
  d.set(k.fadeInStart, quip::Token(fadeInStart));
  d.set(k.fadeInEnd, quip::Token(fadeInEnd));
  d.set(k.fadeOutStart, quip::Token(fadeOutStart));
  d.set(k.fadeOutEnd, quip::Token(fadeOutEnd));
  Symbol keyword = ribbonAlignmentSymbol(alignment);
  if (!keyword.isEmpty())
    d.set(k.alignment, quip::Token(keyword, false));
}

// Linear between the two widths. For example, with start 2, end 6 and fraction 0.25 the width is 2
// + 0.25 * 4 = 3; a fraction of 1.5 is clamped to 1 and gives 6.
float RibbonRenderPass::width(float fraction) const {
  float f = clamped(fraction);
  return lineWidthStart + f * (lineWidthEnd - lineWidthStart);
}

// Returns 0 before fadeInStart, rises to 1 at fadeInEnd, holds 1 up to fadeOutStart, then falls to
// 0 at fadeOutEnd. With fade in over 0..0.2 and fade out over 0.8..1, f = 0.1 gives 0.5 and f =
// 0.9 gives 1 - 0.1 / 0.2 = 0.5. When a start equals its end, the strict comparisons skip that
// ramp's division, so the defaults give 1 everywhere.
float RibbonRenderPass::fade(float fraction) const {
  float f = clamped(fraction);
  if (f < fadeInStart)
    return 0.0f;
  if (f < fadeInEnd)
    return (f - fadeInStart) / (fadeInEnd - fadeInStart);
  if (f > fadeOutEnd)
    return 0.0f;
  if (f <= fadeOutStart)
    return 1.0f;
  return 1.0f - (f - fadeOutStart) / (fadeOutEnd - fadeOutStart);
}

} // namespace video
