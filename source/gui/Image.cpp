/*
 * Owns at most one billboard and draws it under a tint, optionally snapped to whole pixels. Its
 * state travels four ways: a binary record, a placement (position, size, origin, scale, centring),
 * pictures (what the billboard shows) and looks (snapping and tint). Each reader takes its fields
 * in the order its writer adds them. load builds it from a script dictionary instead.
 */
#include "gui/Image.h"

#include "billboard/Billboard2D.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "gui/DictionaryRead.h"
#include "gui/Looks.h"
#include "gui/Placement.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace GUI {

namespace {
// ALL_FLAGS is every bit a writer may set; deserialize refuses a byte with any other bit.
enum Flags : uint8_t { SNAP = 1, HAS_COLOR = 2, ALL_FLAGS = 3 };
const math::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
// The tint's channels, saved as a fraction each.
constexpr file::SavedRange colorRange = file::saved::unit;
} // namespace

Image::Image() = default;
Image::~Image() = default;

void Image::setBillboard(Billboard2D *billboard) {
  // Setting the same billboard again must not delete it.
  if (billboard != m_billboard.get())
    m_billboard.reset(billboard);
}

math::Rectangle Image::localRectangle() const {
  if (!m_billboard)
    return math::Rectangle();
  return math::Rectangle(m_billboard->size, true);
}

void Image::draw(video::Canvas &canvas) {
  if (!m_billboard)
    return;
  // The matrix is pushed only when snapping, and popped under the same test.
  if (m_snapTranslation) {
    canvas.pushMatrix();
    canvas.snapTranslation();
  }
  // The colour is pushed so the tint touches only this billboard.
  canvas.pushColor();
  canvas.multiplyColor(m_color);
  m_billboard->render(canvas);
  canvas.popColor();
  if (m_snapTranslation)
    canvas.popMatrix();
}

void Image::touch() {
  if (m_billboard && m_billboard->texture())
    m_billboard->texture()->load();
  Widget::touch();
}

void Image::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  // The record is a presence byte, then the billboard's record, a flag byte, and the four channels
  // only when tinted.
  file::write(uint8_t(m_billboard ? 1 : 0), out);
  if (m_billboard)
    m_billboard->writeBinary(Database::current(), out,
                             savedExtents(savedField(L"image", L"billboard")));
  // White is not saved. (1, 1, 1, 0.5) counts as tinted and writes four channels.
  bool tinted = !(m_color == WHITE);
  file::write(uint8_t((m_snapTranslation ? SNAP : 0) | (tinted ? HAS_COLOR : 0)), out);
  if (tinted) {
    for (float channel : {m_color.r, m_color.g, m_color.b, m_color.a})
      file::write(file::savedForm(channel, colorRange), out);
  }
}

void Image::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  bool hasBillboard = false;
  file::readSavedFlag(in, hasBillboard, L"an image's billboard flag");
  // Cleared first, so a billboard that fails to read leaves the image without one.
  m_billboard.reset();
  if (hasBillboard) {
    auto billboard = std::make_unique<Billboard2D>();
    // A record that does not read whole is dropped, and the page with it:
    // its reader refused it, naming the field.
    const String owner = savedField(L"image", L"billboard");
    if (billboard->readBinary(Database::current(), in, savedExtents(owner)))
      m_billboard = std::move(billboard);
  }
  // A bit no writer sets is damage: the record is refused, naming it.
  uint8_t flags = 0;
  const String flagsField = savedField(L"image", L"flag byte");
  file::readSavedBits(in, flags, ALL_FLAGS, flagsField.c_str());
  m_snapTranslation = (flags & SNAP) != 0;
  // White when no colour was saved, matching the writer, which skips white.
  m_color = WHITE;
  if (flags & HAS_COLOR) {
    float *channels[] = {&m_color.r, &m_color.g, &m_color.b, &m_color.a};
    for (float *channel : channels)
      file::readSaved(in, *channel, colorRange, L"an image's colour");
  }
}

