#pragma once
// A program of the build started as a person would, under an X server (the
// one in DISPLAY, else a private Xvfb), in a folder of the test's own and
// with no sound device; the tests then read what it logged.

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testing_support {

// A program built in this tree, by its path relative to the build root; the
// test programs live in the build root's "tests" folder.
inline std::string builtProgram(const std::string &relative) {
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return "";
  std::string dir(self, size_t(n));
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../" + relative;
}

inline std::string contentsOf(const std::string &path) {
  std::string text;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
      text.append(chunk, n);
    fclose(f);
  }
  return text;
}

// A program's output a line each, without the line ends.
inline std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// Waits up to the given seconds; -1 when the child did not exit by itself.
inline int waitFor(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// An X server of the test's own, with -noreset: SDL 1.2 probes the display
// with a connection of its own first.
class PrivateDisplay {
public:
  // Two servers starting at once may pick the same number, and the loser
  // exits without writing it: try again a few times.
  PrivateDisplay() {
    for (int attempt = 0; attempt < 5 && m_display.empty(); ++attempt) {
      if (attempt > 0)
        usleep(useconds_t(100000 * attempt));
      start();
    }
  }
  ~PrivateDisplay() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  PrivateDisplay(const PrivateDisplay &) = delete;
  PrivateDisplay &operator=(const PrivateDisplay &) = delete;
  const std::string &display() const { return m_display; }

private:
  void start() {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset", (char *)nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes the number and its newline apart: closing the pipe
    // after the first write would kill it on the second.
    std::string number;
    char c = 0;
    while (number.size() < 16) {
      ssize_t got = read(fds[0], &c, 1);
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0 || c == '\n')
        break;
      number += c;
    }
    close(fds[0]);
    if (c == '\n' && !number.empty()) {
      m_display = ":" + number;
    } else if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }

  pid_t m_pid = -1;
  std::string m_display;
};

// The display to run on: DISPLAY's, else a private server's (kept alive by
// the holder); empty when there is none.
inline std::string displayForProgram(std::unique_ptr<PrivateDisplay> &own) {
  std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  if (display.empty()) {
    own = std::make_unique<PrivateDisplay>();
    display = own->display();
  }
  return display;
}

// A private server's display where one starts, else DISPLAY's: for a run
// that needs its window to keep the focus (a window of another test taking
// it pauses the game) or that finds its window by name.
inline std::string ownDisplayForProgram(std::unique_ptr<PrivateDisplay> &own) {
  own = std::make_unique<PrivateDisplay>();
  std::string display = own->display();
  return display.empty() ? displayForProgram(own) : display;
}

// Whether the file holds the text now.
inline bool holdsText(const std::string &path, const std::string &text) {
  return contentsOf(path).find(text) != std::string::npos;
}

// Waits up to the seconds for the file to hold the text; whether it did.
inline bool waitForText(const std::string &path, const std::string &text, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (holdsText(path, text))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// xdotool's commands on the display; whether they succeeded. A search for a
// window that is gone would wait for ever: two minutes bound it.
inline bool xdotool(const std::string &display, const std::string &commands) {
  const std::string line =
      "DISPLAY=" + display + " timeout 120 xdotool " + commands + " > /dev/null 2>&1";
  return system(line.c_str()) == 0;
}

// Every wait for something to show is bounded only against a hang: on a slow
// machine the frames come slower and the test waits longer.
constexpr int kGenerousSeconds = 300;

// The bound against a hang for a run of that many frames: the generous wait
// and a second for each frame, far past what a loaded machine takes, so that
// only a run that stopped going on is cut short.
constexpr int secondsForFrames(int frames) { return kGenerousSeconds + frames; }

// Clicks the window point (counted from the top) until the click's effect
// shows: a click the page was not ready for is lost, so it clicks again each
// time the effect has not come within the patience, `tries` clicks at most.
// Whether the effect came.
template <typename Done>
bool clickUntil(const std::string &display, int x, int top, Done done, int tries = 3,
                int patienceMilliseconds = 20000) {
  const std::string click = "search --sync --name Tumblix mousemove --window %1 " +
                            std::to_string(x) + " " + std::to_string(top) + " click 1";
  for (int i = 0; i < tries; ++i) {
    if (!xdotool(display, click))
      return false;
    for (int waited = 0; waited < patienceMilliseconds; waited += 50) {
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return done();
}

// In a forked child: becomes the program with the arguments.
[[noreturn]] inline void execProgram(const std::string &program,
                                     const std::vector<std::string> &arguments) {
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Starts the program with the arguments in the folder on the display; its
// process id, or -1. The environment's pairs are set last (a sound driver,
// for one). With a `terminal` file named (in the folder), the program's
// standard error goes there: what it says to the person who started it, its
// log going to its own files.
inline pid_t startProgram(const std::string &program, const std::vector<std::string> &arguments,
                          const std::string &folder, const std::string &display,
                          const std::vector<std::pair<std::string, std::string>> &environment = {},
                          const std::string &terminal = "") {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0 ||
        (!terminal.empty() && !freopen(terminal.c_str(), "w", stderr)))
      _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    // Only X: without a server SDL would fall back to drawing in the terminal.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A machine without sound: the program must go on without it.
    setenv("SDL_AUDIODRIVER", "none", 1);
    // libX11 keeps a string the leak checker reports; it is not ours.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const auto &variable : environment)
      setenv(variable.first.c_str(), variable.second.c_str(), 1);
    execProgram(program, arguments);
  }
  return pid;
}

// Runs the program as startProgram does; its exit status, or -1 when it did
// not exit by itself within the seconds.
inline int runProgram(const std::string &program, const std::vector<std::string> &arguments,
                      const std::string &folder, const std::string &display, int seconds,
                      const std::vector<std::pair<std::string, std::string>> &environment = {},
                      const std::string &terminal = "") {
  pid_t pid = startProgram(program, arguments, folder, display, environment, terminal);
  return pid > 0 ? waitFor(pid, seconds) : -1;
}

// Runs the program with no X server to be had and its standard error in
// the folder's "said.txt" (its standard output in "told.txt"), for what it
// says before it starts: its exit status as runProgram gives it.
inline int runWithoutDisplay(const std::string &program, const std::vector<std::string> &arguments,
                             const std::string &folder, int seconds) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen("said.txt", "w", stderr) ||
        !freopen("told.txt", "w", stdout))
      _exit(126);
    setenv("DISPLAY", "", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "none", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execProgram(program, arguments);
  }
  return pid > 0 ? waitFor(pid, seconds) : -1;
}

// Sends the signal to a started program and waits up to the seconds; its
// exit status, or -1 when it did not exit by itself in time (it is then
// killed). The seconds it took go to `took`.
inline int stopProgram(pid_t pid, int signal, int seconds, double &took) {
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, signal);
  int status = waitFor(pid, seconds);
  took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  return status;
}

// Each text found in the log after the one before it; the first text that
// is missing or out of order, or null.
inline const char *missingInOrder(const std::string &log, const std::vector<const char *> &texts) {
  size_t at = 0;
  for (const char *text : texts) {
    size_t found = log.find(text, at);
    if (found == std::string::npos)
      return text;
    at = found;
  }
  return nullptr;
}

} // namespace testing_support
