/*
 * Turns the application's gravity into a length and an angle each frame, and draws a tinted arrow
 * beneath a ball. The arrow is turned by the angle and stretched by the length; a zero length
 * draws neither.
 */
#include "tumblix/gui/GravityMeter.h"

#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "math/Vector2.h"
#include "tumblix/engine/application/Tumblix.h"
#include "video/Canvas.h"

#include <algorithm>

namespace GUI {

void GravityMeter::setGravity(float x, float y) {
  math::Vector2 v(x, y);
  m_magnitude = v.length();
  // Reset first, so a flat reading leaves the angle at 0 rather than at the last direction.
  m_angle = 0;
  if (m_magnitude > 0) {
    v = v * (1.0f / m_magnitude);
    m_angle = v.angleTo(math::Vector2(1.0f, 0.0f));
    if (m_angle >= 360.0f)
      m_angle -= 360.0f;
  }
}

math::Vector2 GravityMeter::arrowScale() const {
  // Magnitude 0.2 gives (0.6, 0.6); magnitude 0.5 gives (1.5, 1.0), since the width stops at 1.
  const float sx = 3.0f * m_magnitude;
  return math::Vector2(sx, std::min(sx, 1.0f));
}

void GravityMeter::update(float dt) {
  // With no application, the last reading is kept.
  if (Tumblix::exists()) {
    const math::Vector3 &g = Tumblix::instance()->gravity();
    setGravity(g.x, g.y);
  }
  Widget::update(dt);
}

void GravityMeter::draw(video::Canvas &canvas) {
  if (m_magnitude <= 0)
    return;
  static const Symbol arrowName = Symbol::intern(L"arrow");
  static const Symbol ballName = Symbol::intern(L"ballNormal");
  Database *database = Database::current();
  Billboard2D arrow(database, arrowName);
  arrow.centered = false;
  arrow.storedOrigin = math::Vector2(-10.0f, 30.0f);
  arrow.initialColor = math::Color(197.0f / 255.0f, 58.0f / 255.0f, 254.0f / 255.0f, 0.7f);
  canvas.pushMatrix();
  canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
  canvas.scale(arrowScale());
  arrow.render(canvas);
  // Popped before the ball, so the ball is drawn unturned and unscaled, on top of the arrow.
  canvas.popMatrix();
  Billboard2D ball(database, ballName);
  ball.initialScale = math::Vector2(0.8f, 0.8f);
  ball.render(canvas);
}

} // namespace GUI
