/*
 * Draws a 2D spline it owns, with a format whose fade-out window can advance each update to reveal
 * the curve from its start. beginReveal opens the window at 0 … buffer, update moves its start by
 * speed × dt up to 1, and removeEffect sets both ends to 1. load builds the spline and reads the
 * format from the current database. It then picks the effect and reads the reveal numbers, and
 * last may run an action dictionary, which can start or remove the reveal.
 */
#include "gui/Spline2DWidget.h"

#include "file/Database.h"
#include "gui/DictionaryRead.h"
#include "math/SplineFactory.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"

#include <algorithm>

namespace GUI {

// The widget owns its spline and deletes it with itself.
Spline2DWidget::~Spline2DWidget() { delete m_spline; }

void Spline2DWidget::setSpline(math::Spline2D *spline) {
  if (spline == m_spline)
    return;
  delete m_spline;
  m_spline = spline;
}

void Spline2DWidget::beginReveal(float speed, float buffer) {
  m_revealSpeed = speed;
  m_revealBuffer = buffer;
  m_effect = REVEAL;
  // The fade starts at the curve's start, so only the first buffer's worth shows partly.
  m_format.fadeOutStart = 0.0f;
  m_format.fadeOutEnd = buffer;
}

void Spline2DWidget::removeEffect() {
  m_effect = NONE;
  // A window at 1 … 1 leaves nothing faded.
  m_format.fadeOutStart = 1.0f;
  m_format.fadeOutEnd = 1.0f;
}

void Spline2DWidget::update(float dt) {
  Widget::update(dt);
  m_format.advanceTime(dt);
  if (m_effect == REVEAL) {
    m_format.fadeOutStart = std::min(1.0f, m_format.fadeOutStart + dt * m_revealSpeed);
    // The end follows the new start. Example: speed 0.5, buffer 0.2 and dt 0.1 give start 0.05 and
    // end 0.25, and both stop at 1.
    m_format.fadeOutEnd = std::min(1.0f, m_format.fadeOutStart + m_revealBuffer);
  }
}

void Spline2DWidget::draw(video::Canvas &canvas) {
  if (m_spline)
    canvas.drawSpline(*m_spline, m_format, false);
}

math::Rectangle Spline2DWidget::localRectangle() const {
  return m_spline ? m_spline->boundingRectangle() : math::Rectangle();
}

// Both numbers of "beginReveal" are required: without them the action is
// reported and nothing changes.
void Spline2DWidget::runAction(const quip::Dictionary &action) {
  static const String scope(L"action");
  // Warnings raised while the action is read are reported under "action".
  quip::ReadContext reading(scope);
  switch (readWord(action, SYM(L"method"), {SYM(L"beginReveal"), SYM(L"removeEffect")})) {
  case 0: {
    float speed = 0.0f, buffer = 0.0f;
    bool hasSpeed = readNumber(action, SYM(L"revealSpeed"), speed);
    bool hasBuffer = readNumber(action, SYM(L"revealBuffer"), buffer);
    if (!hasSpeed || !hasBuffer) {
      warnValue(SYM(L"method"), L"beginReveal needs the numbers revealSpeed and revealBuffer",
                L"nothing is done");
      return;
    }
    beginReveal(speed, buffer);
    break;
  }
  case 1:
    removeEffect();
    break;
  default:
    break;
  }
}

void Spline2DWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  if (const quip::Token *spline = typedValue(d, SYM(L"spline"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"spline");
    quip::ReadContext reading(scope);
    setSpline(math::createSpline2D(spline->dictionary()));
  }
  if (const quip::Token *format = typedValue(d, SYM(L"format"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"format");
    quip::ReadContext reading(scope);
    // Without a current database the format keeps its old values.
    if (Database *database = Database::current())
      m_format.read(*database, format->dictionary());
  }
  switch (readWord(d, SYM(L"effect"), {SYM(L"none"), SYM(L"reveal")})) {
  case 0:
    m_effect = NONE;
    break;
  case 1:
    m_effect = REVEAL;
    break;
  default:
    break;
  }
  readNumber(d, SYM(L"revealSpeed"), m_revealSpeed);
  readNumber(d, SYM(L"revealBuffer"), m_revealBuffer);
  // The action runs last, so its numbers win over the ones loaded above.
  if (const quip::Token *action = typedValue(d, SYM(L"action"), quip::TYPE_DICTIONARY))
    runAction(action->dictionary());
}

} // namespace GUI
