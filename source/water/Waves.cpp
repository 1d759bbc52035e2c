/*
 * Animates a screen-space grid of water vertices and loads and saves its settings. The grid lives
 * in three parallel tables (position, texture coordinate, opacity) indexed by row times columns
 * plus column; setResolution rebuilds them and marks the grid unplaced. placeGrid casts a camera
 * ray through each vertex's pixel onto the water plane, records the camera matrices so an
 * unchanged camera skips the work, then calls update(0) so heights are applied at once. Until the
 * grid is placed, update advances only the time and the passes; after that it resets each vertex
 * to the water level, adds waves and living ripples, and scales the result by heightScale.
 */
#include "water/Waves.h"

#include "water/Water.h"

#include "camera/Camera.h"
#include "error/Report.h"
#include "file/Database.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "video/Canvas.h"
#include "video/RenderPass.h"

#include <cmath>

namespace water {

namespace {

struct Keys {
  Symbol resolution = Symbol::intern(L"resolution");
  Symbol screenBounds = Symbol::intern(L"screenBounds");
  Symbol material = Symbol::intern(L"material");
  Symbol waterLevel = Symbol::intern(L"waterLevel");
  Symbol heightScale = Symbol::intern(L"heightScale");
  Symbol textureScale = Symbol::intern(L"textureScale");
  Symbol waves = Symbol::intern(L"waves");
  Symbol renderPasses = Symbol::intern(L"renderPasses");
  Symbol opacityNear = Symbol::intern(L"opacityNear");
  Symbol opacityFar = Symbol::intern(L"opacityFar");
  Symbol fresnelTransparency = Symbol::intern(L"fresnelTransparency");
  Symbol wavelength = Symbol::intern(L"wavelength");
  Symbol amplitude = Symbol::intern(L"amplitude");
  Symbol speed = Symbol::intern(L"speed");
  Symbol direction = Symbol::intern(L"direction");
  Symbol positional = Symbol::intern(L"positional");
  Symbol position = Symbol::intern(L"position");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// A value equal to the default is left out.
void writeNumber(quip::Dictionary &d, Symbol key, float value, float fallback) {
  if (value != fallback)
    d.set(key, quip::Token(value));
}

quip::Token numbers(const float *values, uint32_t count) {
  quip::Array list(count);
  for (uint32_t i = 0; i < count; ++i)
    list.set(quip::Token(values[i]), i);
  return quip::Token(list, false);
}

// count numbers of an array into out; false, out untouched, else. A value
// of another type or shape, or a number that is not finite, is warned about
// naming the owner and the key; an array of more reads its leading numbers
// and says so.
bool readNumbers(const quip::Dictionary &d, Symbol key, float *out, uint32_t count,
                 const String &owner) {
  // A missing key, or one lookupFinite refuses, returns false.
  const quip::Token *token = quip::lookupFinite(d, key, owner);
  if (!token)
    return false;
  // The array must hold at least count elements and each of the first count must be a number; for
  // count 2, [1, "a"] fails, and [1, 2, 3] reads 1 and 2 and warns of the third.
  bool numbers = token->isArray() && token->array().count() >= count;
  for (uint32_t i = 0; numbers && i < count; ++i)
    numbers = token->array()[i].isNumber();
  if (!numbers) {
    quip::warnKey(owner, key,
                  L"is not " + quip::numbersText(count) + L": " + token->toReportString());
    return false;
  }
  const quip::Array &list = token->array();
  // out is written only after every check passes, so a failed read leaves it as it was.
  for (uint32_t i = 0; i < count; ++i)
    out[i] = list[i].number();
  if (list.count() > count)
    quip::warnSurplus(owner, key, list.count(), count);
  return true;
}

// Deletes every item and empties the list, so no freed pointer stays behind.
template <typename T> void deleteAll(container::Vector<T *> &list) {
  for (T *item : list)
    delete item;
  list.clear();
}

} // namespace

void Wave::read(const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  quip::readNumberKey(d, k.wavelength, wavelength, owner);
  quip::readNumberKey(d, k.amplitude, amplitude, owner);
  quip::readNumberKey(d, k.speed, speed, owner);
  // The one pair holds the direction, then the position; each is copied out before the pair is
  // reused.
  float pair[2];
  if (readNumbers(d, k.direction, pair, 2, owner))
    direction = math::Vector2(pair[0], pair[1]);
  quip::readTruthKey(d, k.positional, positional, owner);
  if (readNumbers(d, k.position, pair, 2, owner))
    position = math::Vector2(pair[0], pair[1]);
  // Runs whether or not "direction" was read, so a direction set in code is normalized too: (3, 4)
  // becomes (0.6, 0.8); a zero direction stays zero.
  float length = direction.length();
  if (length > 0.0f)
    direction = direction * (1.0f / length);
}

void Wave::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  // Zero is the default for these three.
  writeNumber(d, k.wavelength, wavelength, 0.0f);
  writeNumber(d, k.amplitude, amplitude, 0.0f);
  writeNumber(d, k.speed, speed, 0.0f);
  const float dir[2] = {direction.x, direction.y};
  // The direction is written even when zero.
  d.set(k.direction, numbers(dir, 2));
  if (positional)
    d.set(k.positional, quip::boolToken(true));
  if (position.x != 0.0f || position.y != 0.0f) {
    const float at[2] = {position.x, position.y};
    d.set(k.position, numbers(at, 2));
  }
}

float Wave::heightAt(const math::Vector2 &p, double time) const {
  // s is the distance from position when positional, otherwise the projection on direction;
  // wavelength multiplies s inside the sine. With amplitude 0.5, speed 2, wavelength 1, direction
  // (1, 0), time 0 and p.x = π/2, the height is 0.5·sin(π/2) = 0.5.
  double s = positional ? double((p - position).length()) : double(p.dot(direction));
  return float(double(amplitude) * std::sin(double(speed) * time + double(wavelength) * s));
}

// lifetime and radius are not read; they keep their values.
void Ripple::read(const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  quip::readNumberKey(d, k.wavelength, wavelength, owner);
  quip::readNumberKey(d, k.amplitude, amplitude, owner);
  quip::readNumberKey(d, k.speed, speed, owner);
  float pair[2];
  if (readNumbers(d, k.position, pair, 2, owner))
    position = math::Vector2(pair[0], pair[1]);
}

float Ripple::heightAt(const math::Vector2 &p) const {
  float d2 = (p - position).lengthSquared();
  // Zero outside the radius, which update widens by the speed each second.
  if (d2 > radius * radius)
    return 0.0f;
  // The fade falls linearly from 1 at birth to 0 at the end of the lifetime: lifetime 2 and age
  // 0.5 give 0.75. A lifetime of 0 or less silences the ripple.
  const double fade = lifetime > 0.0f ? 1.0 - age / double(lifetime) : 0.0;
  return float(double(amplitude) *
               std::sin(double(speed) * age + double(wavelength) * std::sqrt(double(d2))) * fade);
}

Waves::~Waves() {
  clearRenderPasses();
  clearWaves();
  clearRipples();
}

void Waves::read(const Database *database, const quip::Dictionary &d) {
  const Keys &k = keys();
  const String owner = video::readerOf(String(), L"waves");
  float size[4];
  if (const quip::Token *token = d.lookup(k.resolution)) {
    // A present "resolution" that is not two numbers is warned in readNumbers and keeps the grid.
    if (readNumbers(d, k.resolution, size, 2, owner)) {
      // Negative counts or a product above MaxVertices drop the grid: 300 x 300 = 90000 is refused
      // and the tables emptied. Accepted counts are truncated, 10.7 giving 10.
      if (size[0] >= 0.0f && size[1] >= 0.0f &&
          double(size[0]) * double(size[1]) <= double(MaxVertices))
        setResolution(uint32_t(size[0]), uint32_t(size[1]));
      else {
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 owner + L": \"resolution\" " + token->toReportString() +
                                     String::format(L" is not two counts of at most %u vertices; "
                                                    L"no grid",
                                                    unsigned(MaxVertices)));
        setResolution(0, 0);
      }
    }
  }
  // size holds four numbers here: x, y, width and height.
  if (readNumbers(d, k.screenBounds, size, 4, owner)) {
    screenBounds.x = size[0];
    screenBounds.y = size[1];
    screenBounds.width = size[2];
    screenBounds.height = size[3];
  }
  if (const quip::Token *token = quip::typedKey(d, k.material, quip::TYPE_DICTIONARY, owner))
    material.read(token->dictionary(), owner + L": material");
  quip::readNumberKey(d, k.waterLevel, waterLevel, owner);
  quip::readNumberKey(d, k.heightScale, heightScale, owner);
  if (readNumbers(d, k.textureScale, size, 2, owner))
    textureScale = math::Vector2(size[0], size[1]);
  if (const quip::Token *token = quip::typedKey(d, k.waves, quip::TYPE_ARRAY, owner)) {
    clearWaves();
    const quip::Array &list = token->array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      Wave *wave = new Wave;
      // An element that is not a dictionary still pushes a default wave, so wave i matches element
      // i.
      if (list[i].isDictionary())
        wave->read(list[i].dictionary(), owner + String::format(L": wave %u", i));
      else
        framework::reportWarning(__FILE__, __LINE__, __func__,
                                 owner + String::format(L": wave %u is not a dictionary: ", i) +
                                     list[i].toReportString() + L" (an element of \"waves\")");
      m_waves.push(wave);
    }
  }
  if (const quip::Token *token = quip::typedKey(d, k.renderPasses, quip::TYPE_ARRAY, owner)) {
    clearRenderPasses();
    // Without a database the passes are added at their defaults.
    appendRenderPasses(database, token->array(), m_renderPasses, owner);
  }
  quip::readNumberKey(d, k.opacityNear, opacityNear, owner);
  quip::readNumberKey(d, k.opacityFar, opacityFar, owner);
  quip::readTruthKey(d, k.fresnelTransparency, fresnelTransparency, owner);
}

