// The program entry: the switches, then the application object and the
// platform shell, run through the same entry function the tests run.

#include "CorvaneApplication.h"

#include "bindings/Bindings.h"
#include "framework/OpenGLShell.h"
#include "framework/ProgramEntry.h"
#include "world/SceneObjects.h"

int main(int argc, char **argv) {
  // The usage asked for, or a command line refused, ends it before anything
  // starts.
  CorvaneOptions options;
  if (std::optional<int> status = options.commandLine().readOrEnd(argc, argv))
    return *status;
  // Made here rather than during static initialisation: the libraries
  // install their hooks then, in an order no object may rely on.
  bindings::installBuiltins();
  installSceneObjects();
  if (!Framework::exists())
    Framework::setInstance(new CorvaneApplication(options));
  return runApplication(argc, argv,
                        []() -> framework::Shell * { return new framework::OpenGLShell; });
}
