/*
 * Reads images into PixelBuffers and encodes them back to bytes with stb_image and
 * stb_image_write. readInfo reads only the header, load decodes a 3- or 4-channel image whole, and
 * loadPair joins RGB from one stream with a grey alpha from another into RGBA. encodePNG and
 * encodeJPEG write into a byte vector through appendBytes, and savePNG encodes in memory before
 * handing the bytes to saveWhole, so a failed encode leaves the file untouched. Decoded memory is
 * held in DecodedPixels so that every return path gives it back with stbi_image_free.
 */
#include "surface/STBLoader.h"

#include "container/Vector.h"
#include "error/Log.h"
#include "file/Path.h"
#include "surface/PixelBuffer.h"
#include "surface/Reports.h"
#include "surface/SaveWhole.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace {

struct FreeDecoded {
  void operator()(unsigned char *pixels) const { stbi_image_free(pixels); }
};
// What the decoder made, given back to it.
using DecodedPixels = std::unique_ptr<unsigned char, FreeDecoded>;

// A null reason from the decoder reads as "unknown".
String failureReason() {
  const char *reason = stbi_failure_reason();
  return String(reason ? reason : "unknown");
}

// This is the callback for stbi_write_*_to_func: the context is the output vector, and each chunk
// the writer hands over is appended byte by byte.
void appendBytes(void *context, void *data, int size) {
  auto *out = static_cast<container::Vector<unsigned char> *>(context);
  for (int i = 0; i < size; ++i)
    out->push(static_cast<unsigned char *>(data)[i]);
}

} // namespace