void Waves::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  // Resolution and screen bounds are always written, rows first.
  const float size[2] = {float(m_rows), float(m_columns)};
  d.set(k.resolution, numbers(size, 2));
  const float bounds[4] = {screenBounds.x, screenBounds.y, screenBounds.width, screenBounds.height};
  d.set(k.screenBounds, numbers(bounds, 4));
  // The material is written only when it differs from a default one.
  if (material != video::Material()) {
    quip::Dictionary m;
    material.write(m);
    d.set(k.material, quip::Token(m));
  }
  writeNumber(d, k.waterLevel, waterLevel, 0.0f);
  writeNumber(d, k.heightScale, heightScale, 1.0f);
  if (textureScale.x != 1.0f || textureScale.y != 1.0f) {
    const float scale[2] = {textureScale.x, textureScale.y};
    d.set(k.textureScale, numbers(scale, 2));
  }
  if (!m_waves.isEmpty()) {
    quip::Array list(m_waves.size());
    for (uint32_t i = 0; i < m_waves.size(); ++i) {
      quip::Dictionary wave;
      m_waves[i]->write(wave);
      // Every wave and pass is set even when its dictionary is empty, so the array has no unset
      // elements.
      list.set(quip::Token(wave), i);
    }
    d.set(k.waves, quip::Token(list, false));
  }
  if (!m_renderPasses.isEmpty()) {
    quip::Array list(m_renderPasses.size());
    for (uint32_t i = 0; i < m_renderPasses.size(); ++i) {
      quip::Dictionary pass;
      m_renderPasses[i]->write(pass);
      list.set(quip::Token(pass), i);
    }
    d.set(k.renderPasses, quip::Token(list, false));
  }
  writeNumber(d, k.opacityNear, opacityNear, 1.0f);
  writeNumber(d, k.opacityFar, opacityFar, 1.0f);
  // true is the default, so only false is written.
  if (!fresnelTransparency)
    d.set(k.fresnelTransparency, quip::boolToken(false));
}

