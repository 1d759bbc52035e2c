/*
 * Cuts a picture into square tiles, each with its own texture and billboard, so a large image can
 * be drawn as a set of tile-sized textures. build makes the tiles and registers their textures
 * with the current database's texture manager when there is one. release undoes that work, and
 * render draws every tile. m_tiles and m_names stay in step, with one name per tile.
 */
#include "billboard/SplitImage.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "error/AssertHandler.h"
#include "error/OutOfMemory.h"
#include "error/Report.h"
#include "file/Database.h"
#include "surface/PixelBuffer.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

#include <algorithm>

SplitImage::SplitImage(const String &fileName, const String &prefix, unsigned int tileSize) {
  // A picture that fails to load is reported, and the image is left empty with zero size.
  error::loadingFile(fileName, [&] {
    PixelBuffer picture;
    if (!picture.loadFromFile(fileName)) {
      framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"SplitImage",
                               String(L"Picture did not load: ") + fileName);
      return;
    }
    build(picture, prefix, tileSize);
  });
}

SplitImage::SplitImage(const PixelBuffer &picture, const String &prefix, unsigned int tileSize) {
  build(picture, prefix, tileSize);
}

SplitImage::~SplitImage() { release(); }

void SplitImage::build(const PixelBuffer &picture, const String &prefix, unsigned int tileSize) {
  // Rebuilding drops the existing tiles first. An invalid picture or a tile size of 0 leaves the
  // image empty.
  release();
  if (!picture.isValid() || tileSize == 0)
    return;
  m_database = Database::current();
  TextureManager *textures = m_database ? TextureManager::of(*m_database) : nullptr;
  const int T = int(tileSize);
  const int width = int(picture.width()), height = int(picture.height());
  m_size = math::Vector2(float(width), float(height));
  // Tiles are made column by column, and edge tiles take the leftover width or height. Example:
  // 600 x 300 with tile size 256 gives columns at 0, 256 and 512 (the last 88 wide) and rows at 0
  // and 256 (the last 44 high), six tiles in all.
  for (int x = 0; x < width; x += T) {
    for (int y = 0; y < height; y += T) {
      int w = std::min(T, width - x), h = std::min(T, height - y);
      auto *pixels = new PixelBuffer;
      // Each texture is a full tileSize square cleared to zero, with only the w x h corner copied
      // in; setSubRect below limits drawing to that corner.
      pixels->create(tileSize, tileSize, picture.format());
      pixels->fill(0, 0, 0, 0);
      picture.copyRect(math::Vector2i(x, y), math::Vector2i(0, 0), math::Vector2i(w, h), *pixels);

      // The name is the prefix plus the tile's index, so the tiles of one picture get distinct
      // names.
      Symbol name = Symbol::intern(prefix + String::format(L"%02u", m_tiles.size()));
      auto *texture = new TextureSimple(m_database, name, pixels);
      texture->wrap = false;
      if (textures)
        textures->addTexture(texture);

      auto *tile = new Billboard2D(texture);
      tile->centered = false;
      tile->storedOrigin = math::Vector2(0.0f, float(T));
      tile->size = math::Vector2(float(w), float(h));
      tile->setSubRect(0, w, 0, h);
      // Example with a 600 x 300 picture and T = 256: the tile at (0, 0) gets (-300, 150), and the
      // tile at (0, 256) with h = 44 gets (-300, 106).
      tile->position =
          math::Vector2(float(x) - float(width) / 2.0f, float(height) / 2.0f - float(y + h - T));
      m_tiles.push(tile);
      m_names.push(name);
    }
  }
}

void SplitImage::release() {
  Billboard2DManager *billboards = m_database ? Billboard2DManager::of(*m_database) : nullptr;
  TextureManager *textures = m_database ? TextureManager::of(*m_database) : nullptr;
  // Tiles and names are popped together, so each tile is matched with its own name.
  while (!m_tiles.isEmpty()) {
    Billboard2D *tile = m_tiles.pop();
    Symbol name = m_names.pop();
    Texture *texture = tile->texture();
    // A prototype made under the tile's name would keep the texture.
    if (billboards && billboards->contains(name))
      billboards->remove(name);
    delete tile;
    // Without a texture manager the texture was never registered, so it is deleted here. Otherwise
    // it is removed only when the manager still maps the name to this same texture.
    if (!textures)
      delete texture;
    else if (textures->find(name) == texture)
      textures->removeTexture(name);
  }
  m_size = math::Vector2();
}

void SplitImage::render(video::Canvas &canvas) {
  for (Billboard2D *tile : m_tiles)
    tile->render(canvas);
}
