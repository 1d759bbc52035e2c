#include "bindings/Bindings.h"

#include "bindings/BindingRows.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "shape/ShapeManager.h"

namespace bindings {

namespace {

const Binding g_objectRows[] = {
    {L"defineShape", shape::builtin_defineShape},
};

// The families in registration order; each new family adds its line here.
BindingRows family(uint32_t index) {
  switch (index) {
  case 0:
    return rowsOf(g_objectRows);
  case 1:
    return widgetBindings();
  case 2:
    return pageBindings();
  default:
    return {nullptr, 0};
  }
}

constexpr uint32_t kFamilies = 3;

template <typename F> void forEachRow(F &&f) {
  for (uint32_t i = 0; i < kFamilies; ++i) {
    BindingRows rows = family(i);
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
  for (uint32_t i = 0; i < kFamilies; ++i)
    count += family(i).count;
  return count;
}

const wchar_t *builtinName(uint32_t index) {
  for (uint32_t i = 0; i < kFamilies; ++i) {
    BindingRows rows = family(i);
    if (index < rows.count)
      return rows.rows[index].name;
    index -= rows.count;
  }
  return nullptr;
}

} // namespace bindings
