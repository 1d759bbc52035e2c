/*
 * Keeps the single application object in a file-level pointer that its constructor sets and its
 * destructor clears, and routes the framework's frame hooks, focus changes and accelerometer
 * readings through it. Each frame's update advances the front end and times how long the pause
 * page has been inactive. Until that time reaches half a second, readings are dropped; after it,
 * they are smoothed and turned into gravity.
 */
#include "tumblix/engine/application/Tumblix.h"

#include "error/Log.h"
#include "framework/GameEngine.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "physics/Structure3D.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "video/Canvas.h"
#include "video/FrameShot.h"
#include "video/RenderState.h"

#include <cmath>

namespace {
Tumblix *g_tumblix = nullptr;
} // namespace

Tumblix *Tumblix::instance() {
  if (!g_tumblix)
    new Tumblix;
  return g_tumblix;
}

bool Tumblix::exists() { return g_tumblix != nullptr; }

// The application object is the framework's instance from its making on.
Tumblix::Tumblix() {
  g_tumblix = this;
  Framework::setInstance(this);
  Tilt::install(this);
  framework::Accelerometer::instance().addListener(this);
  setFixedRate(false);
  physics::setFixedTimeStep();
}

Tumblix::~Tumblix() {
  framework::Accelerometer::instance().removeListener(this);
  if (g_tumblix == this)
    g_tumblix = nullptr;
  if (Tilt::installed() == this)
    Tilt::install(nullptr);
}

bool Tumblix::handleEvent(const framework::InputEvent &event) {
  return Framework::handleEvent(event);
}

void Tumblix::focusChanged(bool focused) {
  static const Symbol game = SYM(L"game");
  m_hasFocus = focused;
  framework::GameEngine *engine = framework::GameEngine::current();
  if (engine && screen::ScreenRegistry::instance().currentScreenName() == game)
    engine->focusChanged(focused);
}

void Tumblix::preRender(video::Canvas &canvas) {
  if (canvas.renderState().frameClear())
    canvas.clear(video::Canvas::CLEAR_COLOR);
}

void Tumblix::postRender(video::Canvas &canvas) {
  Framework::postRender(canvas);
  // The frames counted so far do not include this one.
  if (m_shotPath.isEmpty() || !frameStatistics() || frameCount() + 1 < m_shotFrames)
    return;
  String why;
  if (video::writeFramePng(canvas, m_shotPath, why))
    logLine(String(L"Shot: ") + m_shotPath);
  else
    failRun(String(L"--shot ") + m_shotPath + L": the frame could not be written: " + why);
  // Cleared whether or not the write succeeded, so each shot is tried only once.
  m_shotPath = String();
}

LoadingScreenStyle Tumblix::loadingScreenStyle() {
  LoadingScreenStyle style = Framework::loadingScreenStyle();
  style.scaleMode = LoadingScreenStyle::FILL;
  return style;
}

void Tumblix::updateRunning(float dt) {
  static const Symbol pause = SYM(L"pause");
  Framework::updateRunning(dt);
  FrontEnd *frontEnd = FrontEnd::installed();
  if (frontEnd)
    frontEnd->update(dt);
  setFixedRate(!m_freeFrameRate);
  // Without a pause page the game counts as never paused.
  GUI::Page *pausePage = GUI::PageFactory::page(pause);
  if (!pausePage || pausePage->state() == GUI::Page::INACTIVE)
    m_resumeTime += dt;
  else
    m_resumeTime = 0.0;
}

void Tumblix::accelerationChanged(const math::Vector3 &reading) {
  if (m_resumeTime < 0.5)
    return;
  // Each reading weighs 30 percent. For example, a smoothed z of -1 followed by a reading of z 0
  // gives -0.7.
  m_smoothedAcceleration = m_smoothedAcceleration * 0.7f + reading * 0.3f;
  FrontEnd *frontEnd = FrontEnd::installed();
  float calibration =
      frontEnd && frontEnd->hasProfile() ? frontEnd->profile().calibrationAngle() : 0.0f;
  math::Quaternion turn;
  // Turns the reading about the x axis by the profile's calibration angle. With no profile the
  // angle is 0, and gravity is the smoothed reading unchanged.
  turn.setAxisAngle(math::Vector3(-1.0f, 0.0f, 0.0f), -calibration);
  math::Matrix4 rotation;
  rotation.setRotation(turn);
  m_gravity = rotation.transformPoint(m_smoothedAcceleration);
}

float Tumblix::tiltAngle() const {
  math::Vector3 v(0.0f, m_smoothedAcceleration.y, m_smoothedAcceleration.z);
  // A zero reading has no direction to normalize, so it counts as level.
  if (v.lengthSquared() == 0.0f)
    return 0.0f;
  v.normalize();
  const math::Vector3 down(0.0f, 0.0f, -1.0f);
  // Clamped so that rounding never takes acos outside its domain.
  float cosine = std::fmax(-1.0f, std::fmin(1.0f, v.dot(down)));
  float angle = std::acos(cosine) * 57.29577951308232f;
  // The sign comes from the rotation's direction. For example, v = (0, 1, 0) gives a cosine of 0,
  // so 90 degrees, and a cross product of (-1, 0, 0), so -90.
  return v.cross(down).x < 0.0f ? -angle : angle;
}
