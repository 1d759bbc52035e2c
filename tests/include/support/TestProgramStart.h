#pragma once
// What every test program does before its first test (tests/main): the SDL
// drivers a test opens, and a sanitizer's report seen though a test captures
// the standard error.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// SDL opens the dummy audio and video drivers, unless the run names its own.
inline void useDummyDriversByDefault() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The standard error the program started with, copied at start.
inline int &startingStandardError() {
  static int fd = -1;
  return fd;
}

// Called by a sanitizer as it ends the program, its report written: when the
// standard error is a file other than the one the program started with (a
// test's capture), what that file holds, the report with it, is copied to the
// one it started with. Only system calls and a static buffer: the program is
// failing.
inline void copyCapturedStandardError() {
  const int start = startingStandardError();
  struct stat now, then;
  if (start < 0 || fstat(2, &now) != 0 || fstat(start, &then) != 0 || !S_ISREG(now.st_mode) ||
      (now.st_dev == then.st_dev && now.st_ino == then.st_ino))
    return;
  // Read through its name: the capture's descriptor may be open for writing only.
  const int captured = open("/proc/self/fd/2", O_RDONLY | O_CLOEXEC);
  if (captured < 0)
    return;
  static const char opening[] = "\n(the standard error captured when the sanitizer ended the "
                                "program)\n";
  static char buffer[4096];
  ssize_t got = ssize_t(sizeof opening - 1);
  memcpy(buffer, opening, size_t(got));
  do {
    for (ssize_t put = 0; put < got;) {
      const ssize_t wrote = write(start, buffer + put, size_t(got - put));
      if (wrote <= 0) {
        close(captured);
        return;
      }
      put += wrote;
    }
  } while ((got = read(captured, buffer, sizeof buffer)) > 0);
  close(captured);
}

// Every loaded sanitizer runtime's setter of its death callback: the address
// sanitizer's and the undefined-behaviour sanitizer's are libraries of their
// own with gcc, each with its own callback.
inline std::vector<void (*)(void (*)())> deathCallbackSetters() {
  std::vector<std::string> objects;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *names) {
        static_cast<std::vector<std::string> *>(names)->push_back(info->dlpi_name);
        return 0;
      },
      &objects);
  std::vector<void (*)(void (*)())> setters;
  for (const std::string &name : objects) {
    void *object = dlopen(name.empty() ? nullptr : name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!object)
      continue;
    auto setter =
        reinterpret_cast<void (*)(void (*)())>(dlsym(object, "__sanitizer_set_death_callback"));
    if (setter && std::find(setters.begin(), setters.end(), setter) == setters.end())
      setters.push_back(setter);
    dlclose(object);
  }
  return setters;
}

// A test that captures its standard error (testing::internal::CaptureStderr)
// takes a sanitizer's report of a fault met meanwhile into its capture, and
// the program would end with status 1 and nothing said: the sanitizers copy
// the capture to the standard error as it is now as they end the program.
// Called again, the copy of the standard error made before is closed.
inline void keepSanitizerReports() {
  const std::vector<void (*)(void (*)())> setters = deathCallbackSetters();
  if (setters.empty())
    return;
  const int made = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (made < 0)
    return;
  int &start = startingStandardError();
  if (start >= 0)
    close(start);
  start = made;
  for (auto setter : setters)
    setter(copyCapturedStandardError);
}

inline void startTestProgram() {
  useDummyDriversByDefault();
  keepSanitizerReports();
}

} // namespace testing_support
