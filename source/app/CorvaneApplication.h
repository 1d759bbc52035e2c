#pragma once
// The engine's own application object, so that the program runs before any
// game exists: the framework's defaults with the null game engine. With
// "--frames N" it quits by itself after N running frames and reports what
// the last one read back; "--shot FILE" writes that last frame as a PNG
// file; "--pages FILE" runs a page script through the page factory once the
// load is done; "--world NAME" selects that world of the data tree once the
// database is loaded, with its flag when its folder holds "flag.!";
// "--verbose" prints the messages of the scripts' failed builtins on
// standard output. A shot that could not be written, or pages or a world
// that did not load, end the run with the status 1.

#include "framework/CommandLine.h"
#include "framework/Framework.h"

#include <string>

// The program's switches: those every program takes, "--pages FILE" and
// "--world NAME".
struct CorvaneOptions {
  framework::RunSwitches run;
  std::string pages;
  std::string world;

  // The table of the switches, reading into this record.
  framework::CommandLine commandLine();
};

class CorvaneApplication : public Framework {
public:
  String applicationName() override { return String(L"Corvane"); }
  // The project's data tree; the output files stay in the current folder.
  String databasePath() override { return String(L"data"); }
  // The switches as the program's main read them.
  explicit CorvaneApplication(const CorvaneOptions &options);
  // Opens the window at the device's screen size.
  void handleArguments(const container::Vector<String> &arguments) override;
  // The null engine becomes current once the framework's steps are done,
  // the world is selected, and the frame-rate meter shows.
  void finishLoad1() override;
  void postRender(video::Canvas &canvas) override;
  // The world's flag goes before the framework's end.
  void end() override;

  uint32_t frameLimit() const { return m_frameLimit; }
  const String &worldName() const { return m_world; }

private:
  void reportLastFrame(video::Canvas &canvas);
  // The page script of "--pages" into the page factory: why not, naming
  // what is wrong with the file, or empty when its pages loaded.
  String loadPagesFile();
  void selectWorld();

  uint32_t m_frameLimit = 0;
  uint32_t m_framesDrawn = 0;
  String m_pagesFile;
  String m_shotFile;
  String m_world;
};
