#pragma once
// Dictionary entries come from blocks of many, and go back to the thread
// that frees them for reuse: a record of a few fields would otherwise pay a
// general allocation's overhead for every field. Blocks are never given
// back. Under the address sanitizer every entry is an allocation of its own,
// so that misuse is still caught.

#include "quip/Token.h"
#include "quip/ValueMemory.h"

#include <utility>

namespace quip {

void *takeEntryMemory();
void giveEntryMemory(void *memory);

// Entries count toward what script values hold (quip/ValueMemory.h).
template <typename Value>
DictionaryEntry *newEntry(Symbol key, Value &&value, DictionaryEntry *next) {
  void *memory = makeCharged(sizeof(DictionaryEntry), takeEntryMemory);
  return new (memory) DictionaryEntry{key, std::forward<Value>(value), next};
}

// An entry of the key and an error token, counted without a test against
// the budget.
inline DictionaryEntry *newEntryCounted(Symbol key) {
  countValueBytes(sizeof(DictionaryEntry));
  try {
    return new (takeEntryMemory()) DictionaryEntry{key, Token(), nullptr};
  } catch (...) {
    refundValueBytes(sizeof(DictionaryEntry));
    throw;
  }
}

inline void deleteEntry(DictionaryEntry *entry) {
  entry->~DictionaryEntry();
  giveEntryMemory(entry);
  refundValueBytes(sizeof(DictionaryEntry));
}

} // namespace quip
