/*
 * Reads, writes and applies a clip plane object. read takes the Object3D keys, then "plane" and
 * "index"; write stores both on every call. render switches the plane on after Object3D::render,
 * and finishRender switches it off after Object3D::finishRender, so the plane covers what is drawn
 * in between. The constructor's plane is (0,0,1,0).
 */
#include "scene/ClipPlane.h"

#include "error/Report.h"
#include "math/ScriptForms.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"

namespace scene {

namespace {

struct Keys {
  Symbol plane = Symbol::intern(L"plane");
  Symbol index = Symbol::intern(L"index");
};

const Keys &keys() {
  // Built once, on the first call, so each key is interned a single time.
  static const Keys k;
  return k;
}

} // namespace

ClipPlane::ClipPlane(game::ObjectWorld *world) : game::Object3D(world) {
  setPlane(0.0f, 0.0f, 1.0f, 0.0f);
}

void ClipPlane::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner owner = lazyOwner(L"Clip plane");
  if (const quip::Token *value = quip::lookupFinite(d, k.plane, owner)) {
    float abcd[4];
    // When readNumbers fails the plane keeps its value and a warning is given; more than four
    // numbers use the first four and warn of the rest.
    if (math::readNumbers(*value, abcd, 4)) {
      setPlane(abcd[0], abcd[1], abcd[2], abcd[3]);
      if (value->array().count() > 4)
        quip::warnSurplus(owner, k.plane, value->array().count(), 4);
    } else
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner.text() + L": \"plane\" must hold four numbers, not " +
                                   value->toReportString());
  }
  float n = 0.0f;
  // Example: index 2.7 gives plane 2; -1 or NaN warns and gives 0, and so does 2147483648 or
  // above, which int could not hold.
  if (quip::readNumberKey(d, k.index, n, owner)) {
    // A negative or impossible index falls to plane 0, as the canvas does.
    if (!(n >= 0.0f && n < 2147483648.0f))
      framework::reportWarning(
          __FILE__, __LINE__, __func__,
          owner.text() +
              String::format(L": \"index\" of %g is no plane's index; plane 0 is used", double(n)));
    setIndex(n >= 0.0f && n < 2147483648.0f ? int(n) : 0);
  }
}

void ClipPlane::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  const Keys &k = keys();
  float abcd[4];
  getPlane(abcd);
  quip::Token plane;
  math::numbersToken(abcd, 4, plane);
  d.set(k.plane, plane);
  d.set(k.index, quip::Token(float(index())));
}

Symbol ClipPlane::className() const { return SYM(L"clipPlane"); }

void ClipPlane::render(video::Canvas &canvas) {
  game::Object3D::render(canvas);
  canvas.enableClipPlane(*this);
}

void ClipPlane::finishRender(video::Canvas &canvas) {
  game::Object3D::finishRender(canvas);
  canvas.disableClipPlane(*this);
}

} // namespace scene
