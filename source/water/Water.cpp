/*
 * Holds a water object's render passes, decals and surf as lists of owned pointers, reads and
 * writes them from a dictionary, and advances their timers. Keys are interned once through keys().
 * Water::read runs the base read, takes the database from the world if there is one, clamps the
 * tesselation and replaces each list whose key is present. The writers emit only what differs from
 * the defaults. Each update moves the decals' passes, the surfs' fade cycles and the water's
 * passes, and drawShoreEdge draws one surf with its current alpha and offset.
 */
#include "water/Water.h"

#include "error/Report.h"
#include "game/ObjectWorld.h"
#include "math/ScriptForms.h"
#include "math/SplineFactory.h"
#include "quip/Array.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"

#include <cmath>

namespace water {

namespace {

// Deletes every item before emptying the list, so no freed pointer stays in it; the clear methods,
// the destructors and the list readers rely on this.
template <typename T> void deleteAll(container::Vector<T *> &list) {
  for (T *item : list)
    delete item;
  list.clear();
}

struct Keys {
  Symbol water = Symbol::intern(L"water");
  Symbol tesselation = Symbol::intern(L"tesselation");
  Symbol renderPasses = Symbol::intern(L"renderPasses");
  Symbol decals = Symbol::intern(L"decals");
  Symbol surf = Symbol::intern(L"surf");
  Symbol renderPass = Symbol::intern(L"renderPass");
  Symbol position = Symbol::intern(L"position");
  Symbol rotation = Symbol::intern(L"rotation");
  Symbol extents = Symbol::intern(L"extents");
  Symbol start = Symbol::intern(L"start");
  Symbol travel = Symbol::intern(L"travel");
  Symbol totalTime = Symbol::intern(L"totalTime");
};

// The struct is built on the first call only, so each symbol is interned once.
const Keys &keys() {
  static const Keys k;
  return k;
}

void readPass(const Database *database, const quip::Dictionary &d, video::RenderPass &pass,
              const String &owner) {
  const quip::Token *token = quip::typedKey(d, keys().renderPass, quip::TYPE_DICTIONARY, owner);
  // Without a database the pass keeps its fields even when a "renderPass" dictionary is present.
  if (token && database)
    pass.read(*database, token->dictionary(), owner + L" render pass");
}

void writePass(quip::Dictionary &d, const video::RenderPass &pass) {
  quip::Dictionary written;
  pass.write(written);
  // A pass at its defaults writes nothing, so no empty "renderPass" key appears.
  if (!written.isEmpty())
    d.set(keys().renderPass, quip::Token(written));
}

void writeVector(quip::Dictionary &d, Symbol key, const math::Vector3 &v) {
  // A zero vector is left out; (0, 0, 1) is written whole.
  if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f)
    d.set(key, quip::toToken(v));
}

// A present array key: the list emptied, then one item read per element.
// Warnings name item i as the owner's "<label> i".
template <typename T>
void readList(const Database *database, const quip::Dictionary &d, Symbol key,
              container::Vector<T *> &list, const quip::Owner &owner, const wchar_t *label) {
  const quip::Token *token = quip::typedKey(d, key, quip::TYPE_ARRAY, owner);
  // An absent key, or one that is not an array, leaves the old list and its items untouched.
  if (!token)
    return;
  // The list is made anew: naming its items costs little beside that.
  const String who = owner.text();
  deleteAll(list);
  const quip::Array &items = token->array();
  for (uint32_t i = 0; i < items.count(); ++i) {
    T *item = new T;
    // An element that is not a dictionary still pushes an item at its defaults, so item i always
    // matches element i: [{...}, 5, {...}] gives three items, the middle one default.
    if (items[i].isDictionary())
      item->read(database, items[i].dictionary(), who + String::format(L": %S %u", label, i));
    else
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               who + String::format(L": %S %u is not a dictionary: ", label, i) +
                                   items[i].toReportString() + L" (an element of \"" + key.text() +
                                   L"\")");
    list.push(item);
  }
}

// Each item at its index; one whose dictionary is empty leaves its element
// unset.
template <typename T>
void writeList(quip::Dictionary &d, Symbol key, const container::Vector<T *> &list) {
  // An empty list writes no key at all.
  if (list.isEmpty())
    return;
  // The array is sized to the list so every item keeps its index even when an earlier one is left
  // unset.
  quip::Array items(list.size());
  for (uint32_t i = 0; i < list.size(); ++i) {
    quip::Dictionary item;
    list[i]->write(item);
    if (!item.isEmpty())
      items.set(quip::Token(item), i);
  }
  d.set(key, quip::Token(items, false));
}

} // namespace

