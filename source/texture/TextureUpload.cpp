// A simple texture's OpenGL object: made and filled on first use, released
// around video mode changes.

#include "texture/TextureSimple.h"

#include "surface/Reports.h"
#include "surface/ULVLoader.h"
#include "texture/PVRTC.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/GLTables.h"
#include "video/RenderState.h"

#include <GLES/gl.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// False for a format without pixels (none): nothing is read. rgb555, which
// OpenGL ES cannot take, goes up as rgb565, each green widened to six bits.
bool uploadLevel(int level, uint32_t width, uint32_t height, int pixelFormat, const void *bytes) {
  if (pixelFormat == PixelBuffer::RGB555) {
    const size_t count = size_t(width) * height;
    std::vector<uint16_t> wide(count);
    const unsigned char *in = static_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i < count; ++i) {
      uint16_t p;
      std::memcpy(&p, in + 2 * i, 2);
      const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      wide[i] = uint16_t(r << 11 | ((g << 1) | (g >> 4)) << 5 | b);
    }
    return uploadLevel(level, width, height, PixelBuffer::RGB565, wide.data());
  }
  unsigned int format = 0, type = 0;
  video::glFormatForPixelFormat(pixelFormat, format, type);
  if (!format)
    return false;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, level, GLint(format), GLsizei(width), GLsizei(height), 0,
               GLenum(format), GLenum(type), bytes);
  return true;
}

// The driver's own generation of the smaller levels, on each upload of
// level 0.
void generateMipmaps(bool on) {
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, on ? GL_TRUE : GL_FALSE);
}

// The next smaller level: each side halved, one that is already 1 staying
// 1, each pixel the mean of the two or four it covers. A level of even
// sides in 8-bit channels is averaged by bytes; the thin last levels of a
// non-square chain, few pixels in any format, one pixel at a time.
void halve(const PixelBuffer &from, PixelBuffer &to) {
  const uint32_t w = from.width(), h = from.height();
  to.create(w > 1 ? w / 2 : 1, h > 1 ? h / 2 : 1, from.format());
  if (w > 1 && h > 1 && w % 2 == 0 && h % 2 == 0 &&
      PixelBuffer::bytesPerPixel(from.format()) >= 3) {
    from.downsample(math::Vector2i(0, 0), math::Vector2i(int(w), int(h)), to, math::Vector2i(0, 0));
    return;
  }
  const uint32_t dx = w > 1 ? 2 : 1, dy = h > 1 ? 2 : 1;
  for (uint32_t y = 0; y < to.height(); ++y)
    for (uint32_t x = 0; x < to.width(); ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (uint32_t j = 0; j < dy; ++j)
        for (uint32_t i = 0; i < dx; ++i) {
          uint8_t c[4];
          from.getPixel(x * dx + i, y * dy + j, c[0], c[1], c[2], c[3]);
          for (int k = 0; k < 4; ++k)
            sum[k] += c[k];
        }
      const uint32_t n = dx * dy;
      to.setPixel(x, y, uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
                  uint8_t((sum[2] + n / 2) / n), uint8_t((sum[3] + n / 2) / n));
    }
}

// The levels after the given one down to 1 x 1, each halved from the one
// before, so that the chain is complete without the driver's generation.
bool uploadHalvings(int level, const PixelBuffer &top) {
  PixelBuffer halvings[2];
  const PixelBuffer *from = &top;
  while (from->width() > 1 || from->height() > 1) {
    ++level;
    PixelBuffer &to = halvings[level % 2];
    halve(*from, to);
    if (!uploadLevel(level, to.width(), to.height(), to.format(), to.data()))
      return false;
    from = &to;
  }
  return true;
}

// The image as level 0 and, when mip-mapped, its halvings down to 1 x 1.
// Those of a square power-of-two image of 8-bit channels are averaged
// here: the driver makes them by a blit through a shader that it compiles
// on first use, which a software renderer pays for with a stalled frame.
// Other images are left to the driver.
bool uploadImage(const PixelBuffer &image, bool mipmap) {
  const bool ownLevels = mipmap && image.width() > 1 && image.width() == image.height() &&
                         isPowerOfTwo(image.width()) &&
                         PixelBuffer::bytesPerPixel(image.format()) >= 3;
  if (mipmap)
    generateMipmaps(!ownLevels);
  if (!uploadLevel(0, image.width(), image.height(), image.format(), image.data()))
    return false;
  return !ownLevels || uploadHalvings(0, image);
}

} // namespace

