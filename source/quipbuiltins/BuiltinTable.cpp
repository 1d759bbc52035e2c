/*
 * Maps every script name to its builtin function in one fixed table and hands that table to the
 * interpreter in two ways. registerInlineBuiltins pairs inline op codes with some of those same
 * functions, so an op and its script name reach identical code. installBuiltins runs that pairing
 * and then stores registerBuiltins as the registrar. Through the registrar, each later script
 * manager binds every row into a dictionary in table order, or unbinds every row when remove is
 * set. builtinCount and builtinName let callers walk the rows by index.
 */
#include "quipbuiltins/BuiltinTable.h"

#include "quip/InlineBuiltins.h"
#include "quipbuiltins/ArrayBuiltins.h"
#include "quipbuiltins/CollectionBuiltins.h"
#include "quipbuiltins/ControlBuiltins.h"
#include "quipbuiltins/FileQueryBuiltins.h"
#include "quipbuiltins/NumberBuiltins.h"
#include "quipbuiltins/PathBuiltins.h"
#include "quipbuiltins/PlatformBuiltins.h"
#include "quipbuiltins/ScriptControlBuiltins.h"
#include "quipbuiltins/SpawnBuiltins.h"
#include "quipbuiltins/StackBuiltins.h"
#include "quipbuiltins/StringBuiltins.h"
#include "quipbuiltins/VectorBuiltins.h"

