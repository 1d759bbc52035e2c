/*
 * A billboard is a textured quad with texture, size, origin, texture corners, flips, colour,
 * scale, rotation and blend settings. It is read from and written to a script dictionary or a
 * compact binary record. A prototype named in the database's 2D billboard manager supplies the
 * starting values, and later keys override them. Size and sub-rectangle depend on the texture's
 * side, which may not be known yet, so the pending bits hold them until settle can apply them. The
 * binary record holds only the fields that differ from a reference billboard, each as a code and
 * then its value, and ends with code 255. writeFields adds extra fields, and readField takes codes
 * the base does not know.
 */
#include "billboard/Billboard.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "billboard/BillboardKeys.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "math/Scalar.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

// These are the whole-texture corners in the order setSubRect writes them: (x0,y0), (x0,y1),
// (x1,y1), (x1,y0).
const math::Vector2 fullTexture[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Returns null when there is no database, the name is empty or there is no texture manager;
// otherwise it returns what the manager gives for the name.
Texture *namedTexture(Database *database, Symbol name) {
  if (!database || name.isEmpty())
    return nullptr;
  TextureManager *textures = TextureManager::of(*database);
  return textures ? textures->getTexture(name) : nullptr;
}

bool sameTexCoords(const math::Vector2 a[4], const math::Vector2 b[4]) {
  for (int i = 0; i < 4; ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y)
      return false;
  return true;
}

bool sameVector(const math::Vector2 &a, const math::Vector2 &b) { return a.x == b.x && a.y == b.y; }

// The ranges of the binary record's values that no owner narrows.
constexpr file::SavedRange colorRange = file::saved::unit;
constexpr file::SavedRange rotationRange = file::saved::degrees;
// In texture widths: a texture repeats up to 1024 times either way.
constexpr file::SavedRange texCoordRange = file::saved::within(-1024.0, 1024.0);

// The x component is stored in its saved form for the range, then the y component; readSaved reads
// them in the same order.
void writeSaved(const math::Vector2 &v, const file::SavedRange &range, file::ByteReceiver &out) {
  file::write(file::savedForm(v.x, range), out);
  file::write(file::savedForm(v.y, range), out);
}

void readSaved(file::ByteProducer &in, math::Vector2 &v, const file::SavedRange &range,
               const wchar_t *field) {
  file::readSaved(in, v.x, range, field);
  file::readSaved(in, v.y, range, field);
}

} // namespace

Billboard::Billboard(Texture *texture) : m_texture(texture) { resetToTexture(); }

// Gives the side in pixels used to turn pixel rectangles into texture coordinates. A result of 0
// means the side is not yet known: no texture, no frame, or no listed size and no pixels loaded.
float Billboard::textureSide(Texture *texture) {
  TextureSimple *frame = texture ? texture->currentFrame() : nullptr;
  if (!frame)
    return 0.0f;
  if (frame->listedSize)
    return float(frame->listedSize);
  // No listed size: the image's own width, once the image is there.
  if (frame->holdsPixels())
    return float(frame->pixels()->width());
  return 0.0f;
}

void Billboard::resetToTexture() {
  for (int i = 0; i < 4; ++i)
    texCoords[i] = fullTexture[i];
  float side = textureSide(m_texture);
  size = math::Vector2(side, side);
  initialScale = math::Vector2(1.0f, 1.0f);
  // Bit 1 of m_pending marks a sub-rectangle waiting for the side, and bit 2 marks a size waiting
  // for it. Resetting the corners drops any waiting sub-rectangle, and the size waits only when a
  // texture is set but its side is still 0.
  m_pending &= uint8_t(~1u);
  m_pending = uint8_t((m_pending & ~2u) | (m_texture && side == 0.0f ? 2u : 0u));
}

void Billboard::setPrototype(Database *database, Symbol name) {
  Billboard2DManager *manager = database ? Billboard2DManager::of(*database) : nullptr;
  if (manager)
    copyFrom(*manager->billboard(name));
  // The name is kept even when there is no manager, so it is still written out.
  m_prototype = name;
}

