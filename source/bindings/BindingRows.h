#pragma once
// One row of the engine's builtin table, and the rows of each family. A
// family keeps its rows in its own file, declares their getter here and adds
// one line to the list of families in Bindings.cpp.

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

// Widget constructors, value-editing panels and default colours.
BindingRows widgetBindings();
// Pages and layers.
BindingRows pageBindings();
// Asset lists, existence tests, preloading, refreshing, text measures and
// the selected world.
BindingRows assetQueryBindings();
// Dictionaries and objects: widgets, world objects, billboard prototypes,
// shapes, the framework and the game engine.
BindingRows objectBindings();
// Drawing with the canvas.
BindingRows drawBindings();
// Screen and world coordinates.
BindingRows coordinateBindings();
// Drops.
BindingRows dropBindings();
// Particle effects and their render groups.
BindingRows effectBindings();
// Screens.
BindingRows screenBindings();
// Framework and game-engine hooks.
BindingRows hookBindings();
// Sounds, music, soundscapes and volumes.
BindingRows audioBindings();
// The application's window, pointer, time, engine and event log.
BindingRows applicationBindings();

} // namespace bindings