void Waves::setResolution(uint32_t rows, uint32_t columns) {
  // The product is taken in 64 bits, so 70000 x 70000 is refused instead of wrapping below the
  // limit.
  if (uint64_t(rows) * uint64_t(columns) > MaxVertices) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String::format(L"Waves: %u x %u vertices are more than %u; no grid",
                                            rows, columns, unsigned(MaxVertices)));
    rows = columns = 0;
  }
  // A grid such as 1 x 50 is kept but warned about, as placeGrid lays nothing below 2 x 2; 0 x 0
  // is the silent empty grid.
  if ((rows < 2 || columns < 2) && (rows != 0 || columns != 0))
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String::format(L"Waves: a grid of %u x %u vertices is never placed "
                                            L"(2 x 2 at least)",
                                            rows, columns));
  m_rows = rows;
  m_columns = columns;
  // At most MaxVertices after the test above, so the 32-bit product cannot overflow.
  uint32_t n = rows * columns;
  // The tables are refilled in place: nothing of the old grid stays.
  m_positions.clear();
  m_texCoords.clear();
  m_opacities.clear();
  m_positions.reserve(n);
  m_texCoords.reserve(n);
  m_opacities.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    m_positions.push(math::Vector3());
    m_texCoords.push(math::Vector2());
    m_opacities.push(1.0f);
  }
  // Clearing the placed matrices makes the next placeGrid lay the new tables even for the same
  // camera, and stops update writing heights into unplaced vertices.
  m_placed.valid = 0;
}

