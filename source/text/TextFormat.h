#pragma once
// The style of a run of text: font, anchor, scale, colour, optional
// background glyphs, drop shadow, underline, strikeout, pixel snapping,
// blending, a fixed advance and an optional text animation. Without a font
// (an unlisted name) text measures 0 and draws nothing.

#include "file/SavedFloat.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"
#include "video/RenderKeywords.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>

class Database;
class Font;
class TextAnimation;
namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file
namespace quip {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace text {

class TextFormat {
public:
  // A null font means the current database's font named "font".
  explicit TextFormat(Font *font = nullptr);
  // The copy has its own copy of the animation.
  TextFormat(const TextFormat &other);
  TextFormat &operator=(const TextFormat &other);
  ~TextFormat();

  Font *font() const { return m_font; }
  void setFont(Font *font) { m_font = font; }
  // Through the current database's fonts: null (reported once) when unlisted.
  void setFont(Symbol name);
  Font *background() const { return m_background; }
  void setBackground(Font *font) { m_background = font; }
  TextAnimation *animation() const { return m_animation; }
  // Takes ownership; the previous animation is deleted.
  void setAnimation(TextAnimation *animation);
  void setBlend(int mode) { blend = mode; }

  // The font's width with the fixed-width settings, times scale.x.
  float stringWidth(const String &text) const;
  // The width of the text's first count characters (at most its length).
  float prefixWidth(const String &text, uint32_t count) const;
  float height() const;
  float ascent() const;
  float charAdvance(unsigned c) const;
  // The text's box at a position, anchored by the alignment.
  math::Rectangle bounds(const String &text, const math::Vector2 &position) const;

  void update(float dt);
  // The canvas already translated to the text's position; reveal is the
  // drawn part, 0 to 1.
  void draw(video::Canvas &canvas, const String &text, float reveal = 1.0f) const;

  // The style keys, each only when present.
  void read(Database *database, const quip::Dictionary &dictionary);
  // The font's name and a 32-bit mask of what differs from the defaults,
  // then those values. The animation is not stored. It is a part of a saved
  // page: each value is written and read within a range, a colour channel
  // within 0 and 1, and the scale, the background's and shadow's offsets
  // (places) and the underline's and strikeout's widths and the fixed
  // advance (spacings) within the extents the page's widget gives; a record
  // on its own takes the wide recordExtents (savedPixelExtent pixels either
  // way).
  static constexpr double savedPixelExtent = 1048576.0;
  static constexpr file::SavedExtents recordExtents{
      file::saved::within(-savedPixelExtent, savedPixelExtent),
      file::saved::within(0.0, savedPixelExtent), file::saved::within(-1024.0, 1024.0), nullptr,
      file::saved::within(-savedPixelExtent, savedPixelExtent)};
  void write(file::ByteReceiver &out, const file::SavedExtents &extents = recordExtents) const;
  // False when the record is cut short or a value lies outside its range
  // (the producer is marked damaged and the value named, with the extents'
  // owner when they give one).
  bool read(Database *database, file::ByteProducer &in,
            const file::SavedExtents &extents = recordExtents);

  math::Vector2 alignment{0.5f, 0.5f};
  math::Vector2 scale{1.0f, 1.0f};
  math::Color color;
  math::Vector2 backgroundPosition;
  math::Color backgroundColor;
  math::Vector2 dropShadowPosition;
  math::Color dropShadowColor;
  bool dropShadow = false;
  bool renderText = true;
  bool visible = true;
  float underline = 0.0f;
  math::Color underlineColor;
  float strikeout = 0.0f;
  bool snapToPixel = true;
  int blend = video::BLEND_NORMAL;
  uint32_t textureStyle = video::textureStyle::NORMAL;
  bool fixedWidth = false;
  float fixedAdvance = 0.0f;

private:
  void drawString(video::Canvas &canvas, const String &text, const math::Vector2 &at,
                  const Font *glyphFont, float reveal) const;
  // The underline and the strikeout of the text drawn at o.
  void drawDecorations(video::Canvas &canvas, const String &text, const math::Vector2 &o) const;

  Font *m_font = nullptr;
  TextAnimation *m_animation = nullptr;
  Font *m_background = nullptr;
};

} // namespace text
