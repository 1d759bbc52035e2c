// pageshots: plays the game through its pages in a real window and saves a
// picture of each, for a person to look at.
//   pageshots DATAROOT OUTDIR
// runs the program on DATAROOT's generated data (in OUTDIR/run, a folder of
// its own, so no player's files are touched) on the X server of DISPLAY,
// along a player's way: the intro, home, the welcome page, the first level
// to its score card and its new record's sparkles, the campaign scores, the
// next level, pause, level failed, level select, the options, help,
// calibration and saved scores, and the other pages entered by hand; at
// 320 x 480 and again at 480 x 640. Then
// it shows each hazard kind in the first level that holds one. Every
// picture is OUTDIR/WIDTHxHEIGHT/NAME.png or OUTDIR/hazards/KIND.png.

#include "PageTour.h"

#include "bindings/Bindings.h"
#include "framework/OpenGLShell.h"
#include "framework/ProgramEntry.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/gui/GameFrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Xlib and the GL driver keep a few small blocks of the window's first size
// when the tour resizes it. The tests check the program for leaks; here, in
// a sanitizer build, those blocks would turn every tour into a failure.
extern "C" int __lsan_is_turned_off() { return 1; }

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: pageshots DATAROOT OUTDIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path data = fs::absolute(argv[1], failed);
  const fs::path out = fs::absolute(argv[2], failed);
  if (!fs::exists(data / "config" / "fonts.!")) {
    fprintf(stderr, "pageshots: %s holds no generated data (run test.sh first)\n", argv[1]);
    return 1;
  }
  // A fresh player in a folder of the run's own.
  const fs::path run = out / "run";
  fs::remove_all(run, failed);
  fs::create_directories(run, failed);
  fs::create_directory_symlink(data, run / "data", failed);
  if (failed || chdir(run.c_str()) != 0) {
    fprintf(stderr, "pageshots: cannot make %s\n", run.c_str());
    return 1;
  }
  setenv("SDL_AUDIODRIVER", "none", 0);

  bindings::installBuiltins();
  GameFrontEnd frontEnd;
  FrontEnd::install(&frontEnd);
  Tumblix *app = Tumblix::instance();
  pageshots::PageTour tour(*app, out.string());
  // The program sends its output to files in the run's folder.
  const int savedOut = dup(1);
  const int status = runApplication(
      argc, argv, []() -> framework::Shell * { return new framework::OpenGLShell; }, &tour);
  // Its end closed the standard streams: write to the terminal's own.
  FILE *terminal = savedOut >= 0 ? fdopen(savedOut, "w") : nullptr;
  // The tour's lines of the program's log, and the whole log when the tour
  // went wrong.
  const bool wrong = status != 0 || tour.missed() || tour.shots() == 0;
  for (const char *name : {"stdout.txt", "stderr.txt"}) {
    std::ifstream log(run / name);
    for (std::string line; std::getline(log, line);)
      if (terminal && (wrong || line.rfind("pageshots:", 0) == 0))
        fprintf(terminal, "%s\n", line.c_str());
  }
  if (terminal)
    fclose(terminal);
  fs::remove_all(run, failed);
  return status != 0 ? status : wrong ? 1 : 0;
}
