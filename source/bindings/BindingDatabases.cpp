/*
 * Finds the database that a builtin names, the current one or the calling script's, and returns
 * its asset database as a CorvaneDatabase. Every lookup reports through builtinError under the
 * builtin's message name and returns null when a step finds nothing. scriptDatabase falls back to
 * the current database only when the interpreter has no database of its own.
 */
#include "bindings/BindingDatabases.h"

#include "file/Database.h"
#include "framework/CorvaneDatabase.h"
#include "quip/Builtin.h"

namespace bindings {

namespace {

CorvaneDatabase *assetsOf(quip::Interpreter *interpreter, int *error, const char *function,
                          Database *database) {
  Database *assets = database->assetDatabase();
  // With no asset database the report is made, and the null is still returned through the cast, so
  // callers need only test for null.
  if (!assets)
    quip::builtinError(interpreter, error, function,
                       String(L"database ") + database->name().text() + L" holds no assets");
  return static_cast<CorvaneDatabase *>(assets);
}

} // namespace

CorvaneDatabase *namedDatabase(quip::Interpreter *interpreter, int *error, const char *function,
                               Symbol name) {
  Database *database = Database::find(name);
  if (!database) {
    quip::builtinError(interpreter, error, function, String(L"no database named ") + name.text());
    return nullptr;
  }
  return assetsOf(interpreter, error, function, database);
}

CorvaneDatabase *currentDatabase(quip::Interpreter *interpreter, int *error, const char *function) {
  Database *database = Database::current();
  if (!database) {
    quip::builtinError(interpreter, error, function, L"no current database");
    return nullptr;
  }
  return assetsOf(interpreter, error, function, database);
}

CorvaneDatabase *scriptDatabase(quip::Interpreter *interpreter, int *error, const char *function) {
  // A script that has its own database never falls back to the current one, even when that
  // database holds no assets; the result is then null.
  if (Database *database = interpreter->database())
    return assetsOf(interpreter, error, function, database);
  return currentDatabase(interpreter, error, function);
}

} // namespace bindings
