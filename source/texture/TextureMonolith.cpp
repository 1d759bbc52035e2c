// The texture file's directory: simple records, then animated ones; the
// images follow at the offsets the records give.

#include "texture/TextureManager.h"

#include "file/BinaryPrimitives.h"
#include "file/DataFaults.h"
#include "surface/Reports.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureSimple.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The open file read without running past its end: missing bytes read as 0
// and set the overrun flag (the file's own reads would end the program).
class BoundedFile : public file::ByteProducer {
public:
  explicit BoundedFile(file::FileWrapper &file) : m_file(file) {}
  void seek(uint32_t position) override { m_file.seek(position); }
  uint32_t tell() override { return m_file.tell(); }
  uint32_t bytesRemaining() override { return m_file.bytesRemaining(); }
  void produceBytes(void *destination, uint32_t count) override {
    uint32_t available = count;
    if (count > m_file.bytesRemaining()) {
      available = m_file.bytesRemaining();
      m_overrun = true;
      memset(static_cast<char *>(destination) + available, 0, count - available);
    }
    m_file.produceBytes(destination, available);
  }
  bool overrun() const override { return m_overrun; }
  void markDamaged() override { m_overrun = true; }

private:
  file::FileWrapper &m_file;
  bool m_overrun = false;
};

// What the program shows without the file's pictures.
const wchar_t *const WithoutTextures = L"every picture shows as a placeholder";

void damaged(const String &path, const String &what) {
  renderError(String(L"Texture file ") + path + L" is damaged: " + what +
              L"; every texture draws its placeholder.");
  file::noteDamagedDataFile(path, what, WithoutTextures);
}

// The fewest bytes a record can take: a simple one its empty name, two
// bytes of size, five flag and format bytes and four u32s; an animated one
// its empty name, a u32 and two empty strings.
const uint32_t kSmallestSimpleRecord = 1 + 2 + 5 + 16 + 1;
const uint32_t kSmallestAnimatedRecord = 1 + 4 + 1 + 1;

// An image the file holds starts in the bytes after the directory.
bool startsInImages(uint32_t offset, uint32_t directoryEnd, uint32_t fileSize) {
  return offset >= directoryEnd && offset <= fileSize;
}

bool imagesInFile(const TextureSimple &texture, uint32_t directoryEnd, uint32_t fileSize) {
  if (!texture.inMonolith)
    return true;
  const TextureSimple::MonolithAddress &a = texture.address;
  return startsInImages(a.colorOffset, directoryEnd, fileSize) &&
         (a.alphaSize == 0 || startsInImages(a.alphaOffset, directoryEnd, fileSize));
}

// An image that starts in the file and runs past its end: the file was cut
// short. Its texture draws its placeholder when first drawn, as any image
// that does not decode; the file is said damaged at its load.
bool cutShort(const TextureSimple &texture, uint32_t fileSize) {
  if (!texture.inMonolith)
    return false;
  const TextureSimple::MonolithAddress &a = texture.address;
  return a.colorSize > fileSize - a.colorOffset ||
         (a.alphaSize != 0 && a.alphaSize > fileSize - a.alphaOffset);
}

// The frame reports of one file's animated textures: the first of each kind
// is said at once, the others counted and said in one line at the end.
class GatheredReports : public TextureAnimated::FrameReports {
public:
  explicit GatheredReports(const String &path) : m_path(path) {}
  ~GatheredReports() {
    for (const Kind &kind : m_kinds)
      if (kind.repeats)
        renderError(String(L"Texture file ") + m_path + L": " + String::toString(kind.repeats) +
                    (kind.repeats == 1 ? L" more report like \"" : L" more reports like \"") +
                    kind.first + L"\"");
  }
  void say(TextureAnimated::FrameReport kind, const String &text) override {
    Kind &k = m_kinds[kind];
    if (k.first.isEmpty()) {
      k.first = text;
      renderError(text);
    } else {
      ++k.repeats;
    }
  }

private:
  struct Kind {
    String first;
    uint32_t repeats = 0;
  };
  String m_path;
  Kind m_kinds[TextureAnimated::FRAME_REPORT_KINDS];
};

} // namespace