void Image::writePlacement(Placement &out) const {
  Widget::writePlacement(out);
  if (!m_billboard)
    return;
  out.add(m_billboard->position);
  out.add(m_billboard->size);
  out.add(m_billboard->storedOrigin);
  out.add(m_billboard->initialScale);
  out.add(m_billboard->centered);
}

void Image::readPlacement(PlacementReader &in) {
  Widget::readPlacement(in);
  if (!m_billboard)
    return;
  in.take(m_billboard->position);
  in.take(m_billboard->size);
  in.take(m_billboard->storedOrigin);
  in.take(m_billboard->initialScale);
  in.take(m_billboard->centered);
}

void Image::writePictures(Pictures &out) const {
  // Presence comes first; readPictures reads it before anything else.
  out.add(m_billboard != nullptr);
  if (!m_billboard)
    return;
  const Billboard2D &b = *m_billboard;
  out.add(b.prototype());
  out.add(b.texture() ? b.texture()->name() : Symbol::emptySymbol());
  for (const math::Vector2 &corner : b.texCoords)
    out.add(corner);
  out.add(int(b.flipFlags()));
  for (float channel : {b.initialColor.r, b.initialColor.g, b.initialColor.b, b.initialColor.a})
    out.add(channel);
  out.add(b.initialRotation);
  out.add(b.blend());
  out.add(b.blendBehavior());
  out.add(int(b.textureStyle()));
}

void Image::readPictures(PicturesReader &in) {
  // Taken with the current presence as its starting value.
  bool shown = m_billboard != nullptr;
  in.take(shown);
  if (!shown) {
    m_billboard.reset();
    return;
  }
  // One saved without its billboard gets it back, placed by its placement.
  if (!m_billboard)
    m_billboard = std::make_unique<Billboard2D>();
  Billboard2D &b = *m_billboard;
  Symbol prototype = b.prototype();
  Symbol texture = b.texture() ? b.texture()->name() : Symbol::emptySymbol();
  in.take(prototype);
  in.take(texture);
  // Named, not copied: the rest of its look follows.
  b.namePrototype(prototype);
  // A texture is looked up only when its name changes. An empty name, or no database, leaves no
  // texture.
  if (!b.texture() || b.texture()->name() != texture) {
    Database *database = Database::current();
    TextureManager *textures = database ? TextureManager::of(*database) : nullptr;
    b.setTexture(textures && !texture.isEmpty() ? textures->getTexture(texture) : nullptr);
  }
  for (math::Vector2 &corner : b.texCoords)
    in.take(corner);
  // These are read as ints and applied through the setters afterward.
  int flip = int(b.flipFlags()), blend = b.blend(), behavior = b.blendBehavior(),
      style = int(b.textureStyle());
  in.take(flip);
  in.take(b.initialColor.r);
  in.take(b.initialColor.g);
  in.take(b.initialColor.b);
  in.take(b.initialColor.a);
  in.take(b.initialRotation);
  in.take(blend);
  in.take(behavior);
  in.take(style);
  b.setFlipFlags(unsigned(flip));
  b.setBlend(blend);
  b.setBlendBehavior(behavior);
  b.setTextureStyle(uint32_t(style));
}

void Image::writeLooks(Looks &out) const {
  out.add(L"pixel snapping", m_snapTranslation);
  // The tint is listed only when play does not colour the image; readLooks tests the same thing,
  // so the two stay in step.
  if (!coloredByPlay())
    out.add(L"colour", m_color);
}

void Image::readLooks(LooksReader &in) {
  in.take(m_snapTranslation);
  if (!coloredByPlay())
    in.take(m_color);
}

void Image::load(const quip::Dictionary &d) {
  Widget::load(d);
  // The billboard's reader names it in its warnings, inside the widget's.
  if (const quip::Token *value = typedValue(d, SYM(L"billboard"), quip::TYPE_DICTIONARY)) {
    // A new billboard, which replaces and deletes any earlier one.
    auto *billboard = new Billboard2D;
    billboard->read(Database::current(), value->dictionary(), L"billboard");
    setBillboard(billboard);
  }
  readTruth(d, SYM(L"snapTranslation"), m_snapTranslation);
  readShape(d, SYM(L"color"), m_color);
}

} // namespace GUI
