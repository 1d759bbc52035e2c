/*
 * Routes each SDL event to the framework's single instances. Focus and iconify changes go to the
 * window, the input state and the framework. Keys and the mouse go to InputState once loading has
 * finished, with positions converted to screen coordinates through the Shell when one exists. Axis
 * motion of joystick 0 goes to the Accelerometer. Quit, resize and expose go to the framework and
 * the window, and user events carrying location updates or errors go to the LocationDelegate.
 */
#include "framework/EventDispatch.h"

#include "file/Pdl.h"
#include "framework/Accelerometer.h"
#include "framework/Framework.h"
#include "framework/InputState.h"
#include "framework/LocationDelegate.h"
#include "framework/Shell.h"
#include "platform/TiltKeys.h"
#include "video/Window.h"

namespace framework {

namespace {

// Keys and the mouse count only once loading has finished.
bool loaded() { return Framework::exists() && Framework::instance()->frameStatistics(); }

// Without a Shell, device coordinates are used unchanged as screen coordinates.
math::Vector2i toScreen(int x, int y) {
  math::Vector2i device(x, y);
  Shell *shell = Shell::instance();
  return shell ? shell->deviceToScreen(device) : device;
}

math::Vector2i motionToScreen(int dx, int dy) {
  math::Vector2i motion(dx, dy);
  Shell *shell = Shell::instance();
  return shell ? shell->motionToScreen(motion) : motion;
}

void activityChanged(const SDL_ActiveEvent &active) {
  video::Window *window = video::Window::instance();
  if (!window)
    return;
  bool gained = active.gain != 0;
  // Iconify follows the active state; focus, handled below, also enables or disables all input.
  if (active.state & SDL_APPACTIVE)
    window->setIconified(!gained);
  if (active.state & SDL_APPINPUTFOCUS) {
    window->setActive(gained);
    InputState::instance().setEnabled(gained);
    if (Framework::exists())
      Framework::instance()->focusChanged(gained);
  }
}

void resized(const SDL_ResizeEvent &resize) {
  math::Vector2i size(resize.w, resize.h);
  if (Shell *shell = Shell::instance())
    size = shell->sizeToScreen(size);
  video::Window *window = video::Window::instance();
  // Skips when the converted size already equals the window's size, so a repeated resize event
  // does not resize again or notify the framework.
  if (!window || (window->size().x == size.x && window->size().y == size.y))
    return;
  window->resize(size);
  if (Framework::exists())
    Framework::instance()->windowSizeChanged();
}

void platformEvent(const SDL_UserEvent &user) {
  // User events without data are ignored; how data1 is read depends on the code.
  if (!user.data1)
    return;
  if (user.code == pdl::LocationUpdateCode) {
    Location location = Location::fromPlatform(static_cast<const double *>(user.data1));
    LocationDelegate::instance().notifyLocation(location, Location(), 0);
  } else if (user.code == pdl::LocationErrorCode) {
    int code = *static_cast<const int *>(user.data1);
    LocationDelegate::instance().reportError(locationErrorFromPlatform(code));
  }
}

// Button timestamps fall back to 0 when there is no framework.
double now() { return Framework::exists() ? Framework::instance()->totalTime() : 0.0; }

} // namespace

void dispatchEvent(const SDL_Event &event) {
  InputState &input = InputState::instance();
  switch (event.type) {
  case SDL_ACTIVEEVENT:
    activityChanged(event.active);
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    // The tilt keys see every key event, even during loading, before the loaded check drops it.
    platform::tiltFromKey(event.key);
    if (!loaded())
      break;
    if (event.type == SDL_KEYDOWN)
      input.keyDown(event.key.keysym.sym, event.key.keysym.unicode);
    else
      input.keyUp(event.key.keysym.sym);
    break;
  case SDL_MOUSEMOTION:
    if (loaded())
      input.pointerMoved(toScreen(event.motion.x, event.motion.y),
                         motionToScreen(event.motion.xrel, event.motion.yrel), event.motion.which);
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    if (!loaded())
      break;
    if (event.type == SDL_MOUSEBUTTONDOWN)
      input.buttonPressed(toScreen(event.button.x, event.button.y), event.button.button,
                          event.button.which, now());
    else
      input.buttonReleased(toScreen(event.button.x, event.button.y), event.button.button,
                           event.button.which, now());
    break;
  case SDL_JOYAXISMOTION:
    // Only joystick 0 counts, the one Accelerometer::open opens; other axes are rejected by
    // axisMoved.
    if (event.jaxis.which == 0)
      Accelerometer::instance().axisMoved(event.jaxis.axis, event.jaxis.value);
    break;
  case SDL_QUIT:
    // A quit request is ignored unless the framework agrees it may quit.
    if (Framework::exists() && Framework::instance()->mayQuit())
      Framework::instance()->setQuit(true);
    break;
  case SDL_VIDEORESIZE:
    resized(event.resize);
    break;
  case SDL_VIDEOEXPOSE:
    // An expose event redraws only after at least one frame has been counted.
    if (Framework::exists() && Framework::instance()->frameCount() > 0)
      Framework::instance()->render();
    break;
  case SDL_USEREVENT:
    platformEvent(event.user);
    break;
  default:
    break;
  }
}

} // namespace framework