void Billboard::copyFrom(const Billboard &o) {
  m_prototype = o.m_prototype;
  m_texture = o.m_texture;
  size = o.size;
  storedOrigin = o.storedOrigin;
  centered = o.centered;
  m_blend = o.m_blend;
  m_blendBehavior = o.m_blendBehavior;
  m_textureStyle = o.m_textureStyle;
  for (int i = 0; i < 4; ++i)
    texCoords[i] = o.texCoords[i];
  m_flip = o.m_flip;
  initialColor = o.initialColor;
  initialScale = o.initialScale;
  initialRotation = o.initialRotation;
  // The pending bits and rectangle are copied too, so a copy of a billboard that is waiting for
  // its texture settles the same way.
  m_pending = o.m_pending;
  for (int i = 0; i < 4; ++i)
    m_pendingRect[i] = o.m_pendingRect[i];
}

// Letters other than H and V, in either case, are ignored; for example, "hv" gives both flips.
unsigned Billboard::parseFlip(const String &text) {
  unsigned flip = 0;
  for (uint32_t i = 0; i < text.length(); ++i) {
    wchar_t c = text[i];
    if (c == L'H' || c == L'h')
      flip |= FLIP_HORIZONTAL;
    else if (c == L'V' || c == L'v')
      flip |= FLIP_VERTICAL;
  }
  return flip;
}

String Billboard::flipText(unsigned flip) {
  String text;
  if (flip & FLIP_HORIZONTAL)
    text += L"H";
  if (flip & FLIP_VERTICAL)
    text += L"V";
  return text;
}

// For example, side 256 with x0 0, x1 64, y0 0 and y1 32 gives the corners (0,0), (0,0.125),
// (0.25,0.125) and (0.25,0). With side 0 the pixel values are kept and settle applies them later.
void Billboard::setSubRect(int x0, int x1, int y0, int y1) {
  float s = textureSide(m_texture);
  if (s == 0.0f) {
    m_pending |= 1u;
    m_pendingRect[0] = x0;
    m_pendingRect[1] = x1;
    m_pendingRect[2] = y0;
    m_pendingRect[3] = y1;
    return;
  }
  m_pending &= uint8_t(~1u);
  texCoords[0] = math::Vector2(float(x0) / s, float(y0) / s);
  texCoords[1] = math::Vector2(float(x0) / s, float(y1) / s);
  texCoords[2] = math::Vector2(float(x1) / s, float(y1) / s);
  texCoords[3] = math::Vector2(float(x1) / s, float(y0) / s);
}

// With the side still 0 nothing changes and the bits stay set, so a later call can apply them.
void Billboard::settle() {
  if (!m_pending)
    return;
  float s = textureSide(m_texture);
  if (s == 0.0f)
    return;
  // The size is applied first; setSubRect clears bit 1 itself.
  if (m_pending & 2u) {
    size = math::Vector2(s, s);
    m_pending &= uint8_t(~2u);
  }
  if (m_pending & 1u)
    setSubRect(m_pendingRect[0], m_pendingRect[1], m_pendingRect[2], m_pendingRect[3]);
}

math::Vector2 Billboard::origin() const {
  math::Vector2 o = storedOrigin;
  if (!centered) {
    // A flipped billboard that is not centred mirrors its origin within its size: width 64 and
    // origin x 10 give 54. A centred billboard returns the stored origin unchanged.
    if (m_flip & FLIP_HORIZONTAL)
      o.x = size.x - o.x;
    if (m_flip & FLIP_VERTICAL)
      o.y = size.y - o.y;
  }
  return o;
}

