/*
 * A directional light object that reads and writes its three colours in a nested "light"
 * dictionary, storing only the colours that differ from the defaults. render aims the light from
 * its world position towards the origin and switches it on. finishRender switches the same light
 * off, so in the scene's render walk the light covers its subtree only.
 */
#include "scene/LightObject.h"

#include "math/ColorScript.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"

const math::Color LightObject::defaultAmbient(0.2f, 0.2f, 0.2f, 1.0f);
const math::Color LightObject::defaultDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
const math::Color LightObject::defaultSpecular(1.0f, 1.0f, 1.0f, 1.0f);

namespace {

struct Keys {
  Symbol light = Symbol::intern(L"light");
  Symbol ambient = Symbol::intern(L"ambient");
  Symbol diffuse = Symbol::intern(L"diffuse");
  Symbol specular = Symbol::intern(L"specular");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// The comparison is exact, so any change, however small, is written.
bool same(const math::Color &a, const math::Color &b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void writeColor(quip::Dictionary &d, Symbol key, const math::Color &value,
                const math::Color &standard) {
  if (!same(value, standard))
    d.set(key, value.toToken());
}

} // namespace

LightObject::LightObject(game::ObjectWorld *world) : game::Object3D(world) {
  m_light.ambient = defaultAmbient;
  m_light.diffuse = defaultDiffuse;
  m_light.specular = defaultSpecular;
}

void LightObject::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner owner = lazyOwner(L"Light");
  const quip::Token *light = quip::typedKey(d, k.light, quip::TYPE_DICTIONARY, owner);
  // Without a "light" dictionary every colour stays as it was.
  if (!light)
    return;
  const quip::Dictionary &colors = light->dictionary();
  // Each colour is read on its own; a missing one keeps its current value.
  quip::readShaped(colors, k.ambient, m_light.ambient, owner, L"four numbers");
  quip::readShaped(colors, k.diffuse, m_light.diffuse, owner, L"four numbers");
  quip::readShaped(colors, k.specular, m_light.specular, owner, L"four numbers");
}

void LightObject::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  const Keys &k = keys();
  quip::Dictionary colors;
  writeColor(colors, k.ambient, m_light.ambient, defaultAmbient);
  writeColor(colors, k.diffuse, m_light.diffuse, defaultDiffuse);
  writeColor(colors, k.specular, m_light.specular, defaultSpecular);
  // Left out when all three colours are the defaults, so a default light writes nothing under
  // "light".
  if (!colors.isEmpty())
    d.set(k.light, quip::Token(colors));
}

Symbol LightObject::className() const { return SYM(L"light"); }

void LightObject::render(video::Canvas &canvas) {
  // A world position of (0, 10, 0), for example, gives the direction (0, -1, 0): shining down from
  // above.
  math::Vector3 direction = worldTransform().translation * -1.0f;
  direction.normalize();
  m_light.direction = direction;
  // The base render is not called, so no transform is put on the canvas, and finishRender takes
  // none off.
  canvas.enableLight(m_light);
}

void LightObject::finishRender(video::Canvas &canvas) { canvas.disableLight(m_light); }
