#include "quip/ScriptFile.h"

#include "error/Log.h"
#include "error/OutOfMemory.h"
#include "file/Buffer.h"
#include "file/FileStatus.h"
#include "quip/Parser.h"
#include "quip/Serializer.h"

#include <ctime>

namespace quip {

namespace {

Array loadScriptFrom(const String &path) {
  String compiledPath = path + L".bin";
  time_t sourceTime = 0, compiledTime = 0;
  bool hasSource = file::modificationTime(path, sourceTime);
  // A folder of that name is no compiled file.
  bool hasCompiled =
      file::modificationTime(compiledPath, compiledTime) && !file::isDirectory(compiledPath);
  if (!hasCompiled) {
    showMessage(L"WARNING", String(L"Failed to find binary file: ") + compiledPath +
                                L"\nRun 'qc.pl --localize' to compile all quip script files\n");
  }
  if (hasCompiled && (!hasSource || std::difftime(sourceTime, compiledTime) <= 0)) {
    logProgress(String(L"loading binary: ") + compiledPath);
    Serializer serializer(compiledPath);
    Token value = serializer.read();
    if (!serializer.refused() && value.isArray())
      return value.array();
    // A damaged, foreign or unreadable compiled file (the last reported by
    // the reader) is refused, and the source used when there is one.
    if (serializer.opened())
      logLine(String(L"Refused ") + compiledPath +
              L": it is damaged or holds no compiled script; " +
              (hasSource ? L"loading its source instead" : L"there is no source to load"));
    if (!hasSource)
      return Array(0);
  }
  logProgress(String(L"loading source: ") + path);
  file::Buffer buffer;
  if (!buffer.open(path))
    return Array(0);
  return translate(buffer.wholeText(), path);
}

} // namespace

Array loadScript(const String &path) {
  // A file too large for the memory left is said by its name.
  return error::loadingFile(path, [&path] { return loadScriptFrom(path); });
}

} // namespace quip
