/*
 * Builds, steps and draws a hanging cloth whose atoms live in a physics structure. rebuild lays
 * the grid out flat, joins each atom to its neighbour in the next column and in the next row by a
 * stick, and pins every row of the first column. read changes fields and always ends with rebuild,
 * so it puts every atom back at its flat place. update spawns random gusts on a timer, adds their
 * fading force to the structure's pending acceleration, steps the structure and recomputes the
 * normals that drawCloth uses under render's light. The pins in m_pins are the very objects handed
 * to the structure, so setPosition moves them without a rebuild.
 */
#include "cloth/Cloth.h"

#include "error/Report.h"
#include "file/Database.h"
#include "framework/Framework.h"
#include "physics/Acceleration3D.h"
#include "physics/DistanceConstraints.h"
#include "physics/PointConstraints.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"
#include "video/Light.h"
#include "video/TextureAccess.h"

#include <cmath>

namespace cloth {

namespace {

// Exact comparison: write emits a key whenever a value differs at all from its default.
bool sameVector(const math::Vector3 &a, const math::Vector3 &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A range becomes a two-element array, low then high.
quip::Token rangeToken(const quip::Range &range) {
  quip::Array pair(2);
  pair.set(quip::Token(range.low), 0);
  pair.set(quip::Token(range.high), 1);
  return quip::Token(pair, false);
}

// A null texture comes back for a token that is not a symbol or when no database is current, and
// read stores that null.
Texture *namedTexture(const quip::Token &token) {
  Database *database = Database::current();
  if (!token.isSymbol() || !database)
    return nullptr;
  return video::findTexture(*database, token.symbol());
}

// A range of the wind from two numbers, with a warning for another value
// (an array of more reads its first two and says so).
void readRange(const quip::Dictionary &d, Symbol key, quip::Range &out, const String &owner) {
  const quip::Token *t = quip::lookupFinite(d, key, owner);
  if (!t)
    return;
  // The token was found; the range is read only through get, and a longer array is still taken,
  // with a surplus warning.
  if (!t->get(out))
    quip::warnKey(owner, key, L"is not two numbers: " + t->toReportString());
  else if (t->array().count() > 2)
    quip::warnSurplus(owner, key, t->array().count(), 2);
}

// Counts that a cloth of at most maxAtoms atoms can have: each a number in
// [0, maxAtoms] (so NaN fails), their product at most maxAtoms, and one
// zero only with the other (a strip of rows without columns has no atoms
// for the drawing to walk).
bool fitsCloth(float columns, float rows, uint32_t maxAtoms) {
  // Example with maxAtoms 65536: 256 x 256 passes, 257 x 256 (65792) fails, 0 x 0 passes, 0 x 5
  // fails; NaN fails every comparison here.
  float most = float(maxAtoms);
  if (!(columns >= 0.0f && columns <= most && rows >= 0.0f && rows <= most))
    return false;
  // Fractions are cut off (2.7 becomes 2); the product is taken in 64 bits because 65536 x 65536
  // would wrap to 0 in 32 bits.
  uint32_t c = uint32_t(columns), r = uint32_t(rows);
  return uint64_t(c) * r <= maxAtoms && (c == 0) == (r == 0);
}

} // namespace

Cloth::Cloth(uint32_t columns, uint32_t rows, const math::Vector3 &scale)
    : m_columns(columns), m_rows(rows), m_scale(scale) {
  rebuild();
}

void Cloth::rebuild() {
  uint32_t n = m_columns * m_rows;
  m_structure.setAtomCount(n);
  m_structure.clearConstraints();
  m_pins.clear();
  m_normals.clear();
  m_texCoords.clear();
  m_normals.reserve(n);
  m_texCoords.reserve(n);
  // A single column or row has coordinate 0 along it.
  float across = m_columns > 1 ? 1.0f / float(m_columns - 1) : 0.0f;
  float along = m_rows > 1 ? 1.0f / float(m_rows - 1) : 0.0f;
  // Texture coordinates run 0 to 1: with 3 columns across is 0.5, giving u = 0, 0.5, 1.
  for (uint32_t i = 0; i < m_columns; ++i)
    for (uint32_t j = 0; j < m_rows; ++j) {
      m_structure.getAtom(at(j, i)).resetPosition(
          m_position + math::Vector3(float(i) * m_scale.x, -float(j) * m_scale.y, 0.0f));
      // Sticks go only to the next column and the next row, so each neighbouring pair gets one
      // stick whose length is the spacing along it.
      if (i + 1 < m_columns)
        m_structure.addConstraint(
            new physics::Constraint3DStick(at(j, i), at(j, i + 1), m_scale.x, 1));
      if (j + 1 < m_rows)
        m_structure.addConstraint(
            new physics::Constraint3DStick(at(j, i), at(j + 1, i), m_scale.y, 1));
      m_normals.push(math::Vector3(0.0f, 1.0f, 0.0f));
      m_texCoords.push(math::Vector2(float(i) * across, float(j) * along));
    }
  // Without columns there is no first column to pin, and at(j, 0) would name atoms that do not
  // exist.
  if (m_columns == 0)
    return;
  // Pin j holds row j of column 0 at the same point rebuild laid it, j x scale.y below the
  // position.
  for (uint32_t j = 0; j < m_rows; ++j) {
    auto *pin = new physics::Constraint3DPin(
        at(j, 0), math::Vector3(m_position.x, m_position.y - float(j) * m_scale.y, m_position.z));
    m_pins.push(pin);
    m_structure.addConstraint(pin);
  }
}

void Cloth::setPosition(const math::Vector3 &position) {
  m_position = position;
  // Same formula as rebuild; the atoms themselves are not moved here.
  for (uint32_t k = 0; k < m_pins.size(); ++k)
    m_pins[k]->position = math::Vector3(position.x, position.y - float(k) * m_scale.y, position.z);
}

void Cloth::setGravity(const math::Vector3 &gravity) {
  m_gravity = gravity;
  // Clearing first keeps gravity the only acceleration, so repeated calls do not stack.
  m_structure.clearAccelerations();
  m_structure.addAcceleration(new physics::Acceleration3DVector(gravity));
}

void Cloth::read(const quip::Dictionary &d, const String &owner) {
  // Shared readers (the texture names) say their warnings under the owner.
  quip::ReadContext reading(owner);
  math::Vector3 scale = m_scale;
  if (quip::readShaped(d, SYM(L"scale"), scale, owner, L"three numbers")) {
    // The spacing of the atoms: none, or a negative one, folds the cloth.
    if (scale.x > 0.0f && scale.y > 0.0f)
      m_scale = scale;
    else
      quip::warnKey(owner, SYM(L"scale"),
                    String::format(L"of %g %g %g is not above 0 across and down", double(scale.x),
                                   double(scale.y), double(scale.z)));
  }
  if (const quip::Token *t = d.lookup(SYM(L"resolution"))) {
    float size[2] = {0.0f, 0.0f};
    // Needs at least two elements that both convert to numbers; a third is accepted with a surplus
    // warning.
    bool numbers = t->isArray() && t->array().count() >= 2 && t->array()[0].get(size[0]) &&
                   t->array()[1].get(size[1]);
    // On refusal the old size stays, and the closing rebuild uses it.
    if (!numbers || !fitsCloth(size[0], size[1], MaxAtoms)) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner + L": a resolution of " + t->toReportString() +
                                   String::format(L" is refused (at most %u atoms); the cloth "
                                                  L"keeps %u x %u",
                                                  MaxAtoms, m_columns, m_rows));
    } else {
      m_columns = uint32_t(size[0]);
      m_rows = uint32_t(size[1]);
      if (t->array().count() > 2)
        quip::warnSurplus(owner, SYM(L"resolution"), t->array().count(), 2);
    }
  }
  quip::readShaped(d, SYM(L"color"), m_color, owner, L"four numbers");
  quip::readShaped(d, SYM(L"position"), m_position, owner, L"three numbers");
  // A symbol naming no texture in the database clears the texture.
  if (const quip::Token *t = quip::typedKey(d, SYM(L"texture"), quip::TYPE_SYMBOL, owner))
    m_texture = namedTexture(*t);
  if (const quip::Token *t = quip::typedKey(d, SYM(L"environmentMap"), quip::TYPE_SYMBOL, owner))
    m_environmentMap = namedTexture(*t);
  math::Vector3 gravity = m_gravity;
  // Through setGravity, so the structure's acceleration is replaced as well.
  if (quip::readShaped(d, SYM(L"gravity"), gravity, owner, L"three numbers"))
    setGravity(gravity);
  readRange(d, SYM(L"windForceX"), windForceX, owner);
  readRange(d, SYM(L"windForceY"), windForceY, owner);
  readRange(d, SYM(L"windForceZ"), windForceZ, owner);
  readRange(d, SYM(L"windLifespan"), windLifespan, owner);
  readRange(d, SYM(L"windDelayRange"), windDelayRange, owner);
  // Runs even when no key changed.
  rebuild();
}

