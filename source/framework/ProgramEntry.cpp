#include "framework/ProgramEntry.h"

#include "error/Log.h"
#include "error/OutOfMemory.h"
#include "error/Redirect.h"
#include "error/TerminalLine.h"
#include "framework/Framework.h"
#include "framework/MainLoop.h"
#include "framework/Shell.h"
#include "framework/StopSignals.h"

#include <cerrno>
#include <cstring>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shell's reason, once, when its video did not start.
bool videoFailed(String &why) {
  framework::Shell *shell = framework::Shell::instance();
  if (!shell || shell->videoFailure().isEmpty())
    return false;
  why = String(L"Video did not start: ") + shell->videoFailure();
  logLine(why);
  return true;
}

// Why the program cannot start on its data tree, naming the folder it
// reads (from the working folder when relative); empty when it is there.
String dataFolderProblem(Framework &framework) {
  String folder = framework.databasePath();
  container::Vector<char> path;
  folder.toUtf8(path);
  if (!folder.isEmpty() && folder[0] != L'/') {
    char here[4096];
    if (getcwd(here, sizeof here))
      folder = String::fromUtf8(here) + L"/" + folder;
  }
  struct stat status;
  String problem;
  if (stat(path.data(), &status) != 0)
    problem = errno == ENOENT ? String(L"is missing")
                              : String(L"cannot be reached: ") + String::fromUtf8(strerror(errno));
  else if (!S_ISDIR(status.st_mode))
    problem = L"is not a folder";
  else if (access(path.data(), R_OK | X_OK) != 0)
    problem = String(L"cannot be read: ") + String::fromUtf8(strerror(errno));
  else
    problem = framework.dataTreeLack(framework.databasePath());
  if (problem.isEmpty())
    return problem;
  return String(L"the data folder ") + folder + L" " + problem +
         L"; the program runs only in the folder that holds its data tree, and nothing was "
         L"read or written";
}

} // namespace

int runApplication(int argc, char **argv, framework::Shell *(*makeShell)(),
                   framework::LoopHost *loopHost) {
  Framework *framework = Framework::instance();
  if (!framework)
    return 0;
  setTerminalName(argc > 0 ? argv[0] : nullptr);
  // Without its data a program would run on placeholders, and a game would
  // judge the player's saved files by an install that is not there: it ends
  // before anything starts, saying what is missing.
  const String noData = dataFolderProblem(*framework);
  if (!noData.isEmpty()) {
    sayOnTerminal(noData);
    Framework::destroyInstance();
    return 1;
  }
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

  // Why the run failed here, outside the application's own failures.
  String failed;
  try {
    container::Vector<String> arguments;
    for (int i = 0; i < argc; ++i)
      arguments.push(String(argv[i]));
    framework->begin(arguments);

    if (!videoFailed(failed))
      runMainLoop(loopHost);
  } catch (const error::OutOfMemoryLoading &refused) {
    // What the load had made was let go on the way here: there is room
    // again for the line and the end step.
    failed = String(L"Out of memory loading ") + refused.file();
    logLine(failed + L"; the program will end with status 1");
  } catch (const std::bad_alloc &) {
    failed = L"Out of memory";
    logLine(failed + L"; the program will end with status 1");
  }
  framework::disarmStopDeadline();
  framework->end();
  // What a load that did not finish noted is said all the same.
  framework->sayDataFaults();
  if (failed.isEmpty())
    failed = framework->failure();

  closeRedirectedOutput(framework->redirectsStdout(), framework->redirectsStderr());
  framework::Shell::destroyInstance();
  Framework::destroyInstance();
  framework::removeStopSignals();
  // Every failing end says why where the person who started the program
  // sees it, last, after whatever the logs sent there on closing.
  if (failed.isEmpty())
    return 0;
  sayOnTerminal(failed);
  return 1;
}
