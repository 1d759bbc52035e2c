#include "bindings/Bindings.h"

#include "bindings/BindingRows.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "shape/ShapeManager.h"

namespace bindings {

namespace {

// Dictionaries and objects: the shape definitions' builtin lives with them.
const Binding g_objectRows[] = {
    {L"defineShape", shape::builtin_defineShape},
};

BindingRows objectBindings() { return rowsOf(g_objectRows); }

// The families in registration order; a new family adds its line here.
BindingRows (*const g_families[])() = {
    objectBindings, widgetBindings, pageBindings,        screenBindings,
    hookBindings,   audioBindings,  applicationBindings,
};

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
    index -= rows.count;
  }
  return nullptr;
}

} // namespace bindings
