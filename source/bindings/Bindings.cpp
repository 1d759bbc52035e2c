/*
 * Joins every family's builtin rows into one table, ordered first by g_families and then by row
 * order within each family. The table can be bound into a dictionary, unbound from it, or listed
 * by index. Each walk calls the family getters again, so counts and indexes always follow the rows
 * the families return.
 */
#include "bindings/Bindings.h"

#include "bindings/BindingRows.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"

namespace bindings {

namespace {

// The families in registration order; a new family adds its line here.
// clang-format off
BindingRows (*const g_families[])() = {
    objectBindings,
    widgetBindings,
    pageBindings,
    assetQueryBindings,
    drawBindings,
    coordinateBindings,
    dropBindings,
    effectBindings,
    screenBindings,
    hookBindings,
    audioBindings,
    applicationBindings,
};
// clang-format on

template <typename F> void forEachRow(F &&f) {
  for (BindingRows (*family)() : g_families) {
    BindingRows rows = family();
    for (uint32_t k = 0; k < rows.count; ++k)
      f(rows.rows[k]);
  }
}

} // namespace

void installBuiltins() { quip::setEngineBuiltinRegistrar(registerFrameworkBuiltins); }

void registerFrameworkBuiltins(quip::Dictionary &dictionary, bool remove) {
  if (!remove) {
    forEachRow(
        [&](const Binding &row) { quip::registerBuiltin(dictionary, row.name, row.function); });
    return;
  }
  // Removal takes two passes: every row is unbound first, and only then are the rows marked
  // staysAfterRemoval bound again, so no later unbind follows a rebinding.
  forEachRow([&](const Binding &row) { quip::unregisterBuiltin(dictionary, row.name); });
  forEachRow([&](const Binding &row) {
    if (row.staysAfterRemoval)
      quip::registerBuiltin(dictionary, row.name, row.function);
  });
}

uint32_t builtinCount() {
  uint32_t count = 0;
  for (BindingRows (*family)() : g_families)
    count += family().count;
  return count;
}

const wchar_t *builtinName(uint32_t index) {
  for (BindingRows (*family)() : g_families) {
    BindingRows rows = family();
    if (index < rows.count)
      return rows.rows[index].name;
    // The index runs across all families: with families of 3 and 5 rows, index 4 becomes 4-3=1 and
    // returns row 1 of the second family. An index at or past builtinCount() returns null.
    index -= rows.count;
  }
  return nullptr;
}

} // namespace bindings
