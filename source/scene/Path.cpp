#include "scene/Path.h"

#include "error/Report.h"
#include "file/Database.h"
#include "game/ObjectWorld.h"
#include "math/SplineFactory.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "video/Canvas.h"

namespace scene {

namespace {

struct Keys {
  Symbol spline = Symbol::intern(L"spline");
  Symbol format = Symbol::intern(L"format");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

} // namespace

Path::Path(game::ObjectWorld *world) : game::Object3D(world) {}

Path::~Path() { delete m_spline; }

void Path::setSpline(math::Spline3D *spline) {
  if (spline == m_spline)
    return;
  delete m_spline;
  m_spline = spline;
}

void Path::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const Keys &k = keys();
  const quip::Owner path = lazyOwner(L"Path");
  if (const quip::Token *spline = quip::typedKey(d, k.spline, quip::TYPE_DICTIONARY, path)) {
    // A curve of no known type leaves the path without one; points that
    // cannot be taken (not finite ones would draw the ribbon as fragments)
    // leave the old curve. Either is said.
    bool pointsRefused = false;
    math::Spline3D *made =
        math::createSpline3D(spline->dictionary(), path.text() + L" spline", &pointsRefused);
    if (made || !pointsRefused)
      setSpline(made);
  }
  if (const quip::Token *format = quip::typedKey(d, k.format, quip::TYPE_DICTIONARY, path)) {
    Database *database = world() ? world()->database() : nullptr;
    if (!database)
      database = Database::current();
    if (database)
      m_format.read(*database, format->dictionary(), lazyOwner(L"Path", L" format"));
  }
}

void Path::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  const Keys &k = keys();
  if (m_spline) {
    quip::Dictionary spline;
    m_spline->save(spline);
    if (!spline.isEmpty())
      d.set(k.spline, quip::Token(spline));
  }
  quip::Dictionary format;
  m_format.write(format);
  if (!format.isEmpty())
    d.set(k.format, quip::Token(format));
}

Symbol Path::className() const { return SYM(L"path"); }

void Path::render(video::Canvas &canvas) {
  m_placed = visible();
  if (!m_placed)
    return;
  game::Object3D::render(canvas);
  if (m_spline)
    canvas.drawPathRibbon(*m_spline, m_format);
}

void Path::finishRender(video::Canvas &canvas) {
  // Only a transform the render put on is taken off.
  if (m_placed)
    game::Object3D::finishRender(canvas);
  m_placed = false;
}

} // namespace scene
