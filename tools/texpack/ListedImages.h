#pragma once
// The pictures a texture script lists, made by name just as the packer makes
// them: for tools that draw with the game's own looks (the level previews
// show the floors, blocks and hazards as the game draws them).

#include "ImageMaker.h"

#include "quip/Token.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <memory>
#include <utility>
#include <vector>

namespace texpack {

// The recipe of one entry of the script (the frame for animations' frames);
// false with the reason, naming the key and its value, when a key holds a
// value of another type or out of its range.
bool recipeOf(const quip::Dictionary &entry, ImageRecipe &recipe, String &reason,
              uint32_t frame = 1);

class ListedImages {
public:
  // False, with the reason, when the script cannot be read or lists no
  // textures.
  bool read(const String &scriptPath, String &reason);
  // The picture listed under the name, made once; null, with the reason,
  // when none is listed or it cannot be made.
  const PixelBuffer *image(Symbol name, String &reason);

private:
  String m_path;
  quip::Token m_script;
  std::vector<std::pair<Symbol, std::unique_ptr<PixelBuffer>>> m_made;
};

} // namespace texpack
