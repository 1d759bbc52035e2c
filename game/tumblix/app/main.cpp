// The game's program: the application object and the platform shell, run
// through the framework's program entry, with the game's front end installed
// under the game core. Its own switches are read first: the usage asked for,
// or a command line refused, ends it before anything starts.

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

#include <memory>

int main(int argc, char **argv) {
  std::optional<int> endStatus;
  ProgramOptions options = ProgramOptions::read(argc, argv, endStatus);
  if (endStatus)
    return *endStatus;
  PlayView::setGeometryDebug(options.debugView);
  quip::setDiagnostics(options.run.verbose);
  // The switch's form was checked as it was read.
  if (!options.scoreServer.empty())
    Server::setServer(options.scoreServer.c_str());
  // Made here rather than during static initialisation: the libraries
  // install their hooks then, in an order no object may rely on.
  bindings::installBuiltins();
  GameFrontEnd frontEnd;
  FrontEnd::install(&frontEnd);
  frontEnd.tester().enabled = options.tester;
  Tumblix *app = Tumblix::instance();
  if (options.level)
    app->playLevelAtStart(*options.level);
  std::unique_ptr<FrameLimit> limit;
  if (options.run.frames) {
    limit = std::make_unique<FrameLimit>(*options.run.frames);
    if (!options.run.shot.empty())
      app->shootLastFrame(*options.run.frames, String::fromUtf8(options.run.shot.c_str()));
  }
  return runApplication(
      argc, argv, []() -> framework::Shell * { return new framework::OpenGLShell; }, limit.get());
}
