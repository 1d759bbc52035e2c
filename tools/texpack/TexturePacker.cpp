/*
 * Reads a quip script's list of texture entries, makes each image from its recipe, and encodes it
 * as PNG, as JPEG with a separate grey JPEG for alpha, or as ULV. packTextures evaluates the
 * script; packEntries turns each entry into one simple texture, or into numbered frame textures
 * plus an animated record; packMade appends images made by other tools. writeTextureFile then
 * writes one file: a directory of every record, followed by the simple textures' image bytes at
 * offsets it fills in. addToTextureFile loads an existing file, keeps its records and copies the
 * kept images' bytes out of it, drops simple textures that made images replace, and rewrites the
 * file.
 */
#include "TexturePacker.h"

#include "ImageMaker.h"
#include "ListedImages.h"

#include "file/BufferBinary.h"
#include "file/FileStatus.h"
#include "framework/MediaOptions.h"
#include "framework/MediaTargets.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "quip/Token.h"
#include "surface/STBLoader.h"
#include "surface/SaveWhole.h"
#include "surface/ULVLoader.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "xstring/Print.h"

#include <cmath>
#include <memory>
#include <vector>

namespace texpack {

namespace {

// The dictionary keys every reader here looks up, interned once and shared through keys().
struct Keys {
  Symbol name = Symbol::intern(L"name"), image = Symbol::intern(L"image"),
         size = Symbol::intern(L"size"), mipmap = Symbol::intern(L"mipmap"),
         wrap = Symbol::intern(L"wrap"), options = Symbol::intern(L"options"),
         color = Symbol::intern(L"color"), color2 = Symbol::intern(L"color2"),
         cell = Symbol::intern(L"cell"), base = Symbol::intern(L"base"),
         frames = Symbol::intern(L"frames"), body = Symbol::intern(L"body");
};

const Keys &keys() {
  // A function-local static, so the symbols are interned on the first call and reused afterwards.
  static const Keys k;
  return k;
}

// Returns false so a caller can report and fail in one statement, as in `return fail(...)`.
bool fail(const String &text) {
  xstring::write(stderr, String(L"texpack: ") + text + L"\n");
  return false;
}

// A null token or any other kind of token gives an empty string, which callers treat as no name.
String textOf(const quip::Token *t) {
  if (!t)
    return String();
  if (t->isString())
    return t->string();
  if (t->isSymbol())
    return t->symbol().toString();
  return String();
}

// A side, a cell or a frame count is at most this: a larger one would make
// an image no device draws, after an allocation the size of the number.
const uint32_t kMaxSide = 4096;
const uint32_t kMaxFrames = 256;

// "\"<key>\" <what>: <value>", the reason an entry's key is refused.
bool refuse(Symbol key, const wchar_t *what, const quip::Token &value, String &reason) {
  reason =
      String(L"\"") + quip::shownName(key.text()) + L"\" " + what + L": " + value.toReportString();
  return false;
}

// A whole number from low to high under the key; absent leaves out alone.
bool readWhole(const quip::Dictionary &entry, Symbol key, uint32_t low, uint32_t high,
               uint32_t &out, String &reason) {
  // When the key is absent, out keeps the caller's default and the call succeeds.
  const quip::Token *t = entry.lookup(key);
  if (!t)
    return true;
  // number() is only read from a number token; -1 is a placeholder that the test below refuses
  // anyway.
  const float n = t->isNumber() ? t->number() : -1.0f;
  // For size (1 to 4096): 2.5 fails the floor test, 4097 fails the range, and NaN fails because
  // both comparisons are false.
  if (!t->isNumber() || !(n >= float(low) && n <= float(high)) || n != std::floor(n)) {
    const String what = String(L"is not a whole number from ") + String::toString(low) + L" to " +
                        String::toString(high);
    return refuse(key, what.c_str(), *t, reason);
  }
  // The checks above make n whole and within low to high, so the cast keeps its value exactly.
  out = uint32_t(n);
  return true;
}

// Three or four numbers from 0 to 255 (red, green, blue and alpha, opaque
// when left out).
bool readColor(const quip::Dictionary &entry, Symbol key, math::PackedColor &out, String &reason) {
  const quip::Token *t = entry.lookup(key);
  if (!t)
    return true;
  const wchar_t *what = L"is not three or four numbers from 0 to 255";
  if (!t->isArray() || t->array().count() < 3 || t->array().count() > 4)
    return refuse(key, what, *t, reason);
  const quip::Array &a = t->array();
  // Alpha starts at 255, so a three-number colour comes out opaque.
  uint8_t c[4] = {0, 0, 0, 255};
  for (uint32_t i = 0; i < a.count(); ++i) {
    if (!a[i].isNumber() || !(a[i].number() >= 0.0f && a[i].number() <= 255.0f))
      return refuse(key, what, *t, reason);
    // The cast truncates a fractional value, so 127.9 stores 127.
    c[i] = uint8_t(a[i].number());
  }
  out = math::PackedColor(c[0], c[1], c[2], c[3]);
  return true;
}

// The symbol true or false.
bool readTruth(const quip::Dictionary &entry, Symbol key, bool &out, String &reason) {
  const quip::Token *t = entry.lookup(key);
  if (!t)
    return true;
  // Only the symbols true and false are accepted; a string such as "true" is refused.
  if (!t->isSymbol() || (t->symbol() != quip::trueSymbol() && t->symbol() != quip::falseSymbol()))
    return refuse(key, L"is neither true nor false", *t, reason);
  out = t->symbol() == quip::trueSymbol();
  return true;
}

// A name written as a string or a symbol.
bool readText(const quip::Dictionary &entry, Symbol key, String &out, String &reason) {
  const quip::Token *t = entry.lookup(key);
  if (!t)
    return true;
  if (!t->isString() && !t->isSymbol())
    return refuse(key, L"is not a name", *t, reason);
  out = textOf(t);
  return true;
}

// One simple texture and the image bytes it points at.
struct Packed {
  std::unique_ptr<Texture> texture;
  container::Vector<unsigned char> color, alpha;
};

bool encode(const PixelBuffer &image, const media::TextureOptions &options, bool mipmap,
            TextureSimple &texture, Packed &out) {
  // The stored pixel format comes from the options and from whether the image is opaque.
  // texture.opaque follows that format's alpha, not the image itself.
  const bool opaque = image.isOpaque();
  const int pixelFormat = media::pixelFormatFor(options, opaque);
  texture.opaque = !PixelBuffer::hasAlpha(pixelFormat);
  texture.pixelFormat = uint32_t(pixelFormat);
  texture.address.format = options.format;
  switch (options.format) {
  // The image is converted to the chosen format before PNG encoding, so the file holds that
  // format.
  case TEXTURE_PNG: {
    PixelBuffer stored;
    stored.convert(image, pixelFormat, false);
    return STBLoader::encodePNG(stored, out.color);
  }
  // The colour JPEG is always RGB888. When the image is opaque, out.alpha stays empty, and the
  // record later gets alpha offset 0 and size 0.
  case TEXTURE_JPEG: {
    PixelBuffer colour;
    colour.convert(image, PixelBuffer::RGB888, false);
    if (!STBLoader::encodeJPEG(colour, int(options.jpegColorQuality), out.color))
      return false;
    if (opaque)
      return true;
    // The alpha channel as a grey picture of its own.
    PixelBuffer grey;
    // Each pixel's alpha is copied into red, green and blue, giving a grey picture that JPEG can
    // store.
    grey.create(image.width(), image.height(), PixelBuffer::RGB888);
    for (uint32_t y = 0; y < image.height(); ++y)
      for (uint32_t x = 0; x < image.width(); ++x) {
        uint8_t r, g, b, a;
        image.getPixel(x, y, r, g, b, a);
        grey.setPixel(x, y, a, a, a, 255);
      }
    return STBLoader::encodeJPEG(grey, int(options.jpegAlphaQuality), out.alpha);
  }
  // The ULV writer gets the pixel format and the mipmap flag; its bytes go into color, and no
  // alpha image is made.
  case TEXTURE_ULV: {
    file::BufferBinary bytes;
    ULVLoader::write(bytes, image, pixelFormat, mipmap);
    out.color.clear();
    for (uint32_t i = 0; i < bytes.size(); ++i)
      out.color.push(bytes.data()[i]);
    return true;
  }
  // Any other format yields false, and packPixels reports the texture by name.
  default:
    return false;
  }
}

// The image as one simple texture of the file.
bool packPixels(const PixelBuffer &pixels, const String &name, uint32_t listedSize, bool mipmap,
                bool wrap, const media::TextureOptions &options, std::vector<Packed> &out) {
  auto texture = std::make_unique<TextureSimple>(nullptr);
  texture->setName(Symbol::intern(name));
  texture->listedSize = listedSize;
  texture->mipmap = mipmap;
  texture->wrap = wrap;
  Packed packed;
  if (!encode(pixels, options, texture->mipmap, *texture, packed))
    return fail(String(L"texture ") + name + L" cannot be stored in its format");
  // The texture is moved into packed only after encoding succeeds, so on failure out gets nothing.
  packed.texture = std::move(texture);
  out.push_back(std::move(packed));
  return true;
}

// Unless the entry says otherwise, a texture has no mipmaps and wraps. frame goes into the recipe
// so that animation frames can differ.
bool packSimple(const String &path, const quip::Dictionary &entry, const String &name,
                uint32_t frame, std::vector<Packed> &out) {
  const Keys &k = keys();
  const String texture = path + L": texture " + quip::shownName(name);
  ImageRecipe recipe;
  String reason;
  bool mipmap = false, wrap = true;
  if (!recipeOf(entry, recipe, reason, frame) || !readTruth(entry, k.mipmap, mipmap, reason) ||
      !readTruth(entry, k.wrap, wrap, reason))
    return fail(texture + L": " + reason);
  // Options start from the current target's defaults; an options dictionary overrides only what it
  // contains.
  media::TextureOptions options = media::defaultTextureOptions(media::currentTarget());
  if (const quip::Token *t = entry.lookup(k.options)) {
    if (!t->isDictionary()) {
      refuse(k.options, L"is not a dictionary", *t, reason);
      return fail(texture + L": " + reason);
    }
    // Lives, labelled with the texture, for as long as options.read runs.
    quip::ReadContext reading(texture);
    options.read(t->dictionary());
  }
  PixelBuffer pixels;
  // makeImage fails when the recipe names a kind of image it cannot make.
  if (!makeImage(recipe, pixels))
    return fail(texture + L" has no image this packer can make");
  // The recipe's size becomes the texture's listed size.
  return packPixels(pixels, name, recipe.size, mipmap, wrap, options, out);
}

// Example: a 512-pixel atlas with no listed size is stored as PNG, while one listed at 256 is
// stored as ULV.
bool packMade(const container::Vector<const MadeTexture *> &made, std::vector<Packed> &out) {
  for (const MadeTexture *image : made) {
    const PixelBuffer &pixels = image->pixels;
    if (!pixels.isValid() || pixels.width() != pixels.height() || !isPowerOfTwo(pixels.width()))
      return fail(String(L"texture ") + image->name + L" is not a square power of two");
    media::TextureOptions options = media::defaultTextureOptions(media::currentTarget());
    const uint32_t listed = image->listedSize ? image->listedSize : pixels.width();
    options.format = listed == pixels.width() ? TEXTURE_PNG : TEXTURE_ULV;
    // Stops at the first failure; images packed before it stay in out.
    if (!packPixels(pixels, image->name, listed, image->mipmap, image->wrap, options, out))
      return false;
  }
  return true;
}

// Entries are handled in order, and the first bad entry stops the whole pack.
bool packEntries(const String &path, const quip::Array &list, std::vector<Packed> &simple,
                 std::vector<std::unique_ptr<TextureAnimated>> &animated) {
  const Keys &k = keys();
  for (uint32_t i = 0; i < list.count(); ++i) {
    const String where = path + L": entry " + String::toString(i);
    if (!list[i].isDictionary())
      return fail(where + L" is not a dictionary");
    const quip::Dictionary &entry = list[i].dictionary();
    String name, reason;
    if (!readText(entry, k.name, name, reason))
      return fail(where + L": " + reason);
    if (name.isEmpty())
      return fail(where + L" has no name");
    // An entry without frames becomes one simple texture, packed as frame 1.
    if (!entry.lookup(k.frames)) {
      if (!packSimple(path, entry, name, 1, simple))
        return false;
      continue;
    }
    // Frames base1..baseN as simple textures, then the animation over them.
    auto texture = std::make_unique<TextureAnimated>(nullptr);
    texture->setName(Symbol::intern(name));
    uint32_t frames = 0;
    // frames must be 1 to 256; base defaults to the entry's name when absent or empty.
    if (!readText(entry, k.base, texture->base, reason) ||
        !readWhole(entry, k.frames, 1, kMaxFrames, frames, reason))
      return fail(path + L": texture " + quip::shownName(name) + L": " + reason);
    if (texture->base.isEmpty())
      texture->base = name;
    texture->numFrames = frames;
    // Example: name fire with frames 3 packs fire1, fire2 and fire3 from the same entry (frames 1
    // to 3), then the animated record fire.
    for (uint32_t f = 1; f <= texture->numFrames; ++f)
      if (!packSimple(path, entry, texture->base + String::toString(f), f, simple))
        return false;
    animated.push_back(std::move(texture));
  }
  return true;
}

// Makes the folder at each '/' from index 1 on, so the last component, the file name, is never
// made. It always returns true.
bool makeFolders(const String &path) {
  for (int at = 1; at < int(path.length()); ++at)
    if (path[uint32_t(at)] == L'/')
      file::makeDirectory(path.substring(0, uint32_t(at)));
  return true;
}

// A simple texture and its image bytes, owned elsewhere.
struct Stored {
  // Non-owning pointers; the textures and bytes belong to the caller's vectors, which must outlive
  // the write.
  TextureSimple *texture;
  const container::Vector<unsigned char> *color, *alpha;
};

// The directory of the simple textures, then of the others, then the
// images at the offsets the simple records give.
bool writeTextureFile(const String &outputPath, const std::vector<Stored> &stored,
                      const container::Vector<Texture *> &others) {
  // The directory's size is fixed by its records, so the images' offsets
  // can be known before they are written.
  container::Vector<Texture *> records;
  for (const Stored &s : stored)
    records.push(s.texture);
  for (Texture *t : others)
    records.push(t);
  file::BufferBinary head;
  // This first write only measures the directory; its offsets are not yet filled in.
  TextureManager::writeDirectory(records, head);
  // Images start right after the directory.
  uint32_t offset = head.size();
  for (const Stored &s : stored) {
    TextureSimple::MonolithAddress &a = s.texture->address;
    a.colorOffset = offset;
    a.colorSize = s.color->size();
    offset += s.color->size();
    // Example: with a 200-byte directory, a 1000-byte colour image and no alpha give colorOffset
    // 200 and alphaOffset 0, and the next image starts at 1200.
    a.alphaOffset = s.alpha->isEmpty() ? 0 : offset;
    a.alphaSize = s.alpha->size();
    offset += s.alpha->size();
  }
  file::BufferBinary out;
  // Written again, now with the offsets filled in.
  TextureManager::writeDirectory(records, out);
  // Bytes are appended in the same order the offsets were given out.
  for (const Stored &s : stored) {
    out.receiveBytes(s.color->data(), s.color->size());
    out.receiveBytes(s.alpha->data(), s.alpha->size());
  }
  makeFolders(outputPath);
  if (!saveWhole(outputPath, out.data(), out.size()))
    return fail(String(L"cannot write ") + outputPath);
  return true;
}

} // namespace

// The recipe is reset first, so keys that are absent keep ImageRecipe's defaults.
bool recipeOf(const quip::Dictionary &entry, ImageRecipe &recipe, String &reason, uint32_t frame) {
  const Keys &k = keys();
  recipe = ImageRecipe();
  recipe.frame = frame;
  if (const quip::Token *image = entry.lookup(k.image)) {
    if (!image->isSymbol())
      return refuse(k.image, L"is not the name of a kind of image", *image, reason);
    recipe.kind = image->symbol();
  }
  // size must be at least 1, while cell may be 0.
  if (!readWhole(entry, k.size, 1, kMaxSide, recipe.size, reason) ||
      !readColor(entry, k.color, recipe.color, reason) ||
      !readColor(entry, k.color2, recipe.color2, reason) ||
      !readWhole(entry, k.cell, 0, kMaxSide, recipe.cell, reason))
    return false;
  if (const quip::Token *t = entry.lookup(k.body)) {
    // body is checked against the size read just above, or against the default size when size is
    // absent.
    if (!t->isNumber() || !(t->number() >= 0.0f && t->number() <= float(recipe.size)))
      return refuse(k.body, L"is not a number of pixels from 0 to the size", *t, reason);
    recipe.body = t->number();
  }
  return true;
}

String textureFileUnder(const String &dataRoot) {
  return dataRoot + L"/" + media::textureFilePath(media::currentTarget());
}

bool packTextures(const String &scriptPath, const String &outputPath,
                  const container::Vector<const MadeTexture *> &made) {
  // The script's existence is checked before it is evaluated.
  if (!file::exists(scriptPath))
    return fail(String(L"cannot read ") + scriptPath);
  quip::Token script;
  {
    // The reader is scoped to this block; only the resulting token is kept.
    quip::ScriptManager reader(Symbol::intern(L"texpack"));
    script = reader.evaluateFile(scriptPath);
  }
  // The script must evaluate to an array of entries.
  if (!script.isArray())
    return fail(scriptPath + L" does not give a list of textures");

  std::vector<Packed> simple;
  std::vector<std::unique_ptr<TextureAnimated>> animated;
  // Made images are appended after the script's textures.
  if (!packEntries(scriptPath, script.array(), simple, animated) || !packMade(made, simple))
    return false;

  std::vector<Stored> stored;
  for (Packed &p : simple)
    stored.push_back(Stored{static_cast<TextureSimple *>(p.texture.get()), &p.color, &p.alpha});
  container::Vector<Texture *> others;
  for (auto &a : animated)
    others.push(a.get());
  // simple and animated still own everything the Stored records and others point at.
  return writeTextureFile(outputPath, stored, others);
}

bool addToTextureFile(const String &path, const container::Vector<const MadeTexture *> &made) {
  file::BufferBinary old;
  // The old file's bytes are read so that kept images can be copied out of them.
  if (!file::exists(path) || !old.open(path))
    return fail(String(L"cannot read ") + path);
  TextureManager held(nullptr);
  held.warnMissing = false;
  // Only the directory's records are used; image bytes come from old.
  if (!held.loadMonolith(path))
    return fail(path + L" is not a texture file this packer can read");
  std::vector<Packed> added;
  if (!packMade(made, added))
    return false;
  // Matched by interned name, so a made image replaces the simple texture of the same name.
  auto replaced = [&made](Symbol name) {
    for (const MadeTexture *image : made)
      if (Symbol::intern(image->name) == name)
        return true;
    return false;
  };
  // The kept images' bytes, copied out of the old file.
  std::vector<std::unique_ptr<container::Vector<unsigned char>>> bytes;
  // Copying stops at the end of the old data, so a record reaching past it gets fewer bytes.
  auto copied = [&](uint32_t offset, uint32_t size) {
    auto out = std::make_unique<container::Vector<unsigned char>>();
    for (uint32_t i = 0; i < size && offset + i < old.size(); ++i)
      out->push(static_cast<unsigned char>(old.data()[offset + i]));
    bytes.push_back(std::move(out));
    return bytes.back().get();
  };
  std::vector<Stored> stored;
  container::Vector<Texture *> others;
  for (uint32_t i = 0; i < held.count(); ++i) {
    Texture *texture = held.at(i);
    // Non-simple records hold no image bytes of their own and are kept as they are.
    if (texture->kind() != Texture::SIMPLE) {
      others.push(texture);
      continue;
    }
    if (replaced(texture->name()))
      continue;
    auto *simple = static_cast<TextureSimple *>(texture);
    const TextureSimple::MonolithAddress &a = simple->address;
    auto *color = copied(a.colorOffset, a.colorSize);
    // A zero alpha size gives an empty vector, whatever the offset.
    auto *alpha = copied(a.alphaOffset, a.alphaSize);
    stored.push_back(Stored{simple, color, alpha});
  }
  for (Packed &p : added)
    stored.push_back(Stored{static_cast<TextureSimple *>(p.texture.get()), &p.color, &p.alpha});
  // Every byte is in memory before the save, so earlier failures never touch the file at path.
  return writeTextureFile(path, stored, others);
}

} // namespace texpack
