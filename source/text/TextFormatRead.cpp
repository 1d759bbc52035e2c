// A text format's style keys and its binary record.

#include "text/TextFormat.h"

#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "math/Vector2.h"
#include "quip/Token.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextAnimation.h"

namespace text {

namespace {

// The dictionary keys, interned once on the first call of keys().
struct Keys {
  Symbol font = Symbol::intern(L"font");
  Symbol background = Symbol::intern(L"background");
  Symbol alignment = Symbol::intern(L"alignment");
  Symbol scale = Symbol::intern(L"scale");
  Symbol color = Symbol::intern(L"color");
  Symbol layout = Symbol::intern(L"layout");
  Symbol backgroundPosition = Symbol::intern(L"backgroundPosition");
  Symbol backgroundColor = Symbol::intern(L"backgroundColor");
  Symbol dropShadow = Symbol::intern(L"dropShadow");
  Symbol dropShadowPosition = Symbol::intern(L"dropShadowPosition");
  Symbol dropShadowColor = Symbol::intern(L"dropShadowColor");
  Symbol renderText = Symbol::intern(L"renderText");
  Symbol underline = Symbol::intern(L"underline");
  Symbol underlineColor = Symbol::intern(L"underlineColor");
  Symbol strikeout = Symbol::intern(L"strikeout");
  Symbol snapToPixel = Symbol::intern(L"snapToPixel");
  Symbol blend = Symbol::intern(L"blend");
  Symbol textureStyle = Symbol::intern(L"textureStyle");
  Symbol fixedWidth = Symbol::intern(L"fixedWidth");
};

const Keys &keys() {
  static const Keys k;
  return k;
}

// The bits of the binary record's mask.
constexpr uint32_t ALIGNMENT = 0x1;
constexpr uint32_t SCALE = 0x2;
constexpr uint32_t COLOR = 0x4;
constexpr uint32_t BACKGROUND = 0x8;
constexpr uint32_t BACKGROUND_POSITION = 0x10;
constexpr uint32_t BACKGROUND_COLOR = 0x20;
constexpr uint32_t SHADOW_POSITION = 0x40;
constexpr uint32_t SHADOW_COLOR = 0x80;
constexpr uint32_t SHADOW = 0x100;
constexpr uint32_t RENDER_TEXT = 0x200;
constexpr uint32_t VISIBLE = 0x400;
constexpr uint32_t UNDERLINE = 0x800;
constexpr uint32_t UNDERLINE_COLOR = 0x1000;
constexpr uint32_t STRIKEOUT = 0x2000;
constexpr uint32_t SNAP = 0x4000;
constexpr uint32_t BLEND = 0x8000;
constexpr uint32_t TEXTURE_STYLE = 0x10000;
constexpr uint32_t FIXED_WIDTH = 0x20000;
// Every bit above, 18 in all. A read mask with any other bit set is refused.
constexpr uint32_t ALL_BITS = 0x3ffff;

bool differs(const math::Vector2 &v, float x, float y) { return v.x != x || v.y != y; }

// The ranges of the record's values.
// In text sizes from the text's corner: 0 and 1 its edges, 0.5 its middle.
constexpr file::SavedRange alignmentRange = file::saved::within(-16.0, 16.0);
// Each colour channel is stored within 0 to 1, whatever the extents are.
constexpr file::SavedRange colorRange = file::saved::unit;

// Writes x then y, each in the range's saved form, and readSaved reads them back in the same
// order.
void writeSaved(const math::Vector2 &v, const file::SavedRange &range, file::ByteReceiver &out) {
  file::write(file::savedForm(v.x, range), out);
  file::write(file::savedForm(v.y, range), out);
}

// Channels go out in the order r, g, b, a, which matches readSaved below.
void writeSaved(const math::Color &c, file::ByteReceiver &out) {
  for (float channel : {c.r, c.g, c.b, c.a})
    file::write(file::savedForm(channel, colorRange), out);
}

void readSaved(file::ByteProducer &in, math::Vector2 &v, const file::SavedRange &range,
               const wchar_t *field) {
  file::readSaved(in, v.x, range, field);
  file::readSaved(in, v.y, range, field);
}

void readSaved(file::ByteProducer &in, math::Color &c, const wchar_t *field) {
  float *channels[] = {&c.r, &c.g, &c.b, &c.a};
  for (float *channel : channels)
    file::readSaved(in, *channel, colorRange, field);
}

} // namespace

// Each key present overwrites its field, and absent keys leave their fields as they were. Reading
// onto a configured format therefore layers the dictionary over it.
void TextFormat::read(Database *database, const quip::Dictionary &d) {
  using math::readKey;
  const Keys &k = keys();
  Symbol name;
  // Fonts are looked up in the given database, not in the current one that setFont(Symbol) uses.
  if (readKey(d, k.font, name))
    m_font = findFont(name, database);
  if (readKey(d, k.background, name))
    m_background = findFont(name, database);
  readKey(d, k.alignment, alignment);
  readKey(d, k.scale, scale);
  readKey(d, k.color, color);
  // A layout sub-dictionary builds a fresh animation that replaces and deletes any animation held.
  // Its keys are not merged into the old animation.
  if (const quip::Dictionary *layout = math::dictionaryKey(d, k.layout)) {
    auto *animation = new TextAnimation;
    animation->read(*layout);
    setAnimation(animation);
  }
  readKey(d, k.backgroundPosition, backgroundPosition);
  readKey(d, k.backgroundColor, backgroundColor);
  readKey(d, k.dropShadow, dropShadow);
  readKey(d, k.dropShadowPosition, dropShadowPosition);
  readKey(d, k.dropShadowColor, dropShadowColor);
  readKey(d, k.renderText, renderText);
  readKey(d, k.underline, underline);
  readKey(d, k.underlineColor, underlineColor);
  readKey(d, k.strikeout, strikeout);
  readKey(d, k.snapToPixel, snapToPixel);
  if (readKey(d, k.blend, name)) {
    // A mode at or past BLEND_COUNT counts as unknown: it is warned about and blend keeps its
    // value.
    int mode = video::blendFromSymbol(name);
    if (mode < video::BLEND_COUNT)
      blend = mode;
    else
      math::warnName(k.blend, name, L"is not a blend mode");
  }
  if (readKey(d, k.textureStyle, name)) {
    uint32_t style = video::textureStyleFromSymbol(name);
    // A name is accepted only when the style it maps to maps back to the same name. An unknown
    // name, whatever style it falls back to, is warned about and ignored.
    if (video::textureStyleSymbol(style) == name)
      textureStyle = style;
    else
      math::warnName(k.textureStyle, name, L"is not a texture style");
  }
  // The fixedWidth key holds the advance. Its presence also turns fixed width on, and its absence
  // leaves both fields alone.
  if (readKey(d, k.fixedWidth, fixedAdvance))
    fixedWidth = true;
}

// A bit is set for each value that differs from its default and for each flag that is true. The
// defaults are alignment (0.5, 0.5), scale (1, 1), white colours, zero offsets and widths, and
// normal blend and texture style. Only the values of the set bits follow, in ascending bit order.
// For example, with all colours white and every other field at its initial value, the mask is
// 0x200 | 0x400 | 0x4000 = 0x4600 and no values come after it.
void TextFormat::write(file::ByteReceiver &out, const file::SavedExtents &extents) const {
  const math::Color &white = math::Color::white;
  uint32_t mask = 0;
  mask |= differs(alignment, 0.5f, 0.5f) ? ALIGNMENT : 0;
  mask |= differs(scale, 1.0f, 1.0f) ? SCALE : 0;
  mask |= color == white ? 0 : COLOR;
  mask |= m_background ? BACKGROUND : 0;
  mask |= differs(backgroundPosition, 0.0f, 0.0f) ? BACKGROUND_POSITION : 0;
  mask |= backgroundColor == white ? 0 : BACKGROUND_COLOR;
  mask |= differs(dropShadowPosition, 0.0f, 0.0f) ? SHADOW_POSITION : 0;
  mask |= dropShadowColor == white ? 0 : SHADOW_COLOR;
  // The SHADOW, RENDER_TEXT, VISIBLE and SNAP bits carry no value: the bit itself is the flag.
  mask |= dropShadow ? SHADOW : 0;
  mask |= renderText ? RENDER_TEXT : 0;
  mask |= visible ? VISIBLE : 0;
  mask |= underline != 0.0f ? UNDERLINE : 0;
  mask |= underlineColor == white ? 0 : UNDERLINE_COLOR;
  mask |= strikeout != 0.0f ? STRIKEOUT : 0;
  mask |= snapToPixel ? SNAP : 0;
  mask |= blend != video::BLEND_NORMAL ? BLEND : 0;
  mask |= textureStyle != video::textureStyle::NORMAL ? TEXTURE_STYLE : 0;
  mask |= fixedWidth ? FIXED_WIDTH : 0;

  file::write(m_font ? m_font->name() : Symbol::emptySymbol(), out);
  file::write(mask, out);
  if (mask & ALIGNMENT)
    writeSaved(alignment, alignmentRange, out);
  if (mask & SCALE)
    writeSaved(scale, extents.scale, out);
  if (mask & COLOR)
    writeSaved(color, out);
  if (mask & BACKGROUND)
    file::write(m_background->name(), out);
  if (mask & BACKGROUND_POSITION)
    writeSaved(backgroundPosition, extents.place, out);
  if (mask & BACKGROUND_COLOR)
    writeSaved(backgroundColor, out);
  if (mask & SHADOW_POSITION)
    writeSaved(dropShadowPosition, extents.place, out);
  if (mask & SHADOW_COLOR)
    writeSaved(dropShadowColor, out);
  if (mask & UNDERLINE)
    file::write(file::savedForm(underline, extents.spacing), out);
  if (mask & UNDERLINE_COLOR)
    writeSaved(underlineColor, out);
  if (mask & STRIKEOUT)
    file::write(file::savedForm(strikeout, extents.spacing), out);
  // Blend is stored in one byte, and read takes it only up to BLEND_COUNT - 1.
  if (mask & BLEND)
    file::write(uint8_t(blend), out);
  if (mask & TEXTURE_STYLE)
    file::write(textureStyle, out);
  if (mask & FIXED_WIDTH)
    file::write(file::savedForm(fixedAdvance, extents.spacing), out);
}

bool TextFormat::read(Database *database, file::ByteProducer &in,
                      const file::SavedExtents &extents) {
  // Field names in messages are the owner followed by the field, for example "a text's font" when
  // the extents give no owner.
  const String owner(extents.owner ? extents.owner : L"a text");
  auto field = [&](const wchar_t *name) { return owner + L"'s " + name; };
  Symbol fontName;
  uint32_t mask = 0;
  file::readSavedName(in, fontName, field(L"font").c_str());
  // A bit no writer sets is damage: the record is refused, naming it.
  file::readSavedBits(in, mask, ALL_BITS, field(L"format mask").c_str());
  // Every field whose bit is clear takes its default.
  *this = TextFormat();
  // The reset above also drops any animation and sets the default font, which stays when the
  // stored name is empty. Otherwise the name is looked up in the given database.
  if (!fontName.isEmpty())
    m_font = findFont(fontName, database);
  // Values arrive in the order write puts them, so these bit tests must follow the same sequence.
  // Reading one out of order would shift every later value.
  if (mask & ALIGNMENT)
    readSaved(in, alignment, alignmentRange, field(L"alignment").c_str());
  if (mask & SCALE)
    readSaved(in, scale, extents.scale, field(L"scale").c_str());
  if (mask & COLOR)
    readSaved(in, color, field(L"colour").c_str());
  if (mask & BACKGROUND) {
    Symbol name;
    file::readSavedName(in, name, field(L"background font").c_str());
    m_background = findFont(name, database);
  }
  if (mask & BACKGROUND_POSITION)
    readSaved(in, backgroundPosition, extents.place, field(L"background offset").c_str());
  if (mask & BACKGROUND_COLOR)
    readSaved(in, backgroundColor, field(L"background colour").c_str());
  if (mask & SHADOW_POSITION)
    readSaved(in, dropShadowPosition, extents.place, field(L"drop shadow offset").c_str());
  if (mask & SHADOW_COLOR)
    readSaved(in, dropShadowColor, field(L"drop shadow colour").c_str());
  if (mask & UNDERLINE)
    file::readSaved(in, underline, extents.spacing, field(L"underline").c_str());
  if (mask & UNDERLINE_COLOR)
    readSaved(in, underlineColor, field(L"underline colour").c_str());
  if (mask & STRIKEOUT)
    file::readSaved(in, strikeout, extents.spacing, field(L"strikeout").c_str());
  if (mask & BLEND) {
    uint8_t mode = 0;
    // blend changes only when readSavedUpTo succeeds.
    if (file::readSavedUpTo(in, mode, video::BLEND_COUNT - 1, field(L"blend").c_str()))
      blend = mode;
  }
  if (mask & TEXTURE_STYLE) {
    uint32_t style = 0;
    const String styleField = field(L"texture style");
    // A style integer that has no texture-style name is refused, and the message gives its value
    // in hex.
    if (file::readSavedInteger(in, style, styleField.c_str()) &&
        video::textureStyleSymbol(style).isEmpty())
      file::refuseSaved(in, styleField + String::format(L" is 0x%x, none of the texture styles",
                                                        unsigned(style)));
    else
      textureStyle = style;
  }
  if (mask & FIXED_WIDTH)
    file::readSaved(in, fixedAdvance, extents.spacing, field(L"fixed advance").c_str());
  // These flags come from their bits alone, so a clear bit turns a flag off instead of keeping its
  // default of true. fixedWidth is set here after its advance was read above.
  dropShadow = (mask & SHADOW) != 0;
  renderText = (mask & RENDER_TEXT) != 0;
  visible = (mask & VISIBLE) != 0;
  snapToPixel = (mask & SNAP) != 0;
  fixedWidth = (mask & FIXED_WIDTH) != 0;
  // Success means the producer did not run past the end of its bytes at any point during the reads
  // above.
  return !in.overrun();
}

} // namespace text