void Cloth::write(quip::Dictionary &d) const {
  // The resolution is always written, so reading the result back restores the size.
  quip::Array resolution(2);
  resolution.set(quip::Token(float(m_columns)), 0);
  resolution.set(quip::Token(float(m_rows)), 1);
  d.set(SYM(L"resolution"), quip::Token(resolution, false));
  // Opaque white is the default colour and is left out.
  if (!(m_color.r == 1.0f && m_color.g == 1.0f && m_color.b == 1.0f && m_color.a == 1.0f))
    d.set(SYM(L"color"), m_color.toToken());
  if (!sameVector(m_scale, math::Vector3(1.0f, 1.0f, 1.0f)))
    d.set(SYM(L"scale"), m_scale.toToken());
  if (!sameVector(m_position, math::Vector3()))
    d.set(SYM(L"position"), m_position.toToken());
  if (m_texture)
    d.set(SYM(L"texture"), quip::Token(video::textureName(m_texture), false));
  if (m_environmentMap)
    d.set(SYM(L"environmentMap"), quip::Token(video::textureName(m_environmentMap), false));
  // The wind ranges are always written.
  d.set(SYM(L"windForceX"), rangeToken(windForceX));
  d.set(SYM(L"windForceY"), rangeToken(windForceY));
  d.set(SYM(L"windForceZ"), rangeToken(windForceZ));
  d.set(SYM(L"windLifespan"), rangeToken(windLifespan));
  d.set(SYM(L"windDelayRange"), rangeToken(windDelayRange));
  if (!sameVector(m_gravity, math::Vector3()))
    d.set(SYM(L"gravity"), m_gravity.toToken());
}

