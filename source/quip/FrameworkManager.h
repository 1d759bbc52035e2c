#pragma once
// The script manager named "framework" that a database's registry holds: the
// one asset scripts, glyph files and mark-up attributes run in.

#include "quip/Token.h"

class Database;

namespace quip {

class ScriptManager;

// Null without a database or when it holds none.
ScriptManager *frameworkManager(Database *database);
// The file's value, run by that manager, or by a manager of the same name of
// its own while the database has none.
Token evaluateWithFramework(Database *database, const String &path);
// The code of a file of the data tree that the load reads (as loadScript
// gives it): a file that is not there, cannot be read, is empty or does not
// parse is noted as a fault of the data tree (file/DataFaults.h), with the
// outcome given (what the program does without it), and gives no code.
Array loadDataScript(const String &path, const String &outcome);
// The value of such a file, as evaluateWithFramework gives it; a null token,
// nothing run, for a file noted so.
Token evaluateDataFile(Database *database, const String &path, const String &outcome);
// The same for a file whose value is a list: a value that is no array is
// noted too, the file said to give no `what` ("list of fonts"), and an
// empty array as a file that holds nothing.
Token evaluateDataArray(Database *database, const String &path, const String &what,
                        const String &outcome);

} // namespace quip
