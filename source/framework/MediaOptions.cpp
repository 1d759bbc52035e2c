/*
 * Conversion options for sounds and textures, read from and written to quip dictionaries. The
 * writers leave out every value that equals its default. The format key is written only when the
 * format is not WAV or JPEG, and each format's settings go into a sub-dictionary under the
 * format's name, which is left out when empty. The readers settle the format first and then read
 * only that format's sub-dictionary, so settings kept for other formats are ignored. Per-target
 * defaults and the pixel format for a texture's options complete the set.
 */
#include "framework/MediaOptions.h"

#include "audio/MediaFormats.h"
#include "framework/MediaTargets.h"
#include "math/KeyRead.h"
#include "quip/Token.h"
#include "surface/PixelBuffer.h"

#include <algorithm>

namespace media {

namespace {

struct Keys {
  Symbol format = Symbol::intern(L"format");
  Symbol sampleRate = Symbol::intern(L"sampleRate");
  Symbol quality = Symbol::intern(L"quality");
  Symbol bitsPerPixel = Symbol::intern(L"bitsPerPixel");
  Symbol perceptual = Symbol::intern(L"perceptual");
  Symbol colorQuality = Symbol::intern(L"colorQuality");
  Symbol alphaQuality = Symbol::intern(L"alphaQuality");
};

const Keys &keys() {
  // The symbols are interned once, on the first call.
  static const Keys k;
  return k;
}

void setNumber(quip::Dictionary &d, Symbol key, uint32_t value) {
  // Numbers are stored as float tokens.
  d.set(key, quip::Token(float(value)));
}

void readNumber(const quip::Dictionary &d, Symbol key, uint32_t &out) {
  math::readCount(d, key, out, UINT32_MAX);
}

void readBool(const quip::Dictionary &d, Symbol key, bool &out) { math::readKey(d, key, out); }

// The sub-dictionary under a format's name, when there is one.
const quip::Dictionary *section(const quip::Dictionary &d, Symbol name) {
  return math::dictionaryKey(d, name);
}

void putSection(quip::Dictionary &d, Symbol name, const quip::Dictionary &section) {
  // An empty section is left out, so options at their defaults write no empty dictionary.
  if (!section.isEmpty())
    d.set(name, quip::Token(section));
}

// A name of no format keeps the format, and is said.
uint32_t formatIn(const quip::Dictionary &d, uint32_t (*fromName)(Symbol), uint32_t count,
                  uint32_t current) {
  Symbol name;
  // Without a format key the current format stays.
  if (!math::readKey(d, keys().format, name))
    return current;
  uint32_t format = fromName(name);
  // Any result at or past count means the name is not a format: it is warned about and the current
  // format is kept.
  if (format < count)
    return format;
  math::warnName(keys().format, name, L"is not a format");
  return current;
}

} // namespace

// OGG with quality 50 and rate 8000 writes the format name plus a section under it holding only
// quality 50; WAV writes nothing at all.
void SoundOptions::write(quip::Dictionary &d) const {
  if (format != SOUND_WAV)
    d.set(keys().format, quip::Token(soundFormatName(format), false));
  quip::Dictionary options;
  if (format == SOUND_CAFF && caffSampleRate != 8000)
    setNumber(options, keys().sampleRate, caffSampleRate);
  if (format == SOUND_OGG) {
    if (oggQuality != 30)
      setNumber(options, keys().quality, oggQuality);
    if (oggSampleRate != 8000)
      setNumber(options, keys().sampleRate, oggSampleRate);
  }
  if (format == SOUND_CAFF || format == SOUND_OGG)
    putSection(d, soundFormatName(format), options);
}

void SoundOptions::read(const quip::Dictionary &d) {
  format = formatIn(d, soundFormatFromName, SOUND_FORMAT_COUNT, format);
  // The section is looked up under the format just settled, which is the old format when the key
  // was absent or unknown.
  const quip::Dictionary *options = section(d, soundFormatName(format));
  if (!options)
    return;
  if (format == SOUND_CAFF) {
    readNumber(*options, keys().sampleRate, caffSampleRate);
  } else if (format == SOUND_OGG) {
    readNumber(*options, keys().quality, oggQuality);
    // Quality is held to at most 100; the sample rates have no cap here.
    oggQuality = std::min(oggQuality, 100u);
    readNumber(*options, keys().sampleRate, oggSampleRate);
  }
}

void TextureOptions::write(quip::Dictionary &d) const {
  if (format != TEXTURE_JPEG)
    d.set(keys().format, quip::Token(textureFormatName(format), false));
  quip::Dictionary options;
  if (format == TEXTURE_PVR || format == TEXTURE_PNG) {
    // PVR and PNG use the same keys but keep separate fields, chosen by the format.
    const uint32_t bits = format == TEXTURE_PVR ? pvrBitsPerPixel : pngBitsPerPixel;
    const bool perceptual = format == TEXTURE_PVR ? pvrPerceptual : pngPerceptual;
    if (bits != 4)
      setNumber(options, keys().bitsPerPixel, bits);
    // Perceptual is written only when false, so an absent key stands for true.
    if (!perceptual)
      options.set(keys().perceptual, quip::toToken(false));
  } else if (format == TEXTURE_JPEG) {
    if (jpegColorQuality != 90)
      setNumber(options, keys().colorQuality, jpegColorQuality);
    if (jpegAlphaQuality != 60)
      setNumber(options, keys().alphaQuality, jpegAlphaQuality);
  }
  // ULV gets no section, and neither does a format at or past the count.
  if (format != TEXTURE_ULV && format < TEXTURE_FORMAT_COUNT)
    putSection(d, textureFormatName(format), options);
}

void TextureOptions::read(const quip::Dictionary &d) {
  format = formatIn(d, textureFormatFromName, TEXTURE_FORMAT_COUNT, format);
  const quip::Dictionary *options = section(d, textureFormatName(format));
  if (!options)
    return;
  // Only the settings of the settled format are read; a PNG section is ignored while the format is
  // PVR.
  if (format == TEXTURE_PVR) {
    readNumber(*options, keys().bitsPerPixel, pvrBitsPerPixel);
    readBool(*options, keys().perceptual, pvrPerceptual);
  } else if (format == TEXTURE_PNG) {
    readNumber(*options, keys().bitsPerPixel, pngBitsPerPixel);
    readBool(*options, keys().perceptual, pngPerceptual);
  } else if (format == TEXTURE_JPEG) {
    readNumber(*options, keys().colorQuality, jpegColorQuality);
    readNumber(*options, keys().alphaQuality, jpegAlphaQuality);
    jpegColorQuality = std::min(jpegColorQuality, 100u);
    jpegAlphaQuality = std::min(jpegAlphaQuality, 100u);
  }
}

SoundOptions defaultSoundOptions(uint32_t target) {
  SoundOptions options;
  // The small and medium iOS targets take CAFF; every other target keeps the struct's default
  // format.
  if (target == TARGET_IOS_SMALL || target == TARGET_IOS_MEDIUM)
    options.format = SOUND_CAFF;
  return options;
}

TextureOptions defaultTextureOptions(uint32_t target) {
  TextureOptions options;
  // Only the small iOS target changes the texture format, to ULV.
  if (target == TARGET_IOS_SMALL)
    options.format = TEXTURE_ULV;
  return options;
}

// PNG always gets RGBA8888, while JPEG and ULV depend on opacity: an opaque ULV texture gets
// RGB565 and a translucent one RGBA4444. PVR and any other format get NONE.
int pixelFormatFor(const TextureOptions &options, bool opaque) {
  switch (options.format) {
  case TEXTURE_PNG:
    return PixelBuffer::RGBA8888;
  case TEXTURE_JPEG:
    return opaque ? PixelBuffer::RGB888 : PixelBuffer::RGBA8888;
  case TEXTURE_ULV:
    return opaque ? PixelBuffer::RGB565 : PixelBuffer::RGBA4444;
  default:
    return PixelBuffer::NONE;
  }
}

} // namespace media
