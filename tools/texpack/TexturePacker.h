#pragma once
// Packs the textures a script lists into the texture file the running
// program reads at its first load step. Each image is generated, then
// stored in the format its options choose (png, jpeg with a separate alpha
// image when it has alpha, or ulv), written only through the engine's own
// writers.

#include "container/Vector.h"
#include "surface/PixelBuffer.h"
#include "xstring/String.h"

namespace texpack {

// An image made by another tool (the font maker's atlas), packed beside the
// script's list as png: square, its side a power of two. Its listed size is
// its side unless given. A picture drawn finer than its listed size (it
// keeps the pixel rectangles of its listed size) is stored as ulv, whose
// images are not held to their listed size, with its mipmaps when it has
// them, rgb565 when opaque.
struct MadeTexture {
  String name;
  PixelBuffer pixels;
  bool mipmap = false;
  bool wrap = false;
  uint32_t listedSize = 0;
};

// The script's list (and the made images) into the file; false, with the
// reason on standard error, when the script or an entry cannot be used or
// the file cannot be written (an old file is then left as it was).
bool packTextures(const String &scriptPath, const String &outputPath,
                  const container::Vector<const MadeTexture *> &made = {});
// The made images added to an existing texture file (replacing textures of
// the same names), its other textures kept as they are; false, with the
// reason on standard error, when the file cannot be read or written (it is
// then left as it was).
bool addToTextureFile(const String &path, const container::Vector<const MadeTexture *> &made);
// The running target's texture file under a data root.
String textureFileUnder(const String &dataRoot);

} // namespace texpack
