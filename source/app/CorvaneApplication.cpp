/*
 * Builds the option table and runs this application's steps. The constructor takes the switches,
 * handleArguments opens the window, finishLoad1 selects the world and then installs the null
 * engine and runs the page script, and postRender counts frames. At the frame limit, postRender
 * reports the last frame, writes the shot and quits. Every failure goes through failRun, which
 * ends the run with a failing status.
 */
#include "CorvaneApplication.h"

#include "WorldFlag.h"

#include "error/Log.h"
#include "file/DataFaults.h"
#include "file/FileStatus.h"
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

framework::CommandLine CorvaneOptions::commandLine() {
  framework::CommandLine line("corvane");
  // Adds the switches every program takes, which include the frame limit and the shot file read by
  // the constructor.
  run.addTo(line);
  line.text("--pages", "FILE", "a file name", pages,
            "run the page script FILE through the page factory once the load is done");
  line.text("--world", "NAME", "a world name", world,
            "show the world NAME of config/worlds.! on the pages' scene widgets");
  return line;
}

CorvaneApplication::CorvaneApplication(const CorvaneOptions &options)
    : m_frameLimit(options.run.frames.value_or(0)),
      m_pagesFile(String::fromUtf8(options.pages.c_str())),
      m_shotFile(String::fromUtf8(options.run.shot.c_str())),
      m_world(String::fromUtf8(options.world.c_str())) {
  quip::setDiagnostics(options.run.verbose);
}

void CorvaneApplication::handleArguments(const container::Vector<String> &arguments) {
  Framework::handleArguments(arguments);
  // Without a shell instance, no window is opened.
  if (framework::Shell *shell = framework::Shell::instance()) {
    shell->systemInitialize(shell->screenMetrics(), false, false, false, 0, iconPath(),
                            windowTitle());
    logLine(L"Initialized system");
  }
}

void CorvaneApplication::finishLoad1() {
  Framework::finishLoad1();
  setShowsFrameRate(true);
  // Runs before the engine check, so a world is selected even when an engine is already current.
  // The page script runs only when this method installed the null engine itself.
  selectWorld();
  if (framework::GameEngine::current())
    return;
  framework::GameEngine::setCurrent(new framework::NullEngine);
  framework::GameEngine::current()->activate();
  if (m_pagesFile.isEmpty())
    return;
  const String why = loadPagesFile();
  if (!why.isEmpty())
    failRun(String(L"--pages ") + m_pagesFile + L": " + why);
}

namespace {

// Why the list of worlds gave no world to look in, as the load noted it
// ("is missing", "is empty", "is damaged (it gives no array of worlds)",
// "gives an empty array of worlds"); empty when it listed worlds, or when
// the load did not read it. Its compiled form alone is a list too.
String worldListProblem(WorldManager &worlds, const String &list) {
  // Any listed world means the list was read, so a missing world is a naming problem, not a file
  // problem.
  if (!worlds.findNames(String()).isEmpty())
    return String();
  const String noted = file::notedProblem(list);
  // The source form's noted problem comes first; the compiled form's problem is used only when the
  // source has none.
  return noted.isEmpty() ? file::notedProblem(list + L".bin") : noted;
}

} // namespace