// Appends only; callers clear the old passes first. A dictionary element read without a database
// still adds a pass, left at its defaults.
void appendRenderPasses(const Database *database, const quip::Array &items,
                        container::Vector<video::RenderPass *> &out, const String &owner) {
  for (uint32_t i = 0; i < items.count(); ++i) {
    video::RenderPass *pass = new video::RenderPass;
    if (!items[i].isDictionary())
      framework::reportWarning(
          __FILE__, __LINE__, __func__,
          owner + String::format(L": render pass %u is not a dictionary: ", i) +
              items[i].toReportString() + L" (an element of \"renderPasses\")");
    else if (database)
      pass->read(*database, items[i].dictionary(), owner + String::format(L": render pass %u", i));
    out.push(pass);
  }
}

void Decal::read(const Database *database, const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  readPass(database, d, renderPass, owner);
  quip::readShaped(d, k.position, position, owner, L"three numbers");
  quip::readNumberKey(d, k.rotation, rotation, owner);
  quip::readShaped(d, k.extents, extents, owner, L"three numbers");
}

void Decal::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  writePass(d, renderPass);
  writeVector(d, k.position, position);
  // A zero rotation is the default and is left out.
  if (rotation != 0.0f)
    d.set(k.rotation, quip::Token(rotation));
  writeVector(d, k.extents, extents);
}

void Surf::read(const Database *database, const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  readPass(database, d, renderPass, owner);
  quip::readShaped(d, k.position, position, owner, L"three numbers");
  quip::readNumberKey(d, k.rotation, rotation, owner);
  const quip::Token *token = quip::typedKey(d, k.start, quip::TYPE_DICTIONARY, owner);
  // A start that cannot be made is said and leaves the old one.
  if (token)
    if (math::Spline2D *made = math::createSpline2D(token->dictionary(), owner + L" start"))
      setStart(made);
  quip::readShaped(d, k.travel, travel, owner, L"two numbers");
  // A cycle of no time draws no surf.
  quip::readNumberAbove(d, k.totalTime, totalTime, owner, 0.0f);
}

void Surf::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  writePass(d, renderPass);
  writeVector(d, k.position, position);
  if (rotation != 0.0f)
    d.set(k.rotation, quip::Token(rotation));
  // A surf without a spline, or one whose spline saves nothing, writes no "start".
  if (m_start) {
    quip::Dictionary spline;
    m_start->save(spline);
    if (!spline.isEmpty())
      d.set(k.start, quip::Token(spline));
  }
  if (travel.x != 0.0f || travel.y != 0.0f) {
    quip::Token t;
    quip::toToken(travel, t);
    d.set(k.travel, t);
  }
  // 1 is the default cycle length, so only other lengths are written.
  if (totalTime != 1.0f)
    d.set(k.totalTime, quip::Token(totalTime));
}

// The surf owns its start spline.
Surf::~Surf() { delete m_start; }

void Surf::setStart(math::Spline2D *spline) {
  // Returning early on the same pointer keeps setStart from deleting the spline it is being given;
  // a null pointer deletes the current one and leaves none.
  if (spline == m_start)
    return;
  delete m_start;
  m_start = spline;
}

void Surf::advance(float dt) {
  elapsed += dt;
  // Whole cycles come off at once, as many as there are: a cycle far
  // shorter than the frame would take that many subtractions. What is left
  // lies in (0, totalTime], as taking them off one by one leaves it.
  if (totalTime > 0.0f && elapsed > totalTime) {
    // With totalTime 1, elapsed 0.4 and dt 2.7, elapsed becomes 3.1 and fmod leaves 0.1; an
    // elapsed of exactly 3.0 leaves 0, which is turned into 1.0 to stay in (0, totalTime].
    const double left = std::fmod(elapsed, double(totalTime));
    elapsed = left > 0.0 ? left : double(totalTime);
  }
  // The pass runs on the raw frame time, not on the wrapped cycle.
  renderPass.advanceTime(dt);
}

float Surf::alpha() const {
  // Within the cycle: the fractions narrow.
  const double t = elapsed;
  const float total = totalTime;
  // With totalTime 2: elapsed 0.1 gives 0.1 / 0.2 = 0.5 while fading in, 1.0 gives 1, and 1.7
  // gives 1 - 0.3 / 0.6 = 0.5 while fading out. A zero or negative cycle stays fully opaque.
  if (total <= 0.0f)
    return 1.0f;
  if (t < 0.1f * total)
    return float(t / double(0.1f * total));
  if (t <= 0.7f * total)
    return 1.0f;
  return float(1.0 - (t - double(0.7f * total)) / double(0.3f * total));
}

