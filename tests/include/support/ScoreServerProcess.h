#pragma once
// The project's local score server (tools/scoreserver/scoreserver.py) run by
// a test or a benchmark: on 127.0.0.1, on a port the system picks, in a
// temporary folder of its own, with an optional fault mode, seeded records and
// database file, stopping by itself after a bounded time and on SIGTERM when
// its owner is done with it (killed when it does not end); the folder is
// removed then.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace testing_support {

class ScoreServerProcess {
public:
  // port() is 0 when the server did not start within startSeconds (seeding
  // many large boards takes a while). The records stay in memory unless a
  // database file is named.
  explicit ScoreServerProcess(const std::string &fault = "", int seed = 0, int maxSeconds = 120,
                              const std::string &database = "", int startSeconds = 60) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/score-server-XXXXXX";
    if (!mkdtemp(pattern.data()))
      return;
    m_folder = pattern;
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tools/scoreserver/scoreserver.py";
    std::string portFile = m_folder + "/port";
    std::vector<std::string> arguments = {"python3", script,          "--port-file",
                                          portFile,  "--max-seconds", std::to_string(maxSeconds)};
    if (!fault.empty()) {
      arguments.push_back("--fault");
      arguments.push_back(fault);
    }
    if (!database.empty()) {
      arguments.push_back("--db");
      arguments.push_back(database);
    }
    if (seed > 0) {
      arguments.push_back("--seed");
      arguments.push_back(std::to_string(seed));
    }
    m_pid = fork();
    if (m_pid == 0) {
      std::vector<char *> argv;
      for (std::string &argument : arguments)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
      execvp("python3", argv.data());
      _exit(127);
    }
    for (int i = 0; i < startSeconds * 100 && m_pid > 0 && m_port == 0; ++i) {
      if (FILE *f = fopen(portFile.c_str(), "r")) {
        if (fscanf(f, "%d", &m_port) != 1)
          m_port = 0;
        fclose(f);
      }
      if (m_port == 0)
        usleep(10000);
    }
  }
  // The server bounds its own stop; one that has not ended within the stop
  // bound after SIGTERM is killed, so that a test never waits on it for ever.
  ~ScoreServerProcess() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      bool ended = false;
      for (int i = 0; i < m_stopSeconds * 100 && !ended; ++i) {
        const pid_t done = waitpid(m_pid, nullptr, WNOHANG);
        ended = done == m_pid || (done < 0 && errno != EINTR);
        if (!ended)
          usleep(10000);
      }
      if (!ended) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }
    }
    std::error_code ignored;
    if (!m_folder.empty())
      std::filesystem::remove_all(m_folder, ignored);
  }
  ScoreServerProcess(const ScoreServerProcess &) = delete;
  ScoreServerProcess &operator=(const ScoreServerProcess &) = delete;

  int port() const { return m_port; }
  pid_t pid() const { return m_pid; }
  // How long the owner waits for the server to end after SIGTERM.
  void setStopSeconds(int seconds) { m_stopSeconds = seconds; }

private:
  std::string m_folder;
  pid_t m_pid = -1;
  int m_port = 0;
  int m_stopSeconds = 60;
};

// A fixture base whose tests share one score server, started once for the
// suite.
template <typename Base> class SuiteScoreServer : public Base {
protected:
  static void SetUpTestSuite() { server = new ScoreServerProcess; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline ScoreServerProcess *server = nullptr;
};

} // namespace testing_support
