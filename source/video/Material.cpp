/*
 * A lighting material that starts white in ambient, diffuse and specular, with opaque black
 * emission and shininess 0. read() overwrites only the fields whose keys are present, and write()
 * emits only the fields that differ from those defaults, so reading back what a material wrote
 * gives the same values. Equality and opacity compare the five fields directly.
 */
#include "video/Material.h"

#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/ColorValues.h"
#include "video/RenderPass.h"

namespace video {

namespace {

// The constructor and write() share this value, so an emission at its default is never written.
const math::Color defaultEmission(0.0f, 0.0f, 0.0f, 1.0f);

struct Keys {
  Symbol ambient = Symbol::intern(L"ambient");
  Symbol diffuse = Symbol::intern(L"diffuse");
  Symbol specular = Symbol::intern(L"specular");
  Symbol emission = Symbol::intern(L"emission");
  Symbol shininess = Symbol::intern(L"shininess");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

Material::Material()
    : ambient(1.0f, 1.0f, 1.0f, 1.0f), diffuse(1.0f, 1.0f, 1.0f, 1.0f),
      specular(1.0f, 1.0f, 1.0f, 1.0f), emission(defaultEmission), shininess(0.0f) {}

void Material::read(const quip::Dictionary &dictionary, const String &owner) {
  const Keys &k = keys();
  const String who = readerOf(owner, L"material");
  quip::readShaped(dictionary, k.ambient, ambient, who, L"four numbers");
  quip::readShaped(dictionary, k.diffuse, diffuse, who, L"four numbers");
  quip::readShaped(dictionary, k.specular, specular, who, L"four numbers");
  quip::readShaped(dictionary, k.emission, emission, who, L"four numbers");
  quip::readNumberKey(dictionary, k.shininess, shininess, who);
}

void Material::write(quip::Dictionary &dictionary) const {
  const Keys &k = keys();
  const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
  // Each field is compared with its default: a diffuse of (1, 1, 1, 0.5) is written, while a white
  // ambient is left out.
  if (!(ambient == white))
    dictionary.set(k.ambient, colorToken(ambient));
  if (!(diffuse == white))
    dictionary.set(k.diffuse, colorToken(diffuse));
  if (!(specular == white))
    dictionary.set(k.specular, colorToken(specular));
  if (!(emission == defaultEmission))
    dictionary.set(k.emission, colorToken(emission));
  if (shininess != 0.0f)
    dictionary.set(k.shininess, quip::Token(shininess));
}

// Floats are compared exactly, with no tolerance.
bool Material::operator==(const Material &o) const {
  return ambient == o.ambient && diffuse == o.diffuse && specular == o.specular &&
         emission == o.emission && shininess == o.shininess;
}

// A diffuse alpha of 0.5, for instance, makes the material not opaque.
bool Material::isOpaque() const {
  return ambient.a >= 1.0f && diffuse.a >= 1.0f && specular.a >= 1.0f && emission.a >= 1.0f;
}

} // namespace video
