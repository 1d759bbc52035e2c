/*
 * Test doubles for scene objects. Each NotingObject appends "what:name " to the shared g_log as it
 * is initialized, attached, detached, updated, rendered, finished, visited or deleted, and mostly
 * defers to Object3D, so a test reads the order of calls from one string. TerrainDouble answers
 * every height query with one fixed height and every segment test with one fixed hit or miss, both
 * read from its dictionary. DoubleMakers clears the log, points the factory's makers for four
 * class names at these doubles, and destroys the factory when it goes.
 */
#pragma once
// Scene objects of the tests' own: each notes what is done to it, and the
// factory builds them for a few of its classes. A terrain double answers
// fixed heights and hits.

#include "game/Object3D.h"
#include "game/ObjectFactory.h"
#include "quip/Dictionary.h"
#include "quip/Token.h"
#include "terrain/TerrainInterface.h"
#include "video/Canvas.h"

#include <string>

namespace scene_doubles {

// One log for every double; only the DoubleMakers constructor clears it.
inline std::string g_log;

// Declared ahead for note and defined at the end of the file.
inline std::string narrow(const String &s);

inline void note(const std::string &what, Symbol name) {
  // An unnamed object is noted as "-"; updating an object named a adds "update:a ".
  g_log += what + ":" + (name.isEmpty() ? std::string("-") : narrow(name.toString())) + " ";
}

class NotingObject : public game::Object3D {
public:
  NotingObject(game::ObjectWorld *world, Symbol className)
      : game::Object3D(world), m_class(className) {}
  ~NotingObject() override { note("delete", name()); }

  Symbol className() const override { return m_class; }
  void initialize() override {
    note("initialize", name());
    game::Object3D::initialize();
  }
  void attach() override {
    note("attach", name());
    game::Object3D::attach();
  }
  void detach() override {
    note("detach", name());
    game::Object3D::detach();
  }
  void update(float dt) override {
    note("update", name());
    // The object is marked dead before the base update runs.
    if (diesInUpdate)
      setDead(true);
    game::Object3D::update(dt);
  }
  void render(video::Canvas &canvas) override {
    game::Object3D::render(canvas);
    note("render", name());
    // With drawsLate it also puts itself on the canvas's render list after noting the render.
    if (drawsLate)
      canvas.addToRenderList(this);
  }
  void finishRender(video::Canvas &canvas) override {
    note("finish", name());
    game::Object3D::finishRender(canvas);
  }
  // Only notes the visit; the base visit is not called.
  void visit(video::Canvas &) override { note("visit", name()); }
  float boundingRadius() const override { return radius; }

  bool diesInUpdate = false;
  bool drawsLate = false;
  float radius = 0.0f;

private:
  Symbol m_class;
};

// Reads "height" (the answer of heightAt) and "hit" (of intersectSegment).
class TerrainDouble : public terrain::TerrainInterface {
public:
  explicit TerrainDouble(game::ObjectWorld *world) : terrain::TerrainInterface(world) {}
  Symbol className() const override { return SYM(L"terrain"); }
  void read(const quip::Dictionary &d) override {
    terrain::TerrainInterface::read(d);
    if (const quip::Token *h = d.lookup(SYM(L"height")))
      height = h->number();
    // hits is whatever reading the token into hit returns, so a hit that does not read is a miss.
    if (const quip::Token *h = d.lookup(SYM(L"hit"))) {
      hits = hit.fromToken(*h);
    }
  }
  bool heightAt(const math::Vector3 &, float &out) const override {
    out = height;
    return true;
  }
  bool localHeightAt(const math::Vector3 &p, float &out) const override { return heightAt(p, out); }
  bool colorAt(const math::Vector3 &, bool, math::Color &) const override { return false; }
  bool localColorAt(const math::Vector3 &, bool, math::Color &) const override { return false; }
  Bounds localBounds() const override { return Bounds(); }
  // The float pointer is ignored, and out is left untouched on a miss.
  bool intersectSegment(const math::Vector3 &, const math::Vector3 &, float *,
                        math::Vector3 &out) const override {
    if (hits)
      out = hit;
    return hits;
  }

  float height = 0.0f;
  bool hits = false;
  math::Vector3 hit;
};

inline game::Object3D *makeLight(game::ObjectWorld *world, const quip::Dictionary &) {
  return new NotingObject(world, SYM(L"light"));
}
inline game::Object3D *makePath(game::ObjectWorld *world, const quip::Dictionary &) {
  return new NotingObject(world, SYM(L"path"));
}
inline game::Object3D *makeWater(game::ObjectWorld *world, const quip::Dictionary &) {
  return new NotingObject(world, SYM(L"water"));
}
inline game::Object3D *makeTerrain(game::ObjectWorld *world, const quip::Dictionary &) {
  return new TerrainDouble(world);
}

// Installs the doubles' makers for "light", "path", "water" and "terrain";
// the factory goes with the object.
struct DoubleMakers {
  DoubleMakers() {
    // Clearing first lets each test's log start empty.
    g_log.clear();
    install();
  }
  // Again over the program's own makers.
  static void install() {
    game::ObjectFactory *factory = game::ObjectFactory::instance();
    factory->setMaker(SYM(L"light"), makeLight);
    factory->setMaker(SYM(L"path"), makePath);
    factory->setMaker(SYM(L"water"), makeWater);
    factory->setMaker(SYM(L"terrain"), makeTerrain);
  }
  // The doubles' makers go with the destroyed factory instance.
  ~DoubleMakers() { game::ObjectFactory::destroyInstance(); }
};

} // namespace scene_doubles

namespace scene_doubles {

inline std::string narrow(const String &s) {
  std::string out;
  // Each wide character is cut to a char, so only those below 256 keep their value.
  for (const wchar_t *c = s.c_str(); *c; ++c)
    out += char(*c);
  return out;
}

} // namespace scene_doubles
