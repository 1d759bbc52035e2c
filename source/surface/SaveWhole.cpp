/*
 * Maps the atomic save onto the three results: no file opened gives OpenFailed, and commit alone
 * decides between Saved and WriteFailed.
 */
#include "surface/SaveWhole.h"

#include "file/AtomicSave.h"

SaveResult saveWholeFile(const String &path, const void *bytes, uint32_t count) {
  file::AtomicSave save(path, false);
  if (!save.file())
    return SaveResult::OpenFailed;
  save.write(bytes, count);
  return save.commit() ? SaveResult::Saved : SaveResult::WriteFailed;
}

bool saveWhole(const String &path, const void *bytes, uint32_t count) {
  return saveWholeFile(path, bytes, count) == SaveResult::Saved;
}
