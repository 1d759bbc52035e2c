#pragma once
// Music and soundscapes are both read from a script that answers an array of
// definition dictionaries, kept by name in an owning table.

#include "container/ListTable.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace audio {

template <typename T> void deleteDefinitions(container::ListTable<Symbol, T *> &table) {
  for (uint32_t i = 0; i < table.size(); ++i)
    delete table[i];
  table.clear();
}

// Replaces the table's contents with the definitions of the array a script
// answered; false, the table left empty, when it answered no array.
template <typename T>
bool readDefinitions(container::ListTable<Symbol, T *> &table, const quip::Token &answer) {
  deleteDefinitions(table);
  if (!answer.isArray())
    return false;
  static const Symbol nameKey = Symbol::intern(L"name");
  const quip::Array &list = answer.array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (!list[i].isDictionary()) {
      math::warnRead(String::format(L"element %u is not a dictionary: ", i) +
                     list[i].toReportString() + L"; not read");
      continue;
    }
    const String label = math::definitionName(list[i].dictionary(), nameKey, i);
    quip::ReadContext definitionScope(label);
    auto *definition = new T;
    definition->read(list[i].dictionary());
    if (definition->name().isEmpty())
      math::warnRead(L"a definition without a \"name\"; kept under the empty name");
    // A later definition of a name replaces the earlier one.
    if (table.contains(definition->name()))
      delete table.removeOrdered(definition->name());
    table.add(definition->name(), definition);
  }
  return true;
}

// Replaces the table's contents with the definitions the script at path
// answers; false when it answers no array.
template <typename T>
bool loadDefinitions(container::ListTable<Symbol, T *> &table, const String &path,
                     quip::ScriptManager &scripts) {
  // Each definition's warnings name the file and the definition.
  quip::ReadContext reading(path);
  return readDefinitions(table, scripts.evaluateFile(path));
}

} // namespace audio
