#include "framework/ProgramEntry.h"

#include "error/Redirect.h"
#include "framework/Framework.h"
#include "framework/MainLoop.h"
#include "framework/Shell.h"
#include "framework/StopSignals.h"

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

  runMainLoop(loopHost);
  framework::disarmStopDeadline();
  framework->end();
  const int status = framework->exitStatus();

  closeRedirectedOutput(framework->redirectsStdout(), framework->redirectsStderr());
  framework::Shell::destroyInstance();
  Framework::destroyInstance();
  framework::removeStopSignals();
  return status;
}
