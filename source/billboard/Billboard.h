#pragma once
// The engine's sprite: a textured, coloured rectangle with its part of the
// texture, size, origin, colour, scale, rotation, blending and flips. Read
// from and written to dictionaries, and to compact binary records that keep
// only what differs from the billboard's prototype.

#include "file/SavedFloat.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"
#include "video/BillboardQuad.h"
#include "video/RenderKeywords.h"
#include "video/Renderable.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Database;
class Texture;
namespace quip {
class Dictionary;
}
namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file

class Billboard : public video::Renderable {
public:
  enum Flip : unsigned { FLIP_HORIZONTAL = 1, FLIP_VERTICAL = 2 };

  Billboard() = default;
  // The texture reset with that texture.
  explicit Billboard(Texture *texture);

  void render(video::Canvas &canvas) override = 0;

  // The prototype's look (a placeholder for an unlisted name), then its name.
  void setPrototype(Database *database, Symbol name);
  void copyFrom(const Billboard &other);

  Symbol prototype() const { return m_prototype; }
  // Names the prototype without taking its look (the empty name for none).
  void namePrototype(Symbol name) { m_prototype = name; }
  Texture *texture() const { return m_texture; }
  void setTexture(Texture *texture) { m_texture = texture; }
  // Full texture coordinates, the texture's size, scale (1, 1).
  void resetToTexture();
  void setBlend(int blend) { m_blend = blend; }
  void setBlendBehavior(int behavior) { m_blendBehavior = behavior; }
  void flip(unsigned mask) { m_flip ^= mask; }
  unsigned flipFlags() const { return m_flip; }
  void setFlipFlags(unsigned flags) { m_flip = flags & (FLIP_HORIZONTAL | FLIP_VERTICAL); }
  static unsigned parseFlip(const String &text);
  static String flipText(unsigned flip);

  // Pixel rectangle of the texture. A texture that lists no size and has
  // not loaded its image yet keeps the rectangle until its width is known.
  void setSubRect(int x0, int x1, int y0, int y1);
  // Applies what waited for the image's width, when it is known now.
  void settle();

  // Flipped when not centred.
  math::Vector2 origin() const;
  void getTexCoords(math::Vector2 out[4]) const;
  math::Rectangle localRectangle() const;
  bool isOpaque() const;
  bool needsBlending() const;
  // The canvas's description, with the flips applied.
  void describe(video::BillboardQuad &out) const;

  // Each key by its type: a value of another type or shape, a number that
  // is not finite, a size below 0 or a name of no blend, style or
  // alignment is warned about and not read. The warnings name the reading
  // scopes open (the file, the definition) and the owner when one is given.
  virtual void read(Database *database, const quip::Dictionary &dictionary,
                    const String &owner = String());
  virtual void write(quip::Dictionary &dictionary) const;
  // Each value is written and read within a range: a colour channel within
  // 0 and 1, the rotation modulo a turn, a texture corner within 1024
  // texture widths, and a place (position, origin), a size and a scale
  // within the extents given. A billboard file's records take the wide
  // fileExtents (savedPixelExtent pixels either way, 1024 times the size);
  // a saved page's image gives the narrower ones its pages leave it in.
  static constexpr double savedPixelExtent = 1048576.0;
  static constexpr file::SavedExtents fileExtents{
      file::saved::within(-savedPixelExtent, savedPixelExtent),
      file::saved::within(0.0, savedPixelExtent), file::saved::within(-1024.0, 1024.0)};
  // False, with an error reported, for a truncated record, one holding a
  // code this billboard does not know or a value outside its range (the
  // producer is marked damaged); the record ends there.
  bool readBinary(Database *database, file::ByteProducer &in,
                  const file::SavedExtents &extents = fileExtents);
  void writeBinary(Database *database, file::ByteReceiver &out,
                   const file::SavedExtents &extents = fileExtents) const;
  // A derived class's own codes: false for a code it does not know.
  virtual bool readField(Database *database, file::ByteProducer &in, unsigned code,
                         const file::SavedExtents &extents) = 0;
  virtual void writeFields(Database *database, file::ByteReceiver &out,
                           const file::SavedExtents &extents) const = 0;

  // The side length of the texture's current frame: its listed size, else
  // its image's width once the image is loaded, else 0.
  static float textureSide(Texture *texture);

  math::Vector2 size;
  math::Color initialColor;
  math::Vector2 initialScale{1.0f, 1.0f};
  float initialRotation = 0.0f;
  math::Vector2 texCoords[4];
  bool centered = true;
  math::Vector2 storedOrigin;

  int blend() const { return m_blend; }
  int blendBehavior() const { return m_blendBehavior; }
  uint32_t textureStyle() const { return m_textureStyle; }
  void setTextureStyle(uint32_t style) { m_textureStyle = style; }

protected:
  // The reference a binary record is written against.
  virtual Billboard *makeReference(Database *database) const = 0;
  void writeBaseFields(const Billboard &reference, file::ByteReceiver &out,
                       const file::SavedExtents &extents) const;
  // A field's name for a refusal's line: "a billboard's <field>", or the
  // owner's "... billboard's <field>".
  static String savedField(const file::SavedExtents &extents, const wchar_t *field);

  Symbol m_prototype;
  Texture *m_texture = nullptr;
  int m_blend = video::BLEND_NORMAL;
  int m_blendBehavior = video::ENABLE_DEFAULT;
  uint32_t m_textureStyle = video::textureStyle::NORMAL;
  unsigned m_flip = 0;
  // What waits for the texture's width: 1 a sub-rectangle, 2 the size.
  uint8_t m_pending = 0;
  int m_pendingRect[4] = {};
};