namespace STBLoader {

// Only RGB and RGBA fit; 1 or 2 channels (grey, or grey with alpha) give NONE with a warning.
int pixelBufferFormat(int numComponents) {
  if (numComponents == 3)
    return PixelBuffer::RGB888;
  if (numComponents == 4)
    return PixelBuffer::RGBA8888;
  RENDER_WARNING(L"pixelBufferFormat",
                 String(L"Image format not supported by PixelBuffer, numComponents:") +
                     String::toString(numComponents));
  return PixelBuffer::NONE;
}

bool readInfo(const String &fileName, uint32_t &width, uint32_t &height, int &format) {
  FILE *file = file::openFile(fileName, String(L"rb"));
  if (!file) {
    RENDER_WARNING(L"readInfo", String(L"STBLoader failed to load file: '") + fileName + L"'");
    return false;
  }
  int w = 0, h = 0, components = 0;
  int ok = stbi_info_from_file(file, &w, &h, &components);
  // The file is closed before the result is checked, so it is closed on both paths, and the
  // outputs change only on success.
  file::closeFile(file);
  if (!ok) {
    RENDER_WARNING(L"readInfo", String(L"STBLoader failed to read info file: '") + fileName + L"'");
    return false;
  }
  int f = pixelBufferFormat(components);
  if (f == PixelBuffer::NONE)
    return false;
  width = uint32_t(w);
  height = uint32_t(h);
  format = f;
  return true;
}

bool load(FILE *file, PixelBuffer &buffer) {
  int w = 0, h = 0, components = 0;
  // Freed however the copy ends: the buffer's own block may be refused.
  const DecodedPixels pixels(file ? stbi_load_from_file(file, &w, &h, &components, 0) : nullptr);
  if (!pixels) {
    logFormat(L"Failed to load image, reason: %S", failureReason().c_str());
    RENDER_WARNING(L"load", L"STBLoader failed to load from file.");
    return false;
  }
  int format = pixelBufferFormat(components);
  // With any other channel count, the buffer is left untouched and false is returned.
  if (format != PixelBuffer::NONE) {
    buffer.create(uint32_t(w), uint32_t(h), format);
    memcpy(buffer.data(), pixels.get(), buffer.byteSize());
  }
  return format != PixelBuffer::NONE;
}

bool load(const String &fileName, PixelBuffer &buffer) {
  FILE *file = file::openFile(fileName, String(L"rb"));
  if (!file) {
    RENDER_WARNING(L"load", String(L"STBLoader failed to load file: '") + fileName + L"'");
    return false;
  }
  bool ok = load(file, buffer);
  file::closeFile(file);
  return ok;
}

bool loadPair(FILE *colorFile, uint32_t colorOffset, FILE *alphaFile, uint32_t alphaOffset,
              PixelBuffer &buffer) {
  int cw = 0, ch = 0, cn = 0, aw = 0, ah = 0, an = 0;
  DecodedPixels color;
  // The offsets let each image sit inside a larger file, and a failed seek is reported like a
  // failed decode. Asking for 3 and 1 channels forces RGB and a single grey channel, whatever the
  // files hold.
  if (colorFile && fseek(colorFile, long(colorOffset), SEEK_SET) == 0)
    color.reset(stbi_load_from_file(colorFile, &cw, &ch, &cn, 3));
  if (!color) {
    logFormat(L"Failed to load color data at offset: %d, reason: %S", int(colorOffset),
              failureReason().c_str());
    return false;
  }
  DecodedPixels alpha;
  if (alphaFile && fseek(alphaFile, long(alphaOffset), SEEK_SET) == 0)
    alpha.reset(stbi_load_from_file(alphaFile, &aw, &ah, &an, 1));
  if (!alpha) {
    logFormat(L"Failed to load alpha data at offset: %d, reason: %S", int(alphaOffset),
              failureReason().c_str());
    return false;
  }
  // On a size mismatch the buffer is not touched.
  bool ok = cw == aw && ch == ah;
  if (!ok) {
    logFormat(L"Color and alpha dimension mismatch, color: (%dx%d), alpha: (%dx%d)", cw, ch, aw,
              ah);
  } else {
    buffer.create(uint32_t(cw), uint32_t(ch), PixelBuffer::RGBA8888);
    uint8_t *d = buffer.data();
    const size_t count = size_t(cw) * size_t(ch);
    // Pixel i takes colour bytes 3i to 3i+2 and alpha byte i: pixel 2 reads colour bytes 6 to 8
    // and alpha byte 2, and fills output bytes 8 to 11.
    for (size_t i = 0; i < count; ++i, d += 4) {
      memcpy(d, color.get() + 3 * i, 3);
      d[3] = alpha.get()[i];
    }
  }
  return ok;
}

bool savePNG(const String &fileName, const PixelBuffer &buffer) {
  container::Vector<unsigned char> bytes;
  if (!encodePNG(buffer, bytes)) {
    RENDER_WARNING(L"savePNG", String(L"Failed to save file: '") + fileName + L"'");
    return false;
  }
  if (saveWhole(fileName, bytes.data(), bytes.size()))
    return true;
  RENDER_WARNING(L"savePNG", String(L"Failed to save file: '") + fileName + L"'");
  return false;
}

bool encodeJPEG(const PixelBuffer &buffer, int quality, container::Vector<unsigned char> &out) {
  const int format = buffer.format();
  // The output is cleared first, so a refused buffer leaves it empty.
  out.clear();
  if (!buffer.isValid() || (format != PixelBuffer::RGB888 && format != PixelBuffer::RGBA8888))
    return false;
  return stbi_write_jpg_to_func(appendBytes, &out, int(buffer.width()), int(buffer.height()),
                                int(PixelBuffer::bytesPerPixel(format)), buffer.data(),
                                quality) != 0;
}

bool encodePNG(const PixelBuffer &buffer, container::Vector<unsigned char> &out) {
  const int components = int(PixelBuffer::bytesPerPixel(buffer.format()));
  out.clear();
  // An invalid buffer gives false with the output empty; rows are passed packed, width times
  // components bytes apart.
  return buffer.isValid() &&
         stbi_write_png_to_func(appendBytes, &out, int(buffer.width()), int(buffer.height()),
                                components, buffer.data(), int(buffer.width()) * components);
}

} // namespace STBLoader