bool TextureManager::loadMonolith(const String &path) {
  m_monolithPath = String();
  if (!m_monolith.open(path, String(L"rb"))) {
    RENDER_WARNING(L"loadMonolith", String(L"Texture file cannot be opened: '") + path +
                                        L"'; every texture draws its placeholder.");
    file::noteUnopenedDataFile(path, WithoutTextures);
    return false;
  }
  m_monolithPath = path;
  // The whole directory is read and its bounds checked before any record
  // is added or resolved: a damaged one is refused whole, having said so
  // once.
  BoundedFile in(m_monolith);
  const uint32_t fileSize = in.bytesRemaining();
  if (fileSize == 0) {
    renderError(String(L"Texture file ") + path +
                L" is empty; every texture draws its placeholder.");
    file::noteEmptyDataFile(path, WithoutTextures);
    return false;
  }
  std::vector<std::unique_ptr<TextureSimple>> simple;
  std::vector<std::unique_ptr<TextureAnimated>> animated;
  uint32_t simpleCount = 0;
  file::read(simpleCount, in);
  if (simpleCount > in.bytesRemaining() / kSmallestSimpleRecord) {
    damaged(path, L"its count of simple records is more than the file can hold");
    return false;
  }
  for (uint32_t i = 0; i < simpleCount && !in.overrun(); ++i) {
    simple.push_back(std::make_unique<TextureSimple>(m_database));
    simple.back()->read(in);
  }
  uint32_t animatedCount = 0;
  file::read(animatedCount, in);
  if (!in.overrun() && animatedCount > in.bytesRemaining() / kSmallestAnimatedRecord) {
    damaged(path, L"its count of animated records is more than the file can hold");
    return false;
  }
  for (uint32_t i = 0; i < animatedCount && !in.overrun(); ++i) {
    animated.push_back(std::make_unique<TextureAnimated>(m_database));
    animated.back()->readRecord(in);
  }
  if (in.overrun()) {
    damaged(path, L"its directory runs past the end of the file");
    return false;
  }
  if (simple.empty() && animated.empty())
    file::noteDataFileHoldingNothing(path, L"lists no pictures", WithoutTextures);
  const uint32_t directoryEnd = in.tell();
  uint32_t cut = 0;
  for (const auto &texture : simple) {
    if (!imagesInFile(*texture, directoryEnd, fileSize)) {
      damaged(path, String(L"the image of ") + texture->name().toString() +
                        L" starts outside the file's images");
      return false;
    }
    cut += cutShort(*texture, fileSize);
  }
  if (cut) {
    const String what = String::format(L"it is cut short: %u of its %u images run past its end",
                                       cut, uint32_t(simple.size()));
    renderError(String(L"Texture file ") + path + L" is damaged: " + what +
                L"; their textures draw their placeholders.");
    file::noteDamagedDataFile(path, what, L"their pictures show as placeholders");
  }
  for (auto &texture : simple)
    addTexture(texture.release());
  GatheredReports reports(path);
  for (auto &texture : animated) {
    texture->setManager(this);
    texture->resolveFrames(&reports);
    addTexture(texture.release());
  }
  return true;
}

void TextureManager::writeDirectory(const container::Vector<Texture *> &textures,
                                    file::ByteReceiver &out) {
  uint32_t simple = 0;
  for (Texture *texture : textures)
    simple += texture->kind() == Texture::SIMPLE;
  file::write(simple, out);
  for (Texture *texture : textures)
    if (texture->kind() == Texture::SIMPLE)
      texture->write(out);
  file::write(uint32_t(textures.size() - simple), out);
  for (Texture *texture : textures)
    if (texture->kind() != Texture::SIMPLE)
      texture->write(out);
}