String CorvaneApplication::loadPagesFile() {
  // A compiled script alone is a script too.
  if (!file::exists(m_pagesFile) && !file::exists(m_pagesFile + L".bin"))
    return L"the file is missing";
  if (file::isDirectory(m_pagesFile))
    return L"it is a folder, not a page script";
  // Starts at 1 so that a failed size query, for example when only the compiled file exists, is
  // not taken as an empty file.
  unsigned int size = 1;
  if (file::fileSize(m_pagesFile, size) && size == 0)
    return L"the file is empty";
  quip::Array code = quip::loadScript(m_pagesFile);
  if (code.count() == 0)
    return L"no script could be read from it (stderr.txt gives the error and its line)";
  // Every entry of the answer must be a page the script built: an entry
  // that is not is a page that did not load.
  GUI::PageFactory::PagesLoaded made;
  if (!GUI::PageFactory::instance()->loadPages(m_pagesFile, quip::Token(code, true), &made))
    return made.stopped ? String(L"its script made no pages: it stopped in an error before it "
                                 L"answered (stderr.txt says which)")
                        : L"its script made no pages: it answered " + made.answer +
                              L", not a dictionary of pages";
  if (made.refused == 0)
    return made.pages == 0 ? String(L"its script made no pages: it answered an empty dictionary")
                           : String();
  // For example, 2 pages with 3 refused entries gives "its script made 2 pages: the entry X, and 2
  // more entries are no pages (stderr.txt says each)", where X is the first refused entry. Any
  // refused entry fails the run, even when pages were made.
  String pages = made.pages == 0   ? String(L"no pages")
                 : made.pages == 1 ? String(L"1 page")
                                   : String::format(L"%u pages", made.pages);
  String others = made.refused == 1
                      ? String()
                      : String::format(L", and %u more entries are no pages", made.refused - 1);
  return L"its script made " + pages + L": the entry " + made.firstRefused + others +
         L" (stderr.txt says each)";
}

void CorvaneApplication::selectWorld() {
  CorvaneDatabase *database = corvaneDatabase();
  // Nothing happens without a "--world" switch or without a database.
  if (m_world.isEmpty() || !database)
    return;
  WorldManager &worlds = database->worldManager();
  worlds.selectWorld(Symbol::intern(m_world));
  // The message depends on whether the world list gave any worlds: no worlds blames the list file,
  // otherwise it blames the name.
  if (!worlds.currentWorld()) {
    const String list = database->path() + L"/config/worlds.!";
    const String unread = worldListProblem(worlds, list);
    failRun(String(L"--world ") + m_world +
            (unread.isEmpty() ? L": no world of that name in " + list
                              : L": the world list " + list + L" " + unread));
    return;
  }
  // A world that failed to load fails the run, but the method still goes on to look for its flag.
  if (!worlds.currentWorld()->loaded())
    failRun(String(L"--world ") + m_world + L": the world did not load from " +
            worlds.currentWorld()->fileName() + L" (stderr.txt says why)");
  if (WorldFlag *flag = WorldFlag::load(*worlds.currentWorld()))
    WorldFlag::install(flag);
}

void CorvaneApplication::end() {
  // The flag is deleted before the framework ends.
  WorldFlag::uninstall();
  Framework::end();
}

void CorvaneApplication::postRender(video::Canvas &canvas) {
  Framework::postRender(canvas);
  // Pre-increment: with a limit of 3, frames 1 and 2 return here, and the third frame reports and
  // quits.
  if (!m_frameLimit || ++m_framesDrawn < m_frameLimit)
    return;
  reportLastFrame(canvas);
  // A shot asked for and not written fails the run.
  String why;
  if (!m_shotFile.isEmpty() && !video::writeFramePng(canvas, m_shotFile, why))
    failRun(String(L"--shot ") + m_shotFile + L": the frame could not be written: " + why);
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
  // Clear colour channels from 0 to 1 become 0 to 255, rounded; for example, 0.5 becomes
  // lround(127.5), which is 128.
  int want[3] = {int(std::lround(clear.r * 255.0f)), int(std::lround(clear.g * 255.0f)),
                 int(std::lround(clear.b * 255.0f))};
  uint32_t differing = 0;
  for (uint32_t y = 0; y < frame.height(); ++y)
    for (uint32_t x = 0; x < frame.width(); ++x) {
      uint8_t r, g, b, a;
      frame.getPixel(x, y, r, g, b, a);
      // Alpha is ignored, and a channel within 1 of the clear colour counts as equal, so 127
      // matches 128.
      if (std::abs(r - want[0]) > 1 || std::abs(g - want[1]) > 1 || std::abs(b - want[2]) > 1)
        ++differing;
    }
  logLine(String::format(L"Last frame: %ux%u, clear colour %d,%d,%d, %u pixels differ",
                         frame.width(), frame.height(), want[0], want[1], want[2], differing));
}
