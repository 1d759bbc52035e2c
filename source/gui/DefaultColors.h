#pragma once
// The GUI's six default colours, made once when first asked for and the
// same for the whole run.

#include "math/Color.h"

namespace GUI {

struct DefaultColors {
  math::Color interior;
  math::Color borderDark;
  math::Color borderLight;
  math::Color borderMedium;
  math::Color body;
  math::Color shadow;
};

const DefaultColors &defaultColors();

} // namespace GUI