void Cloth::update(float dt) {
  // At most one gust starts per update, however many delays dt spans; the next delay is drawn from
  // windDelayRange.
  m_windTimer -= dt;
  if (m_windTimer <= 0.0) {
    m_gusts.push(
        Gust{0.0, windLifespan.random(),
             math::Vector3(windForceX.random(), windForceY.random(), windForceZ.random())});
    m_windTimer = windDelayRange.random();
  }
  uint32_t i = 0;
  while (i < m_gusts.size()) {
    Gust &gust = m_gusts[i];
    gust.age += dt;
    // The factor cos(pi x age / lifespan) runs from 1 to -1: with lifespan 1, age 0.25 gives about
    // 0.71, age 0.5 gives 0, and age 1 pushes back at full force.
    if (gust.age <= gust.lifespan) {
      const float pi = 3.14159265358979f;
      // Within its lifespan: a fraction of half a turn.
      m_structure.pendingAcceleration +=
          gust.force * std::cos(pi * float(gust.age / double(gust.lifespan)));
      ++i;
    } else {
      // The last gust moves into its place and is looked at next.
      m_gusts.removeSwap(i);
    }
  }
  // Gives the step the framework's frame time as the previous one, or dt when there is no
  // framework.
  float previous = Framework::exists() ? Framework::instance()->frameTime() : dt;
  m_structure.step(previous, dt);
  updateNormals();
}

void Cloth::updateNormals() {
  const math::Vector3 none(0.0f, 0.0f, 0.0f);
  for (uint32_t i = 0; i < m_columns; ++i)
    for (uint32_t j = 0; j < m_rows; ++j) {
      // Differences go forward to the next column and row, backward at the last one; the normal is
      // b x a.
      const math::Vector3 &p = positionAt(j, i);
      // A lone column or row has no neighbour: no difference along it.
      math::Vector3 a = i + 1 < m_columns ? positionAt(j, i + 1) - p
                        : i > 0           ? p - positionAt(j, i - 1)
                                          : none;
      math::Vector3 b = j + 1 < m_rows ? positionAt(j + 1, i) - p
                        : j > 0        ? p - positionAt(j - 1, i)
                                       : none;
      math::Vector3 normal = b.cross(a);
      // A zero normal (a single atom) is stored unnormalised as zero.
      if (normal.lengthSquared() > 0.0f)
        normal.normalize();
      m_normals[at(j, i)] = normal;
    }
}

void Cloth::render(video::Canvas &canvas) {
  video::Light light;
  // The light shines along its direction, so it stands at -direction.
  light.direction = lightVector * -1.0f;
  light.ambient = math::Color(0.6f, 0.6f, 0.6f, 1.0f);
  light.diffuse = math::Color(1.0f, 1.0f, 1.0f, 1.0f);
  light.specular = math::Color(0.0f, 0.0f, 0.0f, 1.0f);
  // The light is on only while this cloth is drawn.
  canvas.enableLight(light);
  canvas.drawCloth(*this);
  canvas.disableLight(light);
}

} // namespace cloth