void Waves::setVertex(uint32_t row, uint32_t column, const math::Vector3 &position,
                      const math::Vector2 &texCoord, float alpha) {
  // Out-of-range coordinates are ignored. The next placing overwrites what is set here.
  if (row >= m_rows || column >= m_columns)
    return;
  uint32_t i = at(row, column);
  m_positions[i] = position;
  m_texCoords[i] = texCoord;
  m_opacities[i] = alpha;
}

video::RenderPass &Waves::addRenderPass(video::RenderPass *pass) {
  // Takes ownership; the pointer is deleted by the matching clear or by the destructor.
  m_renderPasses.push(pass);
  return *pass;
}

Wave &Waves::addWave(Wave *wave) {
  m_waves.push(wave);
  return *wave;
}

Ripple &Waves::addRipple(Ripple *ripple) {
  m_ripples.push(ripple);
  return *ripple;
}

void Waves::clearRenderPasses() { deleteAll(m_renderPasses); }
void Waves::clearWaves() { deleteAll(m_waves); }
void Waves::clearRipples() { deleteAll(m_ripples); }

void Waves::loadTextures() {
  for (video::RenderPass *pass : m_renderPasses)
    if (pass->texture)
      pass->texture->load();
}

void Waves::render(video::Canvas &canvas) { canvas.drawWaves(*this); }

void Waves::update(float dt) {
  // Time and the passes move even before the grid is placed; ripples do not age until then.
  time += dt;
  for (video::RenderPass *pass : m_renderPasses)
    pass->advanceTime(dt);
  if (!placed())
    return;
  uint32_t n = m_positions.size();
  // Each update starts again from the water level, so heights never pile up from frame to frame.
  for (uint32_t v = 0; v < n; ++v)
    m_positions[v].y = waterLevel;
  for (const Wave *wave : m_waves)
    for (uint32_t v = 0; v < n; ++v) {
      math::Vector3 &p = m_positions[v];
      p.y += wave->heightAt(math::Vector2(p.x, p.z), time);
    }
  uint32_t r = 0;
  while (r < m_ripples.size()) {
    Ripple &ripple = *m_ripples[r];
    ripple.age += dt;
    // The ring widens by the speed times dt.
    ripple.radius += dt * ripple.speed;
    if (ripple.age > ripple.lifetime) {
      // removeSwap moves the last ripple into slot r, so r is not advanced and that ripple is
      // handled next: [A, B, C] with A expired becomes [C, B], C at 0.
      delete m_ripples.removeSwap(r);
      continue;
    }
    for (uint32_t v = 0; v < n; ++v) {
      math::Vector3 &p = m_positions[v];
      p.y += ripple.heightAt(math::Vector2(p.x, p.z));
    }
    ++r;
  }
  for (uint32_t v = 0; v < n; ++v)
    m_positions[v].y *= heightScale;
}

float Waves::heightAt(const math::Vector3 &position) const {
  math::Vector2 p(position.x, position.z);
  float h = waterLevel;
  // The same sum as update, at any point; ripples past their lifetime that update has not yet
  // removed are skipped.
  for (const Wave *wave : m_waves)
    h += wave->heightAt(p, time);
  for (const Ripple *ripple : m_ripples)
    if (ripple->age <= ripple->lifetime)
      h += ripple->heightAt(p);
  return h * heightScale;
}

