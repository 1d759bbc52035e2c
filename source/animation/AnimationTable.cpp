/*
 * Loads named animation definitions from a dictionary into a table that owns them, deleting and
 * replacing any definition already stored under the same name; clearing deletes every stored
 * definition.
 */
#include "animation/AnimationTable.h"

#include "animation/AnimationDefinition.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace animation {

bool loadAnimationTable(const quip::Dictionary &dictionary, AnimationTable &table) {
  quip::Array keys = dictionary.keys();
  bool ok = true;
  for (uint32_t i = 0; i < keys.count(); ++i) {
    Symbol name = keys[i].symbol();
    const quip::Dictionary *value = math::dictionaryKey(dictionary, name);
    // An entry that is not a dictionary marks the load as failed, but the remaining entries still
    // load.
    if (!value) {
      ok = false;
      continue;
    }
    const String label = String(L"animation ") + name.text();
    quip::ReadContext animationScope(label);
    auto *definition = new AnimationDefinition;
    // A definition that failed to load is still stored; only the returned flag records the
    // failure.
    if (!definition->load(*value))
      ok = false;
    if (AnimationDefinition **old = table.lookup(name)) {
      delete *old;
      *old = definition;
    } else {
      table.put(name, definition);
    }
  }
  return ok;
}

void clearAnimationTable(AnimationTable &table) { table.deleteValues(); }

} // namespace animation
