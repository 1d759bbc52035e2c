#include "file/DataFaults.h"

#include "file/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {

namespace {

struct Notes {
  std::vector<DataFault> pending;
  // Every file noted in this run, said or not.
  std::vector<String> noted;
};

Notes &notes() {
  static Notes held;
  return held;
}

void note(DataFault fault) {
  Notes &n = notes();
  for (const String &file : n.noted)
    if (file == fault.file)
      return;
  n.noted.push_back(fault.file);
  n.pending.push_back(std::move(fault));
}

String systemReason(int error) { return String::fromUtf8(strerror(error)); }

// Why what is at the path cannot be read; empty when nothing is there.
String unreadableReason(const String &path, bool &missing) {
  container::Vector<char> name;
  systemPath(nativePath(path), name);
  missing = false;
  struct stat status;
  if (stat(name.data(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      missing = true;
      return String();
    }
    return systemReason(errno);
  }
  if (S_ISDIR(status.st_mode))
    return L"it is a folder";
  if (!S_ISREG(status.st_mode))
    return L"it is not a regular file";
  const int descriptor = open(name.data(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0)
    return systemReason(errno);
  close(descriptor);
  // It opens now: it did not when the load tried.
  return L"it could not be opened";
}

} // namespace

void noteUnopenedDataFile(const String &file, const String &outcome) {
  DataFault fault;
  fault.file = file;
  fault.outcome = outcome;
  const String why = unreadableReason(file, fault.missing);
  fault.problem = fault.missing ? String(L"is missing") : L"cannot be read (" + why + L")";
  note(std::move(fault));
}

bool dataFileOpens(const String &file, const String &outcome) {
  if (FILE *opened = openFile(file, String(L"rb"))) {
    closeFile(opened);
    return true;
  }
  noteUnopenedDataFile(file, outcome);
  return false;
}

void noteDamagedDataFile(const String &file, const String &what, const String &outcome) {
  DataFault fault;
  fault.file = file;
  fault.problem = L"is damaged (" + what + L")";
  fault.outcome = outcome;
  note(std::move(fault));
}

std::vector<DataFault> takeDataFaults() {
  std::vector<DataFault> taken;
  taken.swap(notes().pending);
  return taken;
}

void forgetDataFaults() {
  notes().pending.clear();
  notes().noted.clear();
}

String describe(const DataFault &fault) {
  return fault.file + L" " + fault.problem + L"; " + fault.outcome;
}

} // namespace file
