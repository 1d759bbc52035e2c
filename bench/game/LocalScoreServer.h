#pragma once
// The project's local score server (tools/scoreserver/scoreserver.py) run by
// a benchmark on 127.0.0.1, on a port the system picks, in a temporary
// folder of its own; stopped, and the folder removed, at the end.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchsupport {

class LocalServer {
public:
  LocalServer(const char *fault, int seed) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/score-bench-XXXXXX";
    if (!mkdtemp(pattern.data()))
      return;
    m_folder = pattern;
    std::string portFile = m_folder + "/port";
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tools/scoreserver/scoreserver.py";
    std::vector<std::string> arguments = {"python3", script,          "--port-file",
                                          portFile,  "--max-seconds", "600"};
    if (*fault) {
      arguments.push_back("--fault");
      arguments.push_back(fault);
    }
    if (seed) {
      arguments.push_back("--seed");
      arguments.push_back(std::to_string(seed));
    }
    m_pid = fork();
    if (m_pid == 0) {
      std::vector<char *> argv;
      for (std::string &argument : arguments)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      execvp("python3", argv.data());
      _exit(127);
    }
    // Seeding 71 boards of 10,000 records takes a while.
    for (int i = 0; i < 12000 && m_pid > 0 && m_port == 0; ++i) {
      if (FILE *f = fopen(portFile.c_str(), "r")) {
        if (fscanf(f, "%d", &m_port) != 1)
          m_port = 0;
        fclose(f);
      }
      if (m_port == 0)
        usleep(10000);
    }
  }
  ~LocalServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!m_folder.empty())
      std::filesystem::remove_all(m_folder, ignored);
  }
  int port() const { return m_port; }

private:
  std::string m_folder;
  pid_t m_pid = -1;
  int m_port = 0;
};

} // namespace benchsupport
