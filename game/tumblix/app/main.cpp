// The game's program: the application object and the platform shell, run
// through the framework's program entry, with the game's front end installed
// under the game core. Its own switches are read first.

#include "bindings/Bindings.h"
#include "framework/OpenGLShell.h"
#include "framework/ProgramEntry.h"
#include "quip/Interpreter.h"
#include "tumblix/app/FrameLimit.h"
#include "tumblix/app/ProgramOptions.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/level/PlayView.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/Server.h"

#include <cstdio>
#include <memory>

int main(int argc, char **argv) {
  ProgramOptions options = ProgramOptions::read(argc, argv);
  if (!options.unknown.empty()) {
    fprintf(stderr, "tumblix: unknown option %s\n%s", options.unknown.c_str(),
            ProgramOptions::usage());
    return 2;
  }
  PlayView::setGeometryDebug(options.debugView);
  quip::setDiagnostics(options.verbose);
  if (!options.scoreServer.empty() && !Server::setServer(options.scoreServer.c_str()))
    fprintf(stderr, "--score-server %s: not HOST:PORT with a port 1-65535; ignored\n",
            options.scoreServer.c_str());
  // Made here rather than during static initialisation: the libraries
  // install their hooks then, in an order no object may rely on.
  bindings::installBuiltins();
  GameFrontEnd frontEnd;
  FrontEnd::install(&frontEnd);
  frontEnd.tester().enabled = options.tester;
  Tumblix *app = Tumblix::instance();
  if (options.levelGiven)
    app->playLevelAtStart(options.level);
  std::unique_ptr<FrameLimit> limit;
  if (options.frames) {
    limit = std::make_unique<FrameLimit>(options.frames);
    if (!options.shot.empty())
      app->shootLastFrame(options.frames, String::fromUtf8(options.shot.c_str()));
  } else if (!options.shot.empty()) {
    fprintf(stderr, "--shot needs --frames N to know the last frame; ignored\n");
  }
  return runApplication(
      argc, argv, []() -> framework::Shell * { return new framework::OpenGLShell; }, limit.get());
}
