#include "framework/ProgramEntry.h"

#include "error/Log.h"
#include "error/OutOfMemory.h"
#include "error/Redirect.h"
#include "framework/Framework.h"
#include "framework/MainLoop.h"
#include "framework/Shell.h"
#include "framework/StopSignals.h"

#include <malloc.h>

namespace {

// The shell's reason, once, when its video did not start.
bool videoFailed() {
  framework::Shell *shell = framework::Shell::instance();
  if (!shell || shell->videoFailure().isEmpty())
    return false;
  logLine(String(L"Video did not start: ") + shell->videoFailure());
  return true;
}

} // namespace

int runApplication(int argc, char **argv, framework::Shell *(*makeShell)(),
                   framework::LoopHost *loopHost) {
  Framework *framework = Framework::instance();
  if (!framework)
    return 0;
#ifdef M_ARENA_MAX
  // Each thread would otherwise reserve an allocation arena of its own (64
  // MiB of address space), the GL driver's rasterizer threads one each:
  // under an address-space limit those reservations left the driver no room,
  // and it failed inside, where a refused allocation cannot be said.
  mallopt(M_ARENA_MAX, 2);
#endif
  // Before the platform starts, which would take the two signals otherwise.
  framework::installStopSignals();
  framework->initialize();
  if (makeShell)
    framework::Shell::setInstance(makeShell());

  bool failed = false;
  try {
    container::Vector<String> arguments;
    for (int i = 0; i < argc; ++i)
      arguments.push(String(argv[i]));
    framework->begin(arguments);

    failed = videoFailed();
    if (!failed)
      runMainLoop(loopHost);
  } catch (const error::OutOfMemoryLoading &refused) {
    // What the load had made was let go on the way here: there is room
    // again for the line and the end step.
    failed = true;
    logLine(String(L"Out of memory loading ") + refused.file() +
            L"; the program will end with status 1");
  } catch (const std::bad_alloc &) {
    failed = true;
    logLine(L"Out of memory; the program will end with status 1");
  }
  framework::disarmStopDeadline();
  framework->end();
  const int status = failed ? 1 : framework->exitStatus();

  closeRedirectedOutput(framework->redirectsStdout(), framework->redirectsStderr());
  framework::Shell::destroyInstance();
  Framework::destroyInstance();
  framework::removeStopSignals();
  return status;
}