namespace quip {

namespace {

// One row of the table: a script name and the function bound to it. The name is a wide string
// literal with static storage, so builtinName can return the pointer itself.
struct Row {
  // The key registerBuiltin and unregisterBuiltin use in the dictionary.
  const wchar_t *name;
  Builtin function;
};

// Registered in this order.
const Row kTable[] = {
    {L"pop", builtin_pop},
    {L"dup", builtin_dup},
    {L"swap", builtin_swap},
    {L"==", builtin_eq},
    {L"!=", builtin_not_eq},
    {L"ifelse", builtin_ifelse},
    {L"if", builtin_if},
    {L"switch", builtin_switch},
    {L"neg", builtin_neg},
    {L"+", builtin_add},
    {L"-", builtin_subtract},
    {L"*", builtin_multiply},
    {L"/", builtin_divide},
    {L"+=", builtin_plusEquals},
    {L"-=", builtin_minusEquals},
    {L"*=", builtin_timesEquals},
    {L"/=", builtin_divideEquals},
    {L"max", builtin_max},
    {L"min", builtin_min},
    {L"vectorAdd", builtin_vectorAdd},
    {L"vectorScale", builtin_vectorScale},
    {L"vectorDivide", builtin_vectorDivide},
    {L"modulus", builtin_modulus},
    {L"<", builtin_lessthan},
    {L">", builtin_greaterthan},
    {L"<=", builtin_lessorequal},
    {L">=", builtin_greaterorequal},
    {L"not", builtin_not},
    {L"and", builtin_and},
    {L"or", builtin_or},
    {L"def", builtin_def},
    {L"begin", builtin_begin},
    {L"end", builtin_end},
    {L"load", builtin_load},
    {L"bind", builtin_bind},
    {L"replace", builtin_replace},
    {L"count", builtin_count},
    {L"clearstack", builtin_clearstack},
    {L"index", builtin_index},
    {L"putIndex", builtin_putIndex},
    {L"round", builtin_round},
    {L"floor", builtin_floor},
    {L"ceil", builtin_ceil},
    {L"abs", builtin_abs},
    {L"random", builtin_random},
    {L"rotate2D", builtin_rotate2D},
    {L"constructRandomVector2D", builtin_constructRandomVector2D},
    {L"distance2D", builtin_distance2D},
    {L"distance3D", builtin_distance3D},
    {L"]", builtin_makearray},
    {L"array", builtin_array},
    {L"unpack", builtin_unpack},
    {L"fill", builtin_fill},
    {L"size", builtin_size},
    {L"at", builtin_at},
    {L"atRandom", builtin_atRandom},
    {L"put", builtin_put},
    {L"append", builtin_append},
    {L"appendArray", builtin_appendArray},
    {L"firstIndexOf", builtin_firstIndexOf},
    {L"removeByIndex", builtin_removeByIndex},
    {L")", builtin_makedict},
    {L"hasKey", builtin_hasKey},
    {L"lookup", builtin_lookup},
    {L"lookupRequired", builtin_lookupRequired},
    {L"lookupElse", builtin_lookupElse},
    {L"insert", builtin_insert},
    {L"removeKey", builtin_removeKey},
    {L"keys", builtin_keys},
    {L"sortedKeys", builtin_sortedKeys},
    {L"mergeDictionary", builtin_mergeDictionary},
    {L"defDictArgs", builtin_defDictArgs},
    {L"type", builtin_type},
    {L"eval", builtin_eval},
    {L"return", builtin_return},
    {L"fileExists", builtin_fileExists},
    {L"quipFileExists", builtin_quipFileExists},
    {L"read", builtin_read},
    {L"parse", builtin_parse},
    {L"deserialize", builtin_deserialize},
    {L"spawn", builtin_spawn},
    {L"spawnToCompletion", builtin_spawnToCompletion},
    {L"spawnNamed", builtin_spawnNamed},
    {L"spawnRemote", builtin_spawnRemote},
    {L"spawnRemoteNamed", builtin_spawnRemoteNamed},
    {L"wait", builtin_wait},
    {L"select", builtin_select},
    {L"sendMessage", builtin_sendMessage},
    {L"sendRemoteMessage", builtin_sendRemoteMessage},
    {L"halt", builtin_halt},
    {L"haltAll", builtin_haltAll},
    {L"beginAtomic", builtin_beginAtomic},
    {L"endAtomic", builtin_endAtomic},
    {L"currentScriptManager", builtin_currentScriptManager},
    {L"print", builtin_print},
    {L"println", builtin_println},
    {L"dump", builtin_dump},
    {L"break", builtin_break},
    {L"toString", builtin_toString},
    {L"symbolToString", builtin_symbolToString},
    {L"stringToSymbol", builtin_stringToSymbol},
    {L"toNumber", builtin_toNumber},
    {L"literalMode", builtin_literalMode},
    {L"executableMode", builtin_executableMode},
    {L"concat", builtin_concat},
    {L"stringLength", builtin_stringLength},
    {L"capitalize", builtin_capitalize},
    {L"humanize", builtin_humanize},
    {L"substring", builtin_substring},
    {L"split", builtin_split},
    {L"sprintf", builtin_sprintf},
    {L"commaString", builtin_commaString},
    {L"isEmpty", builtin_isEmpty},
    {L"empty", builtin_empty},
    {L"listDrives", builtin_listDrives},
    {L"listFiles", builtin_listFiles},
    {L"listSubdirectories", builtin_listSubdirectories},
    {L"absolutePath", builtin_absolutePath},
    {L"driveFromPath", builtin_driveFromPath},
    {L"pathSeparator", builtin_pathSeparator},
    {L"defaultDatabase", builtin_defaultDatabase},
    {L"databasePath", builtin_databasePath},
    {L"operatingSystem", builtin_operatingSystem},
    {L"isShippingBuild", builtin_isShippingBuild},
    {L"compileDate", builtin_compileDate},
    {L"compileDateAndTime", builtin_compileDateAndTime},
    {L"nameFilter", builtin_nameFilter},
    {L"nameFilterBig", builtin_nameFilterBig},
    {L"filenameFilter", builtin_filenameFilter},
    {L"numberFilter", builtin_numberFilter},
    {L"latin1Filter", builtin_latin1Filter},
    {L"latin1FilterWithSpace", builtin_latin1FilterWithSpace},
    {L"emailAddressFilter", builtin_emailAddressFilter},
    {L"emailBodyFilter", builtin_emailBodyFilter},
};

// Fails the build whenever the row count differs from 134, so any row added or removed must also
// change this number.
static_assert(sizeof kTable / sizeof kTable[0] == 134);

} // namespace

// The remove flag is tested per row, but it is the same for the whole call. One call therefore
// either binds every row or unbinds every row, never a mix.
void registerBuiltins(Dictionary &dictionary, bool remove) {
  // The loop has no early exit: every row is visited whatever the earlier calls did.
  for (const Row &row : kTable) {
    if (remove)
      unregisterBuiltin(dictionary, row.name);
    else
      registerBuiltin(dictionary, row.name, row.function);
  }
}

// Every function passed here also has its own row in kTable, so a name and its inline op run the
// same function. Functions with no call here, such as builtin_round or builtin_ceil, get no inline
// op from this file.
void registerInlineBuiltins() {
  setInlineBuiltin(INLINE_IF, builtin_if);
  setInlineBuiltin(INLINE_IFELSE, builtin_ifelse);
  setInlineBuiltin(INLINE_ADD, builtin_add);
  setInlineBuiltin(INLINE_SUBTRACT, builtin_subtract);
  setInlineBuiltin(INLINE_MULTIPLY, builtin_multiply);
  setInlineBuiltin(INLINE_DIVIDE, builtin_divide);
  setInlineBuiltin(INLINE_LESS, builtin_lessthan);
  setInlineBuiltin(INLINE_GREATER, builtin_greaterthan);
  setInlineBuiltin(INLINE_LESS_OR_EQUAL, builtin_lessorequal);
  setInlineBuiltin(INLINE_GREATER_OR_EQUAL, builtin_greaterorequal);
  setInlineBuiltin(INLINE_PLUS_EQUALS, builtin_plusEquals);
  setInlineBuiltin(INLINE_MINUS_EQUALS, builtin_minusEquals);
  setInlineBuiltin(INLINE_DUP, builtin_dup);
  setInlineBuiltin(INLINE_SWAP, builtin_swap);
  setInlineBuiltin(INLINE_POP, builtin_pop);
  setInlineBuiltin(INLINE_EQUAL, builtin_eq);
  setInlineBuiltin(INLINE_NOT_EQUAL, builtin_not_eq);
  setInlineBuiltin(INLINE_NOT, builtin_not);
  setInlineBuiltin(INLINE_AND, builtin_and);
  setInlineBuiltin(INLINE_OR, builtin_or);
  setInlineBuiltin(INLINE_MODULUS, builtin_modulus);
  setInlineBuiltin(INLINE_MIN, builtin_min);
  setInlineBuiltin(INLINE_MAX, builtin_max);
  setInlineBuiltin(INLINE_NEG, builtin_neg);
  setInlineBuiltin(INLINE_ABS, builtin_abs);
  setInlineBuiltin(INLINE_FLOOR, builtin_floor);
  setInlineBuiltin(INLINE_TIMES_EQUALS, builtin_timesEquals);
  setInlineBuiltin(INLINE_DIVIDE_EQUALS, builtin_divideEquals);
  setInlineBuiltin(INLINE_INDEX, builtin_index);
  setInlineBuiltin(INLINE_PUT_INDEX, builtin_putIndex);
  setInlineBuiltin(INLINE_BEGIN, builtin_begin);
  setInlineBuiltin(INLINE_END, builtin_end);
  setInlineBuiltin(INLINE_EVAL, builtin_eval);
  setInlineBuiltin(INLINE_DEF, builtin_def);
  // Collection and string ops such as at, put, size, lookup and concat are made inline too, not
  // only the arithmetic and control ones.
  setInlineBuiltin(INLINE_AT, builtin_at);
  setInlineBuiltin(INLINE_PUT, builtin_put);
  setInlineBuiltin(INLINE_SIZE, builtin_size);
  setInlineBuiltin(INLINE_LOOKUP, builtin_lookup);
  setInlineBuiltin(INLINE_INSERT, builtin_insert);
  setInlineBuiltin(INLINE_STRING_LENGTH, builtin_stringLength);
  setInlineBuiltin(INLINE_LOOKUP_ELSE, builtin_lookupElse);
  setInlineBuiltin(INLINE_CONCAT, builtin_concat);
  setInlineBuiltin(INLINE_STRING_TO_SYMBOL, builtin_stringToSymbol);
  setInlineBuiltin(INLINE_TO_STRING, builtin_toString);
  setInlineBuiltin(INLINE_HAS_KEY, builtin_hasKey);
  setInlineBuiltin(INLINE_REMOVE_KEY, builtin_removeKey);
}

// Binds nothing itself; it only sets the inline ops and stores the registrar, so dictionaries gain
// the builtins when managers are made afterwards.
void installBuiltins() {
  // The inline ops are named first, so that every builtin token made through
  // the registrar carries its op.
  registerInlineBuiltins();
  // Passes registerBuiltins as a function value; the dictionary and the remove flag come from
  // whoever invokes the registrar.
  setBuiltinRegistrar(registerBuiltins);
}

// Computed from the array itself, so it always equals the row count the static_assert checks.
uint32_t builtinCount() { return sizeof kTable / sizeof kTable[0]; }
// Does no bounds check: an index of builtinCount() or more reads past the end of kTable. Index 0
// gives "pop", the first row.
const wchar_t *builtinName(uint32_t index) { return kTable[index].name; }

} // namespace quip
