#include "surface/SaveWhole.h"

#include "container/Vector.h"
#include "file/AtomicSave.h"
#include "file/Path.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Nothing there yet, or a regular file (also through a link) that the save
// may replace.
bool mayReplace(const String &path) {
  container::Vector<char> name;
  file::systemPath(path, name);
  struct stat status;
  if (stat(name.data(), &status) != 0)
    return errno == ENOENT;
  return S_ISREG(status.st_mode);
}

} // namespace

SaveResult saveWholeFile(const String &path, const void *bytes, uint32_t count) {
  if (!mayReplace(path))
    return SaveResult::OpenFailed;
  file::AtomicSave save(path, false);
  if (!save.file())
    return SaveResult::OpenFailed;
  save.write(bytes, count);
  return save.commit() ? SaveResult::Saved : SaveResult::WriteFailed;
}

bool saveWhole(const String &path, const void *bytes, uint32_t count) {
  return saveWholeFile(path, bytes, count) == SaveResult::Saved;
}