void Billboard::getTexCoords(math::Vector2 out[4]) const {
  for (int i = 0; i < 4; ++i)
    out[i] = texCoords[i];
  // Flips swap coordinates between corners in the output only, so the stored corners stay as read.
  // A horizontal flip swaps x between corners 0 and 3 and between 1 and 2; a vertical flip swaps y
  // between 0 and 1 and between 2 and 3.
  if (m_flip & FLIP_HORIZONTAL) {
    std::swap(out[0].x, out[3].x);
    std::swap(out[1].x, out[2].x);
  }
  if (m_flip & FLIP_VERTICAL) {
    std::swap(out[0].y, out[1].y);
    std::swap(out[2].y, out[3].y);
  }
}

math::Rectangle Billboard::localRectangle() const {
  // For example, size 64×32 scaled by 2 and centred gives (-64, -32, 128, 64). When not centred,
  // the rectangle starts at minus the scaled stored origin, not the flipped one.
  math::Vector2 s(size.x * initialScale.x, size.y * initialScale.y);
  math::Rectangle r;
  if (centered)
    r.set(-s.x / 2, -s.y / 2, s.x, s.y);
  else
    r.set(-storedOrigin.x * initialScale.x, -storedOrigin.y * initialScale.y, s.x, s.y);
  return r;
}

bool Billboard::isOpaque() const {
  if (initialColor.a < 1.0f || video::blendAlwaysBlends(m_blend))
    return false;
  TextureSimple *frame = m_texture ? m_texture->currentFrame() : nullptr;
  // With no texture or frame only the colour and blend decide, so such a billboard counts as
  // opaque.
  return frame ? frame->opaque : true;
}

bool Billboard::needsBlending() const {
  // The default behaviour blends only when the billboard is not opaque; any other behaviour blends
  // only for ENABLE_ENABLE.
  if (m_blendBehavior == video::ENABLE_DEFAULT)
    return !isOpaque();
  return m_blendBehavior == video::ENABLE_ENABLE;
}

void Billboard::describe(video::BillboardQuad &out) const {
  out.texture = m_texture;
  out.size = size;
  out.origin = origin();
  out.centered = centered;
  getTexCoords(out.texCoords);
  out.color = initialColor;
  out.scale = initialScale;
  out.rotation = initialRotation;
  out.blend = m_blend;
  out.blendBehavior = m_blendBehavior;
  out.textureStyle = m_textureStyle;
  out.local = localRectangle();
}

// Dictionary form.