void Waves::placeGrid(const Camera &camera) {
  const CameraMatrices &matrices = camera.matrices();
  if (placedFor(matrices))
    return;
  // The matrices are recorded before the size test, so a grid below 2 x 2 is not retried every
  // frame.
  m_placed = matrices;
  if (m_rows < 2 || m_columns < 2)
    return;
  const math::Vector3 eye = camera.position();
  const float far = camera.clipFar();
  // Forward is the view-space -z axis taken to world space as the difference of two transformed
  // points, so the translation cancels.
  math::Vector3 forward = matrices.viewInverse.transformPoint(math::Vector3(0.0f, 0.0f, -1.0f)) -
                          matrices.viewInverse.transformPoint(math::Vector3(0.0f, 0.0f, 0.0f));
  forward.normalize();

  // The horizon: the water plane's point at the far distance straight ahead.
  float rise = eye.y - waterLevel;
  // With the eye 10 above the water and a far distance of 100, reach is about 100.5, measured flat
  // along the heading.
  float reach = std::sqrt(rise * rise + far * far);
  math::Vector3 level(forward.x, 0.0f, forward.z);
  level.normalize();
  math::Vector3 ahead = math::Vector3(eye.x, waterLevel, eye.z) + level * reach;
  // Only the pixel row of that point is kept; it bounds the span the columns cover.
  float horizon = camera.projectToPixel(ahead).y;

  float start, end;
  // Above the water the columns run from the bounds' first edge towards the horizon, stopping at
  // the other edge if the horizon lies past it; below, they run from the other edge back towards
  // the horizon.
  if (eye.y >= waterLevel) {
    start = screenBounds.y;
    end = std::min(screenBounds.y + screenBounds.height, horizon);
  } else {
    start = screenBounds.y + screenBounds.height;
    end = std::max(screenBounds.y, horizon);
  }
  const math::Plane farPlane(eye + forward * far, forward * -1.0f);
  const math::Plane water(math::Vector3(0.0f, waterLevel, 0.0f), math::Vector3(0.0f, 1.0f, 0.0f));
  for (uint32_t i = 0; i < m_rows; ++i)
    for (uint32_t j = 0; j < m_columns; ++j) {
      // Rows spread across the width and columns across the span from start to end: 3 rows over a
      // width of 600 sit at x offsets 0, 300 and 600. The divisions need at least 2 of each, which
      // the test above ensures.
      math::Vector2 pixel(screenBounds.x + float(i) * screenBounds.width / float(m_rows - 1),
                          start + float(j) * (end - start) / float(m_columns - 1));
      math::Segment3D ray = camera.pickLineAtPixel(pixel);
      math::Vector3 direction = ray.end - ray.start;
      math::Vector3 hit;
      float t = 0.0f;
      uint32_t v = at(i, j);
      // Only a hit ahead of the ray's start counts.
      if (water.intersectLine(ray.start, direction, hit, t) && t > 0.0f) {
        float opacity = 1.0f;
        // The column at the horizon end is clear, so the surface fades out there.
        if (j + 1 == m_columns)
          opacity = 0.0f;
        else if (fresnelTransparency) {
          // The base runs linearly from opacityNear at column 0 to opacityFar at the last; looking
          // down it is scaled by view.y + 1, so base 0.8 at view.y -0.5 gives 0.4 and straight
          // down gives 0.
          float base = opacityNear + float(j) / float(m_columns - 1) * (opacityFar - opacityNear);
          math::Vector3 view = hit - eye;
          view.normalize();
          opacity = view.y > 0.0f ? base : (view.y + 1.0f) * base;
        }
        m_opacities[v] = opacity;
      } else {
        // A missed or backward ray puts the vertex on the far plane, or at the ray's end if that
        // misses too, and makes it clear.
        if (!farPlane.intersectLine(ray.start, direction, hit, t))
          hit = ray.end;
        m_opacities[v] = 0.0f;
      }
      m_positions[v] = hit;
      // Texture coordinates follow the world x and z, not the pixel.
      m_texCoords[v] = math::Vector2(hit.x * textureScale.x, hit.z * textureScale.y);
    }
  // A zero step applies the heights to the new positions without moving time.
  update(0.0f);
}

} // namespace water
