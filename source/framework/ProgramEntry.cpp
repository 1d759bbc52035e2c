#include "framework/ProgramEntry.h"

#include "error/Log.h"
#include "error/Redirect.h"
#include "framework/Framework.h"
#include "framework/MainLoop.h"
#include "framework/Shell.h"
#include "framework/StopSignals.h"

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
  // Before the platform starts, which would take the two signals otherwise.
  framework::installStopSignals();
  framework->initialize();
  if (makeShell)
    framework::Shell::setInstance(makeShell());

  container::Vector<String> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push(String(argv[i]));
  framework->begin(arguments);

  const bool failed = videoFailed();
  if (!failed) {
    runMainLoop(loopHost);
    framework::disarmStopDeadline();
  }
  framework->end();
  const int status = failed ? 1 : framework->exitStatus();

  closeRedirectedOutput(framework->redirectsStdout(), framework->redirectsStderr());
  framework::Shell::destroyInstance();
  Framework::destroyInstance();
  framework::removeStopSignals();
  return status;
}
