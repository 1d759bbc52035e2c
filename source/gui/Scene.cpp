#include "gui/Scene.h"

#include "error/Report.h"
#include "file/Database.h"
#include "gui/DatabaseKey.h"
#include "gui/DictionaryRead.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/SceneWorld.h"
#include "input/InputEvent.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

Scene::Scene() : m_database(Database::current()) {}

SceneWorld *Scene::world() const { return m_database ? currentSceneWorld(*m_database) : nullptr; }

void Scene::update(float dt) {
  Widget::update(dt);
  if (!visible())
    return;
  if (SceneWorld *shown = world())
    shown->updateScene(dt);
}

void Scene::draw(video::Canvas &canvas) {
  SceneWorld *world = this->world();
  video::Window *window = video::Window::instance();
  if (!world || !window)
    return;
  window->pushViewport(m_viewport);
  m_camera.attachController(*world);
  m_camera.apply(canvas);
  world->renderScene(canvas);
  m_camera.release(canvas);
  m_camera.detachController(*world);
  window->popViewport();
  math::Vector2 size = window->screenSize();
  canvas.setScreenProjection(size.x, size.y);
}

void Scene::trackCapture(const framework::InputEvent &event) {
  Page *p = page();
  if (event.kind == framework::InputEvent::BUTTON_DOWN) {
    if (m_viewport.contains(framework::pointerPosition(event)))
      p->capturePointer(this);
    else
      p->releasePointer(this);
  } else if (event.kind == framework::InputEvent::BUTTON_UP) {
    p->releasePointer(this);
  }
}

bool Scene::handleEvent(const framework::InputEvent &event) {
  if (!isInteractive())
    return false;
  if (routeToChildren(event) || handleOwnEvent(event))
    return true;
  bool held = page()->pointerCapture() == this;
  trackCapture(event);
  // The release that ends a drag still reaches the controller, which may
  // have to end what the drag began (a grabbed pointer).
  bool captured =
      page()->pointerCapture() == this || (held && event.kind == framework::InputEvent::BUTTON_UP);
  SceneWorld *shown = captured ? world() : nullptr;
  if (!shown)
    return false;
  Symbol name = m_camera.controller();
  video::CameraController **controller =
      name.isEmpty() ? nullptr : shown->cameraControllers().lookup(name);
  if (controller && *controller && (*controller)->handleEvent(m_camera, event))
    return true;
  bool taken = shown->handleSceneEvent(event);
  // The captured pointer's events are the scene's alone: the page would
  // otherwise offer an event nobody took to this widget a second time.
  bool pointer = event.kind == framework::InputEvent::POINTER_MOTION ||
                 event.kind == framework::InputEvent::BUTTON_DOWN ||
                 event.kind == framework::InputEvent::BUTTON_UP;
  return taken || pointer;
}

void Scene::load(const quip::Dictionary &d) {
  // Loaded directly, as a program may, its warnings still name it.
  OwnWidgetScope scope(*this, d, L"scene");
  Widget::load(d);
  if (d.lookup(SYM(L"database")))
    m_database = databaseOf(d);
  math::Rectangle viewport;
  if (readShape(d, SYM(L"viewport"), viewport)) {
    // A viewport of no size, or turned inside out, draws nothing.
    if (viewport.width > 0.0f && viewport.height > 0.0f)
      m_viewport = viewport;
    else
      warnValue(SYM(L"viewport"), String::format(L"of %g by %g is not above 0 by 0",
                                                 double(viewport.width), double(viewport.height)));
  }
  // The camera's reader names it in its warnings, inside the widget's.
  if (const quip::Token *camera = typedValue(d, SYM(L"camera"), quip::TYPE_DICTIONARY)) {
    m_camera.read(camera->dictionary(), L"camera");
    // A controller the shown world lacks is said now, naming the file and
    // the widget, rather than at the first draw.
    if (SceneWorld *shown = world()) {
      static const String scope(L"camera");
      quip::ReadContext reading(scope);
      m_camera.checkController(*shown);
    }
  }
}

} // namespace GUI
