/*
 * Loads and runs script files of the data tree in the database's "framework" manager, or in a
 * short-lived manager of that name when the database holds none. loadDataScript tells apart a file
 * that is missing, unreadable, empty or unparsable, and notes each as a fault with the caller's
 * outcome. evaluateDataFile runs only code that loaded. evaluateDataArray then notes a value that
 * is no array or an empty one.
 */
#include "quip/FrameworkManager.h"

#include "file/DataFaults.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "quip/ScriptFile.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"

namespace quip {

namespace {
Symbol frameworkName() {
  // Interned once on the first call; later calls reuse the same symbol.
  static const Symbol name = Symbol::intern(L"framework");
  return name;
}

// The value of the code, run to its end by the database's manager, or by
// a manager of the same name of its own while the database has none.
Token evaluateWithFramework(Database *database, const String &path, const Array &code) {
  if (ScriptManager *framework = frameworkManager(database))
    return framework->finish(framework->spawn(Symbol::intern(path), code));
  // The stand-alone manager lives only for this call, so the value comes from finish before it is
  // destroyed.
  ScriptManager reader(frameworkName());
  return reader.finish(reader.spawn(Symbol::intern(path), code));
}

} // namespace

ScriptManager *frameworkManager(Database *database) {
  return database ? database->scriptManagers().find(frameworkName()) : nullptr;
}

Token evaluateWithFramework(Database *database, const String &path) {
  return evaluateWithFramework(database, path, loadScript(path));
}

Array loadDataScript(const String &path, const String &outcome) {
  const String compiled = path + L".bin";
  // Either the source or its compiled ".bin" neighbour is enough to try the load; loadScript is
  // given the source path in both cases.
  const bool source = file::exists(path);
  if (!source && !file::exists(compiled)) {
    file::noteUnopenedDataFile(path, outcome);
    return Array(0);
  }
  Array code = loadScript(path);
  // A result that is a single error token counts as a failed load, the same as no code at all.
  if (code.count() != 0 && !(code.count() == 1 && code[0].isError()))
    return code;
  // Nothing that reads as a script: the script reader said why in the log.
  if (!source && file::dataFileIsEmpty(compiled))
    file::noteEmptyDataFile(compiled, outcome);
  else if (!source)
    file::noteDamagedDataFile(compiled, L"it holds no compiled script, and no source is beside it",
                              outcome);
  else if (!file::dataFileOpens(path, outcome))
    return Array(0);
  else if (file::dataFileIsEmpty(path))
    file::noteEmptyDataFile(path, outcome);
  else
    file::noteDamagedDataFile(
        path, L"it does not parse as a script; stderr.txt gives the error and its line", outcome);
  // Every fault branch ends here or returns early, so the caller sees a fault only as an empty
  // array.
  return Array(0);
}

Token evaluateDataFile(Database *database, const String &path, const String &outcome) {
  const Array code = loadDataScript(path, outcome);
  // An empty array means a fault was noted, so nothing is run and a null token is returned.
  return code.count() ? evaluateWithFramework(database, path, code) : Token();
}

Token evaluateDataArray(Database *database, const String &path, const String &what,
                        const String &outcome) {
  Token result = evaluateDataFile(database, path, outcome);
  // The result is returned even when it is noted as wrong, so callers must still check its type.
  if (!result.isArray())
    file::noteDamagedDataFile(path, L"it gives no " + what, outcome);
  else if (result.array().count() == 0)
    file::noteDataFileHoldingNothing(path, L"gives an empty " + what, outcome);
  return result;
}

} // namespace quip