void Billboard::read(Database *database, const quip::Dictionary &d, const String &owner) {
  quip::ReadContext named(owner);
  const BillboardKeys &k = billboardKeys();
  Symbol name;
  // The prototype is applied first, so every key read after it overrides the copied values.
  if (math::readKey(d, k.prototype, name))
    setPrototype(database, name);
  if (math::readKey(d, k.texture, name))
    m_texture = namedTexture(database, name);
  Texture *prototypeTexture = nullptr;
  if (!m_prototype.isEmpty() && database)
    if (Billboard2DManager *manager = Billboard2DManager::of(*database))
      prototypeTexture = manager->billboard(m_prototype)->texture();
  // Size and corners follow the texture when there is no prototype or the texture differs from the
  // prototype's. When the texture is the prototype's, the prototype's own shape is kept.
  if (m_prototype.isEmpty() || m_texture != prototypeTexture)
    resetToTexture();

  math::readKey(d, k.initialColor, initialColor);
  math::readKey(d, k.initialScale, initialScale);
  math::readKey(d, k.initialRotation, initialRotation);
  if (math::readKey(d, k.blend, name)) {
    int blend = video::blendFromSymbol(name);
    // Only values below BLEND_COUNT are taken; any other value is warned about and the blend stays
    // as it was.
    if (blend < video::BLEND_COUNT)
      m_blend = blend;
    else
      math::warnName(k.blend, name, L"is not a blend mode");
  }
  if (math::readKey(d, k.blendBehavior, name)) {
    int behavior = video::enableFromSymbol(name);
    if (behavior < video::ENABLE_COUNT)
      m_blendBehavior = behavior;
    else
      math::warnName(k.blendBehavior, name, L"is not a blend behaviour");
  }
  if (math::readKey(d, k.textureStyle, name)) {
    uint32_t style = video::textureStyleFromSymbol(name);
    // A name is taken only when the style found for it maps back to that same name; otherwise it
    // is warned about.
    if (video::textureStyleSymbol(style) == name)
      m_textureStyle = style;
    else
      math::warnName(k.textureStyle, name, L"is not a texture style");
  }
  math::Vector2 listed;
  if (math::readKey(d, k.size, listed)) {
    if (listed.x >= 0.0f && listed.y >= 0.0f) {
      size = listed;
      // A size given outright no longer waits for the texture's side.
      m_pending &= uint8_t(~2u);
    } else {
      math::warnValue(k.size, *d.lookup(k.size), L"is below 0");
    }
  }
  math::readKey(d, k.center, storedOrigin);
  math::readKey(d, k.centered, centered);
  float rect[4];
  // The sub-rectangle numbers are rounded to whole pixels and are given in the order x0, x1, y0,
  // y1.
  if (math::readNumbersKey(d, k.subRect, rect, 4))
    setSubRect(math::round(rect[0]), math::round(rect[1]), math::round(rect[2]),
               math::round(rect[3]));
  if (const quip::Array *corners = math::arrayKey(d, k.texCoords)) {
    math::Vector2 read[4];
    // Fewer than four corners are refused whole. A corner that does not read as two numbers stops
    // the loop, and the old corners are kept.
    bool ok = corners->count() >= 4;
    if (!ok)
      math::warnValue(k.texCoords, *d.lookup(k.texCoords), L"is not four corners");
    for (uint32_t i = 0; ok && i < 4; ++i) {
      float v[2];
      ok = math::readElementNumbers(k.texCoords, i, (*corners)[i], v, 2);
      read[i].set(v[0], v[1]);
    }
    if (ok) {
      if (corners->count() > 4)
        math::warnRead(String::format(
            L"\"texCoords\" holds %u corners, not 4; the first 4 are read", corners->count()));
      for (int i = 0; i < 4; ++i)
        texCoords[i] = read[i];
      // Corners given outright cancel a waiting sub-rectangle, even one just read from subRect
      // above.
      m_pending &= uint8_t(~1u);
    }
  }
  String flip;
  if (math::readKey(d, k.flip, flip))
    m_flip = parseFlip(flip);
}

// Every field is written, defaults included; the prototype and the texture are written only when
// they are set.
void Billboard::write(quip::Dictionary &d) const {
  const BillboardKeys &k = billboardKeys();
  if (!m_prototype.isEmpty())
    d.set(k.prototype, quip::Token(m_prototype, false));
  if (m_texture)
    d.set(k.texture, quip::Token(m_texture->name(), false));
  d.set(k.initialColor, quip::toToken(initialColor));
  d.set(k.initialScale, initialScale.toToken());
  d.set(k.initialRotation, quip::Token(initialRotation));
  d.set(k.blend, quip::Token(video::blendSymbol(m_blend), false));
  d.set(k.blendBehavior, quip::Token(video::enableSymbol(m_blendBehavior), false));
  d.set(k.textureStyle, quip::Token(video::textureStyleSymbol(m_textureStyle), false));
  d.set(k.size, size.toToken());
  d.set(k.center, storedOrigin.toToken());
  d.set(k.centered, quip::boolToken(centered));
  quip::Array corners(4);
  for (int i = 0; i < 4; ++i)
    corners[i] = texCoords[i].toToken();
  d.set(k.texCoords, quip::Token(corners, false));
  d.set(k.flip, quip::Token(flipText(m_flip)));
}

// Binary record.

String Billboard::savedField(const file::SavedExtents &extents, const wchar_t *field) {
  // Names a field for messages; for example, the field "size" with no owner gives "a billboard's
  // size".
  return String(extents.owner ? extents.owner : L"a billboard") + L"'s " + field;
}