math::Vector2 Surf::offset() const {
  // The travel is covered over the first 70% of the cycle and held at its full length after; a
  // zero or negative cycle shows it whole.
  if (totalTime <= 0.0f || elapsed > 0.7f * totalTime)
    return travel;
  // x runs from 0.2 to 1, so the cosine easing starts at (1 - cos 0.2π) / 2 ≈ 0.095 of the travel
  // rather than 0; halfway through that span x is 0.6 and the surf has covered about 0.65 of it.
  double x = 0.2 + 0.8 * elapsed / (0.7 * double(totalTime));
  float eased = float((1.0 - std::cos(x * M_PI)) / 2.0);
  return travel * eased;
}

// Deletes every owned pass, decal and surf.
Water::~Water() {
  clearRenderPasses();
  clearDecals();
  clearSurfs();
}

// Each add keeps the pointer as given and later deletes it, so it must come from new and be owned
// by nothing else.
video::RenderPass &Water::addRenderPass(video::RenderPass *pass) {
  m_renderPasses.push(pass);
  return *pass;
}

Decal &Water::addDecal(Decal *decal) {
  m_decals.push(decal);
  return *decal;
}

Surf &Water::addSurf(Surf *surf) {
  m_surfs.push(surf);
  return *surf;
}

void Water::clearRenderPasses() { deleteAll(m_renderPasses); }
void Water::clearDecals() { deleteAll(m_decals); }
void Water::clearSurfs() { deleteAll(m_surfs); }

Symbol Water::className() const { return keys().water; }

void Water::read(const quip::Dictionary &d) {
  const Keys &k = keys();
  game::Object3D::read(d);
  // Water outside a world leaves every render pass it reads at its defaults.
  const Database *database = world() ? world()->database() : nullptr;
  const quip::Owner owner = lazyOwner(L"Water");
  float n = 0.0f;
  if (quip::readNumberKey(d, k.tesselation, n, owner)) {
    // Below 1 is warned and 1 is used; 1 to MaxTesselation is truncated, 3.7 giving 3; above
    // MaxTesselation the old value stays. 0.5 gives 1 after the warning, since it also passes the
    // next test.
    if (n < 1.0f)
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner.text() +
                                   String::format(L": a \"tesselation\" of %g is below 1; "
                                                  L"1 is used",
                                                  double(n)));
    if (n <= float(MaxTesselation))
      tesselation = n >= 1.0f ? uint32_t(n) : 1u;
    else
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               owner.text() +
                                   String::format(L": a \"tesselation\" of %g is more than "
                                                  L"%u; kept %u",
                                                  double(n), MaxTesselation, tesselation));
  }
  if (const quip::Token *token = quip::typedKey(d, k.renderPasses, quip::TYPE_ARRAY, owner)) {
    clearRenderPasses();
    appendRenderPasses(database, token->array(), m_renderPasses, owner.text());
  }
  readList(database, d, k.decals, m_decals, owner, L"decal");
  readList(database, d, k.surf, m_surfs, owner, L"surf");
}

void Water::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  game::Object3D::write(d);
  // 1 is the default and is left out.
  if (tesselation != 1)
    d.set(k.tesselation, quip::Token(float(tesselation)));
  if (!m_renderPasses.isEmpty()) {
    quip::Array items(m_renderPasses.size());
    for (uint32_t i = 0; i < m_renderPasses.size(); ++i) {
      quip::Dictionary pass;
      m_renderPasses[i]->write(pass);
      // A pass that writes nothing leaves its element unset, as writeList does.
      if (!pass.isEmpty())
        items.set(quip::Token(pass), i);
    }
    d.set(k.renderPasses, quip::Token(items, false));
  }
  writeList(d, k.decals, m_decals);
  writeList(d, k.surf, m_surfs);
}

void Water::update(float dt) {
  // The base update runs before the water's own timers.
  game::Object3D::update(dt);
  for (Decal *decal : m_decals)
    decal->renderPass.advanceTime(dt);
  for (Surf *surf : m_surfs)
    surf->advance(dt);
  for (video::RenderPass *pass : m_renderPasses)
    pass->advanceTime(dt);
}

void Water::render(video::Canvas &canvas) {
  game::Object3D::render(canvas);
  canvas.drawWater(*this);
}

void Water::drawShoreEdge(uint32_t index, video::Canvas &canvas) {
  // The index is not checked against the surf count.
  Surf &surf = *m_surfs[index];
  if (!surf.start())
    return;
  // The colour is white with the surf's fade as its alpha.
  canvas.drawWaterEdge(surf.renderPass, *surf.start(), surf.position, surf.rotation,
                       math::Color(1.0f, 1.0f, 1.0f, surf.alpha()), surf.offset());
}

} // namespace water
