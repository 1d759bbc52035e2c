/*
 * A fog object holding color, density, start and end, set to the class defaults when built. read
 * replaces each from its key when present; write stores only values that differ from the defaults,
 * so an unchanged fog writes just the Object3D keys. render hands this object to the canvas as its
 * fog, and finishRender turns fog off again.
 */
#include "scene/Fog.h"

#include "math/ColorScript.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"

const math::Color Fog::defaultColor(1.0f, 1.0f, 1.0f, 1.0f);
const float Fog::defaultDensity = 0.1f;
const float Fog::defaultStart = 1.0f;
const float Fog::defaultEnd = 1000.0f;

namespace {

struct Keys {
  Symbol color = Symbol::intern(L"color");
  Symbol density = Symbol::intern(L"density");
  Symbol start = Symbol::intern(L"start");
  Symbol end = Symbol::intern(L"end");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// Exact comparison: any difference from the default, however small, is written.
void writeNumber(quip::Dictionary &d, Symbol key, float value, float standard) {
  if (value != standard)
    d.set(key, quip::Token(value));
}

} // namespace

Fog::Fog(game::ObjectWorld *world) : game::Object3D(world) {
  color = defaultColor;
  density = defaultDensity;
  start = defaultStart;
  end = defaultEnd;
}

void Fog::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner owner = lazyOwner(L"Fog");
  quip::readShaped(d, k.color, color, owner, L"four numbers");
  quip::readNumberAbove(d, k.density, density, owner, 0.0f, true);
  // start and end are each read alone; nothing here checks one against the other.
  quip::readNumberKey(d, k.start, start, owner);
  quip::readNumberKey(d, k.end, end, owner);
}

void Fog::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  const Keys &k = keys();
  // Compared channel by channel, so a change to any one of the four writes the whole color.
  if (color.r != defaultColor.r || color.g != defaultColor.g || color.b != defaultColor.b ||
      color.a != defaultColor.a)
    d.set(k.color, color.toToken());
  writeNumber(d, k.density, density, defaultDensity);
  writeNumber(d, k.start, start, defaultStart);
  writeNumber(d, k.end, end, defaultEnd);
}

Symbol Fog::className() const { return SYM(L"fog"); }

void Fog::render(video::Canvas &canvas) { canvas.setFog(*this); }

void Fog::finishRender(video::Canvas &canvas) { canvas.disableFog(); }
