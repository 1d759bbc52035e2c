// The program entry: the application object and the platform shell, run
// through the same entry function the tests run.

#include "CorvaneApplication.h"

#include "bindings/Bindings.h"
#include "framework/OpenGLShell.h"
#include "framework/ProgramEntry.h"
#include "world/SceneObjects.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (const char *unknown = CorvaneApplication::unknownOption(argc, argv)) {
    fprintf(stderr, "corvane: unknown option %s\n%s", unknown, CorvaneApplication::usage());
    return 2;
  }
  // Made here rather than during static initialisation: the libraries
  // install their hooks then, in an order no object may rely on.
  bindings::installBuiltins();
  installSceneObjects();
  if (!Framework::exists())
    Framework::setInstance(new CorvaneApplication);
  return runApplication(argc, argv,
                        []() -> framework::Shell * { return new framework::OpenGLShell; });
}
