#pragma once
// One row of the engine's builtin table, and the rows of each family. A
// family adds its rows in its own file and one line to the table.

#include "quip/Token.h"

#include <cstdint>

namespace bindings {

struct Binding {
  const wchar_t *name;
  quip::Builtin function;
  // Bound again after a removal, so that it stays callable.
  bool staysAfterRemoval = false;
};

struct BindingRows {
  const Binding *rows;
  uint32_t count;
};

template <uint32_t N> constexpr BindingRows rowsOf(const Binding (&rows)[N]) { return {rows, N}; }

BindingRows widgetBindings();
BindingRows pageBindings();

} // namespace bindings
