/*
 * Builds the default colour table on the first call; later calls return the same object, in the
 * struct's field order.
 */
#include "gui/DefaultColors.h"

namespace GUI {

const DefaultColors &defaultColors() {
  static const DefaultColors colors = {
      math::Color(1.0f, 1.0f, 1.0f, 1.0f),    math::Color(0.0f, 0.3f, 0.8f, 1.0f),
      math::Color(0.1f, 0.5f, 1.0f, 1.0f),    math::Color(0.0f, 0.4f, 0.95f, 1.0f),
      math::Color(0.94f, 0.93f, 0.87f, 1.0f), math::Color(0.0f, 0.0f, 0.0f, 0.3f),
  };
  return colors;
}

} // namespace GUI
