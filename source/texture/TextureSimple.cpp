/*
 * Reads and writes a simple texture's directory record: base fields, then size, flags and pixel
 * format, then where its images sit in the texture file. It also decodes the image on demand.
 * pixels() and colorAt() decode through loadPixelBuffer, which reads PNG, JPEG or a JPEG colour
 * and alpha pair from the manager's open texture file. A failed decode, or an image that is not
 * square or whose side is not a power of two, is reported and replaced by a magenta square. The
 * texture deletes m_pixels on destruction or when setPixels replaces it.
 */
#include "texture/TextureSimple.h"

#include "file/BinaryPrimitives.h"
#include "file/FileWrapper.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/Reports.h"
#include "texture/TextureManager.h"

#include <memory>

// n & (n - 1) clears the lowest set bit, so it is zero only when one bit is set. For example, 64 &
// 63 = 0 but 48 & 47 = 32, and zero is excluded.
bool isPowerOfTwo(uint32_t n) { return n && !(n & (n - 1)); }

void makeMagentaPlaceholder(uint32_t listedSize, PixelBuffer &out) {
  // A listed size of 0 or 100 gives a 32 x 32 square, while 64 gives 64 x 64.
  const uint32_t side = isPowerOfTwo(listedSize) ? listedSize : 32;
  out.create(side, side, PixelBuffer::RGB888);
  out.fill(255, 0, 255, 255);
}

// Fields are read in the same order write stores them, and the format is kept in one byte.
void TextureSimple::MonolithAddress::read(file::ByteProducer &in) {
  file::read(colorOffset, in);
  file::read(colorSize, in);
  file::read(alphaOffset, in);
  file::read(alphaSize, in);
  unsigned char f = 0;
  file::read(f, in);
  format = f;
}

void TextureSimple::MonolithAddress::write(file::ByteReceiver &out) const {
  file::write(colorOffset, out);
  file::write(colorSize, out);
  file::write(alphaOffset, out);
  file::write(alphaSize, out);
  file::write((unsigned char)format, out);
}

TextureSimple::TextureSimple(Database *database, Symbol name, PixelBuffer *pixels)
    : Texture(database), m_pixels(pixels) {
  setName(name);
  if (pixels) {
    pixelFormat = uint32_t(pixels->format());
    listedSize = pixels->width();
    opaque = !PixelBuffer::hasAlpha(pixels->format());
  }
  inMonolith = false;
}

TextureSimple::~TextureSimple() {
  unload();
  delete m_pixels;
}

// The size takes two bytes and the format one byte on file, in the order writeSettings uses.
void TextureSimple::readSettings(file::ByteProducer &in) {
  unsigned short size = 0;
  file::read(size, in);
  listedSize = size;
  file::read(mipmap, in);
  file::read(wrap, in);
  file::read(inMonolith, in);
  file::read(opaque, in);
  unsigned char f = PixelBuffer::NONE;
  file::read(f, in);
  pixelFormat = f;
}

void TextureSimple::writeSettings(file::ByteReceiver &out) const {
  file::write((unsigned short)listedSize, out);
  file::write(mipmap, out);
  file::write(wrap, out);
  file::write(inMonolith, out);
  file::write(opaque, out);
  file::write((unsigned char)pixelFormat, out);
}

void TextureSimple::read(file::ByteProducer &in) {
  Texture::read(in);
  readSettings(in);
  address.read(in);
}

void TextureSimple::write(file::ByteReceiver &out) const {
  Texture::write(out);
  writeSettings(out);
  address.write(out);
}

// The first call loads, creating and filling the OpenGL object.
uint32_t TextureSimple::glName() {
  if (!m_glName)
    load();
  return m_glName;
}

PixelBuffer *TextureSimple::pixels() {
  if (!m_pixels) {
    // Kept only once decoded: a decode refused for want of memory leaves none.
    auto decoded = std::make_unique<PixelBuffer>();
    // If this throws, decoded is freed and m_pixels stays null, so the next call decodes again.
    loadPixelBuffer(*decoded);
    m_pixels = decoded.release();
  }
  return m_pixels;
}

void TextureSimple::setPixels(PixelBuffer *pixels) {
  // Passing the held buffer again must not delete it. A null pointer drops the buffer but keeps
  // the recorded format and size.
  if (pixels == m_pixels)
    return;
  delete m_pixels;
  m_pixels = pixels;
  if (pixels) {
    pixelFormat = uint32_t(pixels->format());
    listedSize = pixels->width();
  }
}

math::PackedColor TextureSimple::colorAt(uint32_t x, uint32_t y) {
  PixelBuffer *image = pixels();
  if (!image->isValid())
    return math::PackedColor();
  // Coordinates wrap by the listed size, then by the image. With listed size 64 and a 32-wide
  // image, x = 40 gives 40 % 64 = 40, then 40 % 32 = 8.
  const uint32_t side = listedSize ? listedSize : image->width();
  x = x % side % image->width();
  y = y % side % image->height();
  math::PackedColor c;
  image->getPixel(x, y, c.r, c.g, c.b, c.a);
  return c;
}

void TextureSimple::loadPixelBuffer(PixelBuffer &out) {
  // Other formats leave out untouched, for example images read by their own upload paths.
  if (address.format != TEXTURE_PNG && address.format != TEXTURE_JPEG)
    return;
  TextureManager *owner = manager();
  // Without a manager or an open file, decoded stays false and the placeholder is made.
  FILE *file = owner ? owner->monolith().file() : nullptr;
  bool decoded = false;
  if (file)
    owner->loadingFromMonolith([&] {
      if (address.format == TEXTURE_PNG)
        decoded =
            fseek(file, long(address.colorOffset), SEEK_SET) == 0 && PNGLoader::loadPNG(file, out);
      else if (address.alphaSize == 0)
        decoded = fseek(file, long(address.colorOffset), SEEK_SET) == 0 &&
                  JPEGLoader::loadJPEG(file, out);
      else
        decoded = JPEGLoader::loadJPEGPair(file, address.colorOffset, address.alphaOffset, out);
    });
  const String label = name().toString();
  if (!decoded) {
    renderError(String(L"Texture ") + label + L" image could not be decoded.");
    makeMagentaPlaceholder(listedSize, out);
    return;
  }
  const bool square = out.width() == out.height();
  if (!square)
    renderError(String(L"Texture ") + label + L" is not square.");
  const bool power = isPowerOfTwo(out.width());
  if (!power)
    renderError(String(L"Texture ") + label + L" size is not a power of two.");
  // A mismatch is only reported, and a square power-of-two image is kept.
  if (listedSize && listedSize != out.width())
    renderError(String::format(L"Listed size (%d) for texture %S does not match loaded size: %d",
                               int(listedSize), label.c_str(), int(out.width())));
  // An image of bad shape sets listedSize to 32 unless it is already a power of two, so colorAt
  // wraps on the placeholder's side. For example, listed 100 with a 100 x 60 image gives 32 x 32.
  if (!square || !power) {
    if (!isPowerOfTwo(listedSize))
      listedSize = 32;
    makeMagentaPlaceholder(listedSize, out);
  }
}
