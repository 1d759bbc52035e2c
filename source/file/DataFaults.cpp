#include "file/DataFaults.h"

#include "file/FileStatus.h"
#include "file/Path.h"

namespace file {

namespace {

struct Notes {
  std::vector<DataFault> pending;
  // Every file noted in this run, said or not, with what its note said
  // was wrong.
  std::vector<std::pair<String, String>> noted;
};

Notes &notes() {
  static Notes held;
  return held;
}

void note(DataFault fault) {
  Notes &n = notes();
  for (const auto &noted : n.noted)
    if (noted.first == fault.file)
      return;
  n.noted.emplace_back(fault.file, fault.problem);
  n.pending.push_back(std::move(fault));
}

// Why what is at the path cannot be read, in the system's words ("Is a
// directory", "Permission denied"); missing when nothing is there.
String unreadableReason(const String &path, bool &missing) {
  String reason;
  const ReadStatus status = readStatus(nativePath(path), reason);
  missing = status == ReadStatus::MISSING;
  // It reads now: it did not when the load tried.
  if (status == ReadStatus::READS)
    return L"it could not be opened";
  return reason;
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

void noteEmptyDataFile(const String &file, const String &outcome) {
  DataFault fault;
  fault.file = file;
  fault.problem = L"is empty";
  fault.outcome = outcome;
  note(std::move(fault));
}

bool dataFileIsEmpty(const String &file) {
  unsigned int size = 1;
  return fileSize(file, size) && size == 0;
}

void noteDataFileHoldingNothing(const String &file, const String &what, const String &outcome) {
  DataFault fault;
  fault.file = file;
  fault.problem = what;
  fault.outcome = outcome;
  fault.missing = true;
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

String notedProblem(const String &file) {
  for (const auto &noted : notes().noted)
    if (noted.first == file)
      return noted.second;
  return String();
}

String describe(const DataFault &fault) {
  return fault.file + L" " + fault.problem + L"; " + fault.outcome;
}

} // namespace file
