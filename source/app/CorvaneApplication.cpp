#include "CorvaneApplication.h"

#include "WorldFlag.h"

#include "error/Log.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "framework/Shell.h"
#include "gui/PageFactory.h"
#include "quip/Interpreter.h"
#include "quip/ScriptFile.h"
#include "surface/PixelBuffer.h"
#include "video/Canvas.h"
#include "video/FrameShot.h"
#include "world/World.h"

#include <cmath>
#include <cstring>

const char *CorvaneApplication::unknownOption(int argc, char **argv) {
  // Each switch, and whether it takes the argument after it.
  static const struct {
    const char *name;
    bool takesValue;
  } switches[] = {{"--verbose", false},
                  {"--world", true},
                  {"--pages", true},
                  {"--shot", true},
                  {"--frames", true}};
  for (int i = 1; i < argc; ++i) {
    bool known = false;
    for (const auto &option : switches) {
      if (strcmp(argv[i], option.name) == 0) {
        known = true;
        i += option.takesValue;
        break;
      }
    }
    if (!known)
      return argv[i];
  }
  return nullptr;
}

const char *CorvaneApplication::usage() {
  return "usage: corvane [--frames N] [--shot FILE] [--pages FILE] [--world NAME] [--verbose]\n";
}

void CorvaneApplication::handleArguments(const container::Vector<String> &arguments) {
  Framework::handleArguments(arguments);
  for (uint32_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == L"--verbose") {
      quip::setDiagnostics(true);
      continue;
    }
    if (arguments[i] == L"--world") {
      if (i + 1 < arguments.size())
        m_world = arguments[++i];
      else
        logLine(L"--world needs the name of a world");
      continue;
    }
    if (arguments[i] == L"--pages" || arguments[i] == L"--shot") {
      if (i + 1 < arguments.size())
        (arguments[i] == L"--pages" ? m_pagesFile : m_shotFile) = arguments[i + 1];
      else
        logLine(arguments[i] + L" needs a file name");
      ++i;
      continue;
    }
    if (arguments[i] != L"--frames")
      continue;
    int count = i + 1 < arguments.size() ? arguments[i + 1].toInt() : 0;
    if (count > 0)
      m_frameLimit = uint32_t(count);
    else
      logLine(L"--frames needs a positive number of frames; running until the window closes");
    ++i;
  }
  if (!m_shotFile.isEmpty() && !m_frameLimit)
    logLine(L"--shot writes the last frame of a --frames run; no shot will be written");
  if (framework::Shell *shell = framework::Shell::instance()) {
    shell->systemInitialize(shell->screenMetrics(), false, false, false, 0, iconPath(),
                            windowTitle());
    logLine(L"Initialized system");
  }
}

void CorvaneApplication::finishLoad1() {
  Framework::finishLoad1();
  setShowsFrameRate(true);
  selectWorld();
  if (framework::GameEngine::current())
    return;
  framework::GameEngine::setCurrent(new framework::NullEngine);
  framework::GameEngine::current()->activate();
  if (m_pagesFile.isEmpty())
    return;
  quip::Array code = quip::loadScript(m_pagesFile);
  if (code.count() == 0 ||
      !GUI::PageFactory::instance()->loadPages(m_pagesFile, quip::Token(code, true)))
    failRun(String(L"--pages: no pages loaded from ") + m_pagesFile);
}

void CorvaneApplication::failRun(const String &why) {
  logLine(why + L"; the program will end with status 1");
  setExitStatus(1);
  // Without --frames nothing else would end it: an empty window would stay.
  setQuit(true);
}

void CorvaneApplication::selectWorld() {
  CorvaneDatabase *database = corvaneDatabase();
  if (m_world.isEmpty() || !database)
    return;
  WorldManager &worlds = database->worldManager();
  worlds.selectWorld(Symbol::intern(m_world));
  if (!worlds.currentWorld()) {
    failRun(String(L"--world: no world named ") + m_world + L" in config/worlds.!");
    return;
  }
  if (!worlds.currentWorld()->loaded())
    failRun(String(L"--world: the world ") + m_world + L" did not load");
  if (WorldFlag *flag = WorldFlag::load(*worlds.currentWorld()))
    WorldFlag::install(flag);
}

void CorvaneApplication::end() {
  WorldFlag::uninstall();
  Framework::end();
}

void CorvaneApplication::postRender(video::Canvas &canvas) {
  Framework::postRender(canvas);
  if (!m_frameLimit || ++m_framesDrawn < m_frameLimit)
    return;
  reportLastFrame(canvas);
  // A shot asked for and not written fails the run.
  if (!m_shotFile.isEmpty() && !video::writeFramePng(canvas, m_shotFile))
    setExitStatus(1);
  setQuit(true);
}

// Before the swap, the frame is still there to read.
void CorvaneApplication::reportLastFrame(video::Canvas &canvas) {
  PixelBuffer frame;
  if (!video::readFrame(canvas, PixelBuffer::RGBA8888, frame)) {
    logLine(L"Last frame: could not be read back");
    return;
  }
  const math::Color &clear = canvas.clearColor();
  int want[3] = {int(std::lround(clear.r * 255.0f)), int(std::lround(clear.g * 255.0f)),
                 int(std::lround(clear.b * 255.0f))};
  uint32_t differing = 0;
  for (uint32_t y = 0; y < frame.height(); ++y)
    for (uint32_t x = 0; x < frame.width(); ++x) {
      uint8_t r, g, b, a;
      frame.getPixel(x, y, r, g, b, a);
      if (std::abs(r - want[0]) > 1 || std::abs(g - want[1]) > 1 || std::abs(b - want[2]) > 1)
        ++differing;
    }
  logLine(String::format(L"Last frame: %ux%u, clear colour %d,%d,%d, %u pixels differ",
                         frame.width(), frame.height(), want[0], want[1], want[2], differing));
}