void Billboard::writeBaseFields(const Billboard &r, file::ByteReceiver &out,
                                const file::SavedExtents &extents) const {
  auto code = [&](uint8_t c) { file::write(c, out); };
  // Each field that differs from the reference is written as its one-byte code followed by its
  // value; fields equal to the reference are left out.
  if (!sameVector(size, r.size)) {
    code(0);
    writeSaved(size, extents.length, out);
  }
  if (!(initialColor == r.initialColor)) {
    code(1);
    for (float channel : {initialColor.r, initialColor.g, initialColor.b, initialColor.a})
      file::write(file::savedForm(channel, colorRange), out);
  }
  if (!sameVector(initialScale, r.initialScale)) {
    code(2);
    writeSaved(initialScale, extents.scale, out);
  }
  if (initialRotation != r.initialRotation) {
    code(3);
    file::write(file::savedForm(initialRotation, rotationRange), out);
  }
  if (m_blend != r.m_blend) {
    code(4);
    file::write(int32_t(m_blend), out);
  }
  if (m_blendBehavior != r.m_blendBehavior) {
    code(5);
    file::write(int32_t(m_blendBehavior), out);
  }
  if (m_textureStyle != r.m_textureStyle) {
    code(6);
    file::write(uint32_t(m_textureStyle), out);
  }
  if (!sameTexCoords(texCoords, r.texCoords)) {
    code(7);
    for (const math::Vector2 &c : texCoords)
      writeSaved(c, texCoordRange, out);
  }
  // The centring flag is written whenever centring is off, whatever the reference holds, and
  // always as 0.
  if (!centered) {
    code(8);
    file::write(uint8_t(0), out);
  }
  if (!sameVector(storedOrigin, r.storedOrigin)) {
    code(9);
    writeSaved(storedOrigin, extents.place, out);
  }
  if (m_flip != r.m_flip) {
    code(10);
    file::write(uint8_t(m_flip), out);
  }
}

void Billboard::writeBinary(Database *database, file::ByteReceiver &out,
                            const file::SavedExtents &extents) const {
  bool hasPrototype = !m_prototype.isEmpty();
  file::write(uint8_t(hasPrototype ? 1 : 0), out);
  // With a prototype the name written is the prototype's; otherwise it is the texture's name, or
  // an empty symbol when there is no texture.
  file::write(hasPrototype ? m_prototype : (m_texture ? m_texture->name() : Symbol()), out);
  Billboard *reference = makeReference(database);
  // The reference takes the prototype's values, so only the fields changed from the prototype are
  // written.
  if (hasPrototype)
    reference->setPrototype(database, m_prototype);
  writeBaseFields(*reference, out, extents);
  writeFields(database, out, extents);
  delete reference;
  // Code 255 ends the record after the base and extra fields.
  file::write(uint8_t(255), out);
}