void TextureSimple::load() {
  if (m_glName)
    return;
  m_uploaded = false;
  createOpenGLTexture();
  try {
    uploadOpenGLPixelData();
  } catch (const std::bad_alloc &) {
    // No room for its image: without an object it loads again when next used.
    unload();
    throw;
  }
}

void TextureSimple::unload() {
  if (!m_glName)
    return;
  if (video::Canvas *canvas = video::Canvas::instance()) {
    canvas->flush();
    canvas->renderState().forgetTexture(this);
  }
  GLuint name = m_glName;
  glDeleteTextures(1, &name);
  m_glName = 0;
  if (inMonolith) {
    delete m_pixels;
    m_pixels = nullptr;
  }
  m_uploaded = false;
}

void TextureSimple::reload() {
  if (!m_glName) {
    load();
    return;
  }
  if (video::Canvas *canvas = video::Canvas::instance())
    canvas->flush();
  m_uploaded = false;
  uploadOpenGLPixelData();
}

void TextureSimple::bind() {
  glBindTexture(GL_TEXTURE_2D, m_glName);
  if (video::Canvas *canvas = video::Canvas::instance())
    canvas->renderState().noteTextureBound(this, 0);
}

void TextureSimple::createOpenGLTexture() {
  if (m_glName) {
    GLuint old = m_glName;
    glDeleteTextures(1, &old);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  m_glName = name;
  bind();
  if (!wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (mipmap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}

void TextureSimple::uploadOpenGLPixelData() {
  if (!m_pixels && !inMonolith)
    return;
  bind();
  if (m_pixels) {
    m_uploaded = uploadImage(*m_pixels, mipmap);
    if (inMonolith) {
      delete m_pixels;
      m_pixels = nullptr;
    }
  } else {
    uploadStored();
  }
  if (!m_uploaded)
    RENDER_WARNING(L"uploadOpenGLPixelData",
                   String(L"Failed to create OpenGL texture object: ") + name().toString());
}

void TextureSimple::uploadStored() {
  auto upload = [this] {
    switch (address.format) {
    case TEXTURE_PVR:
      m_uploaded = uploadPVR();
      break;
    case TEXTURE_ULV:
      m_uploaded = uploadULV();
      break;
    case TEXTURE_PNG:
    case TEXTURE_JPEG: {
      TextureManager *owner = manager();
      PixelBuffer scratch;
      PixelBuffer &image = owner ? owner->sharedPixels() : scratch;
      image.clear();
      loadPixelBuffer(image);
      m_uploaded = image.isValid() && uploadImage(image, mipmap);
      break;
    }
    default:
      break;
    }
  };
  if (TextureManager *owner = manager())
    owner->loadingFromMonolith(upload);
  else
    upload();
}

bool TextureSimple::uploadULV() {
  TextureManager *owner = manager();
  if (!owner || !owner->monolith().hasFile())
    return false;
  file::FileWrapper &file = owner->monolith();
  if (address.colorOffset > file.size())
    return false;
  file.seek(address.colorOffset);
  ULVHeader header;
  file::BufferBinary &image = owner->readBuffer();
  if (!ULVLoader::read(file, header, image))
    return false;
  const uint32_t levels = ULVLoader::levelCount(header);
  // Levels the driver made from the first would only be replaced by the
  // stored ones.
  if (mipmap)
    generateMipmaps(levels == 1);
  for (uint32_t level = 0; level < levels; ++level)
    if (!uploadLevel(int(level), header.width >> level, header.height >> level, header.format,
                     ULVLoader::levelData(header, image, level)))
      return false;
  if (!mipmap || levels == 1)
    return true;
  // A non-square image's stored levels stop where its shorter side reaches
  // 1; without the rest down to 1 x 1 the texture is incomplete and draws
  // as if it had none. They are halved here from the last stored one.
  const uint32_t last = levels - 1;
  PixelBuffer smallest;
  smallest.create(header.width >> last, header.height >> last, header.format);
  std::memcpy(smallest.data(), ULVLoader::levelData(header, image, last), smallest.byteSize());
  return uploadHalvings(int(last), smallest);
}

bool TextureSimple::uploadPVR() {
  TextureManager *owner = manager();
  if (!owner || !owner->monolith().hasFile())
    return false;
  file::FileWrapper &file = owner->monolith();
  const uint64_t end = uint64_t(address.colorOffset) + address.colorSize;
  if (end > file.size())
    return false;
  file::BufferBinary &buffer = owner->readBuffer();
  buffer.clear();
  buffer.resize(address.colorSize);
  file.seek(address.colorOffset);
  file.produceBytes(buffer.data(), address.colorSize);
  uint32_t width = 0, height = 0;
  bool alpha = false;
  return uploadPVRTC(buffer, width, height, alpha);
}