bool Billboard::readBinary(Database *database, file::ByteProducer &in,
                           const file::SavedExtents &extents) {
  // A reason kept before this record is another's. A record refused says
  // why, naming the field by its owner ("the image "logo"'s billboard's
  // field code is 77, none a billboard has"), and the producer is marked.
  const bool ownReason = file::savedRefusal().isEmpty();
  // When no refusal was held before this record, the report gives the refusal held now, which may
  // be one a field reader set. Otherwise the report gives this failure's own reason.
  auto fail = [&](const String &why) {
    file::refuseSaved(in, why);
    framework::reportError(String(L"Billboard record: ") +
                           (ownReason ? file::savedRefusal() : why));
    return false;
  };
  // Each whole-number field holding what no writer gives (a flag neither 0
  // nor 1, a blend past the last, a texture style none has, a flip bit no
  // flip sets) is refused by its reader, naming it.
  auto named = [&](const wchar_t *field) { return savedField(extents, field); };
  uint8_t hasPrototype = 0;
  Symbol name;
  file::readSavedFlag(in, hasPrototype, named(L"prototype flag").c_str());
  // The name is read only if the flag was read, and an overrun in either one fails with the
  // texture named.
  if (!in.overrun())
    file::readSavedName(in, name, named(L"texture").c_str());
  if (in.overrun())
    return fail(savedField(extents, L"texture") + L" is cut short: the file ends inside it");
  // A prototype name restores the prototype's values, texture included, before any field is read,
  // matching what writeBinary compared against.
  if (hasPrototype)
    setPrototype(database, name);
  else
    m_texture = namedTexture(database, name);
  for (;;) {
    // A record must end with code 255, so running out of bytes before that code is a failure.
    if (in.bytesRemaining() == 0)
      return fail(savedField(extents, L"record") +
                  L" is cut short: the file ends before its end code");
    uint8_t code = 0;
    file::read(code, in);
    switch (code) {
    case 255:
      return true;
    case 0:
      readSaved(in, size, extents.length, savedField(extents, L"size").c_str());
      // A stored size stops waiting for the texture's side, as it does in the dictionary form.
      m_pending &= uint8_t(~2u);
      break;
    case 1: {
      const String field = savedField(extents, L"colour");
      float *channels[] = {&initialColor.r, &initialColor.g, &initialColor.b, &initialColor.a};
      for (float *channel : channels)
        file::readSaved(in, *channel, colorRange, field.c_str());
      break;
    }
    case 2:
      readSaved(in, initialScale, extents.scale, savedField(extents, L"scale").c_str());
      break;
    case 3:
      file::readSaved(in, initialRotation, rotationRange, savedField(extents, L"rotation").c_str());
      break;
    case 4: {
      uint32_t blend = 0;
      if (file::readSavedUpTo(in, blend, video::BLEND_COUNT - 1, named(L"blend").c_str()))
        m_blend = int(blend);
      break;
    }
    case 5: {
      uint32_t behavior = 0;
      if (file::readSavedUpTo(in, behavior, video::ENABLE_COUNT - 1,
                              named(L"blend behaviour").c_str()))
        m_blendBehavior = int(behavior);
      break;
    }
    case 6: {
      uint32_t style = 0;
      const String field = named(L"texture style");
      // A style that has no symbol is refused, and the refusal names its value in hex.
      if (file::readSavedInteger(in, style, field.c_str()) &&
          video::textureStyleSymbol(style).isEmpty())
        file::refuseSaved(
            in, field + String::format(L" is 0x%x, none of the texture styles", unsigned(style)));
      else
        m_textureStyle = style;
      break;
    }
    case 7: {
      const String field = savedField(extents, L"texture corner");
      for (math::Vector2 &c : texCoords)
        readSaved(in, c, texCoordRange, field.c_str());
      // Corners read from the record cancel a waiting sub-rectangle.
      m_pending &= uint8_t(~1u);
      break;
    }
    case 8: {
      bool on = false;
      // The flag is set only when it is read. The writer stores 0 here, so a record written with
      // code 8 makes the billboard uncentred.
      if (file::readSavedFlag(in, on, named(L"centring flag").c_str()))
        centered = on;
      break;
    }
    case 9:
      readSaved(in, storedOrigin, extents.place, savedField(extents, L"origin").c_str());
      break;
    case 10: {
      uint8_t flip = 0;
      // Bits other than the two flips are refused by the reader.
      if (file::readSavedBits(in, flip, FLIP_HORIZONTAL | FLIP_VERTICAL, named(L"flips").c_str()))
        m_flip = flip;
      break;
    }
    default:
      // Codes the base does not have go to readField, and a false answer there fails the whole
      // record.
      if (!readField(database, in, code, extents))
        return fail(savedField(extents, L"field code") +
                    String::format(L" is %u, none a billboard has (unknown field code)", code));
    }
    // Each field is checked for running past the file's end before the next code is read.
    if (in.overrun())
      return fail(savedField(extents, L"record") + L" is cut short: the file ends inside it");
  }
}
