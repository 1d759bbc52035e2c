/*
 * Exercises how TextureManager loads texture files built in memory with TextureFileBuilder. It
 * covers the format and kind name tables, placeholders for missing names, lazy decoding with size
 * checks, animated textures resolved from numbered frame names, and damaged, truncated or
 * unopenable files. The fixture's load writes the bytes to textures.dat in a temporary folder and
 * loads them while capturing standard error. The tests then match the report text, using count
 * where repeats matter. Reports repeated within one file are expected once, plus a summary line
 * counting the rest, and a damaged directory is expected to be refused whole with a single report.
 */
#include "support/TextureFileBuilder.h"

#include "file/Database.h"
#include "quip/Dictionary.h"
#include "support/FrameworkTestSupport.h"
#include "texture/TextureFormats.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace texturetest;

namespace {

struct Textures : testing::Test {
  testing_support::TempFolder folder;
  Database database{Symbol::intern(L"textureTest"), L"."};
  TextureManager manager{&database};

  // Loads the file and returns what went to standard error meanwhile.
  std::string load(const std::string &bytes, bool *ok = nullptr) {
    folder.write("textures.dat", bytes);
    testing::internal::CaptureStderr();
    bool loaded = manager.loadMonolith(String::fromUtf8(folder.path("textures.dat").c_str()));
    if (ok)
      *ok = loaded;
    return testing::internal::GetCapturedStderr();
  }
  // Casts to TextureSimple without checking the kind, so it is used only for names loaded as
  // simple records.
  TextureSimple &simple(const wchar_t *name) {
    Texture *t = manager.find(Symbol::intern(name));
    EXPECT_NE(t, nullptr) << "no texture";
    return *static_cast<TextureSimple *>(t);
  }
  static size_t count(const std::string &text, const std::string &part) {
    size_t n = 0;
    // The search resumes one byte past each match, so overlapping matches count: count("aaa",
    // "aa") is 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }
};

// Recognises the placeholder image: the buffer must be side by side pixels and its bottom-right
// pixel pure magenta, alpha ignored; a decoded image of that size and colour would pass too.
bool magenta(const PixelBuffer &p, uint32_t side) {
  uint8_t r, g, b, a;
  p.getPixel(side - 1, side - 1, r, g, b, a);
  return p.width() == side && p.height() == side && r == 255 && g == 0 && b == 255;
}

} // namespace

// Format names and suffixes map to one enum, with TEXTURE_FORMAT_COUNT meaning no match; jpg is
// accepted only as a suffix, not as a name, and suffixes match regardless of case, as JPG and Ulv
// show.
TEST(TextureNames, FormatAndKindTables) {
  EXPECT_EQ(textureFormatFromName(Symbol::intern(L"jpeg")), TEXTURE_JPEG);
  EXPECT_EQ(textureFormatFromName(Symbol::intern(L"jpg")), TEXTURE_FORMAT_COUNT);
  EXPECT_EQ(textureFormatFromSuffix(L"JPG"), TEXTURE_JPEG);
  EXPECT_EQ(textureFormatFromSuffix(L"Ulv"), TEXTURE_ULV);
  EXPECT_EQ(textureFormatFromSuffix(L"gif"), TEXTURE_FORMAT_COUNT);
  EXPECT_STREQ(textureFormatSuffix(TEXTURE_JPEG), L"jpg");
  EXPECT_EQ(textureKindName(Texture::ANIMATED), Symbol::intern(L"animated"));
  EXPECT_EQ(textureKindFromName(Symbol::intern(L"static")), 2u);
}

// Both lookups of the unknown name must return one shared placeholder, with the warning printed
// for the first lookup only.
TEST_F(Textures, MissingNamesGetOnePlaceholderReportedOnce) {
  testing::internal::CaptureStderr();
  Texture *first = manager.getTexture(Symbol::intern(L"nothing"));
  Texture *second = manager.getTexture(Symbol::intern(L"nothing"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, second);
  EXPECT_EQ(count(err, "Texture nothing not found in database textureTest.  Using placeholder."),
            1u)
      << err;
  auto *placeholder = static_cast<TextureSimple *>(first);
  EXPECT_TRUE(placeholder->placeholder());
  EXPECT_TRUE(magenta(*placeholder->pixels(), 8));
  // The placeholder must have no GL texture name yet, seen as 0.
  EXPECT_EQ(placeholder->existingGLName(), 0u);

  // With warnMissing off, a new missing name still gets its placeholder, only silently.
  manager.warnMissing = false;
  testing::internal::CaptureStderr();
  manager.getTexture(Symbol::intern(L"quiet"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Placeholders join the names the manager knows: the text not matches nothing but not quiet.
  container::Vector<Symbol> names = manager.findNames(L"not");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], Symbol::intern(L"nothing"));
}

// The third argument to simple is the listed size; the images are PNG or JPEG encodings of solid
// colours, or a few bytes that are no image at all.
TEST_F(Textures, ListedImagesAreCheckedWhenDecoded) {
  TextureFileBuilder file;
  file.simple(L"wide", TEXTURE_PNG, 64, png(solid(64, 32, PixelBuffer::RGB888, 0, 255, 0)));
  file.simple(L"odd", TEXTURE_JPEG, 0, jpeg(solid(48, 48, PixelBuffer::RGB888, 0, 255, 0)));
  file.simple(L"big", TEXTURE_PNG, 64, png(solid(128, 128, PixelBuffer::RGB888, 0, 0, 255)));
  file.simple(L"junk", TEXTURE_PNG, 16, {'n', 'o', 'p', 'e'});
  file.simple(L"junkOdd", TEXTURE_JPEG, 12, {'n', 'o'});
  // Loading reads only the directory: five records and no report, even for the bad images.
  ASSERT_EQ(load(file.bytes()), "");
  ASSERT_EQ(manager.count(), 5u);
  // Nothing is decoded until asked for.
  EXPECT_FALSE(simple(L"wide").holdsPixels());

  // Each row gives the report decoding must print, the side of the resulting buffer and whether it
  // is the placeholder. The placeholder takes the listed side when that is a power of two (64, 16)
  // and 32 otherwise (0 for odd, 12 for junkOdd). big, listed 64 but decoded at 128, keeps its
  // real image.
  struct Case {
    const wchar_t *name;
    std::vector<std::string> reports;
    uint32_t side;
    bool placeholder;
  } cases[] = {
      {L"wide", {"Texture wide is not square."}, 64, true},
      {L"odd", {"Texture odd size is not a power of two."}, 32, true},
      {L"big", {"Listed size (64) for texture big does not match loaded size: 128"}, 128, false},
      {L"junk", {"Texture junk image could not be decoded."}, 16, true},
      {L"junkOdd", {"Texture junkOdd image could not be decoded."}, 32, true},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    PixelBuffer *image = simple(c.name).pixels();
    std::string err = testing::internal::GetCapturedStderr();
    for (const std::string &report : c.reports)
      EXPECT_NE(err.find(report), std::string::npos) << err;
    EXPECT_EQ(image->width(), c.side);
    EXPECT_EQ(magenta(*image, c.side), c.placeholder);
  }
  // After decoding, odd's listed size of 0 has been replaced by the placeholder's 32.
  EXPECT_EQ(simple(L"odd").listedSize, 32u);
}

// Frame names are the base followed by the formatted frame number counted from 1: glow with %02d
// gives glow01 to glow03, and flame with no format gives flame1, flame2 and so on.
TEST_F(Textures, AnimatedFramesByNumberFormat) {
  TextureFileBuilder file;
  for (const wchar_t *name : {L"glow01", L"glow02", L"glow03", L"flame1", L"flame2"})
    file.simple(name, TEXTURE_PNG, 4, png(solid(4, 4, PixelBuffer::RGB888, 1, 2, 3)));
  file.animated(L"glow", L"glow", 3, L"%02d");
  file.animated(L"flame", L"flame", 4);
  file.animated(L"empty", L"none", 0);
  file.animated(L"evil", L"glow", 1, L"%s%n");
  std::string err = load(file.bytes());
  // flame asks for four frames but only flame1 and flame2 exist; flame3 is reported, flame4's
  // report is folded into the summary count, and the two frames found are kept.
  EXPECT_NE(err.find("Animated texture flame cannot find child texture flame3"), std::string::npos);
  // The same report again is counted, not said.
  EXPECT_EQ(err.find("flame4"), std::string::npos) << err;
  EXPECT_NE(err.find(": 1 more report like \"Animated texture flame cannot find child texture "
                     "flame3\""),
            std::string::npos)
      << err;
  // evil's format is reported as unusable and no frames are looked up through it.
  EXPECT_NE(err.find("Animated texture evil has an unusable number format: %s%n"),
            std::string::npos);

  auto &glow = static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"glow")));
  ASSERT_EQ(glow.frames().size(), 3u);
  EXPECT_EQ(glow.frames()[2]->name(), Symbol::intern(L"glow03"));
  auto &flame = static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"flame")));
  EXPECT_EQ(flame.frames().size(), 2u);
  auto &empty = static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"empty")));

  // Each manager.update advances every animated texture by one frame and wraps, so glow reads 0,
  // 1, 2 and then 0. After the fourth update it stands at frame 1, as 4 modulo 3 is 1.
  std::vector<uint32_t> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(glow.current());
    manager.update();
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 2, 0}));
  EXPECT_EQ(glow.currentFrame(), glow.frames()[1]);
  // An animated texture with no frames stays at 0 and gives a null current frame.
  EXPECT_EQ(empty.current(), 0u);
  EXPECT_EQ(empty.currentFrame(), nullptr);

  // The definition keys, only where they differ from the defaults.
  quip::Dictionary d;
  // glow writes three keys; reading them into a fresh TextureAnimated restores the frame count and
  // the format, and a default-constructed one writes no keys.
  glow.writeDefinition(d);
  EXPECT_EQ(d.count(), 3u);
  TextureAnimated copy(nullptr);
  copy.readDefinition(d);
  EXPECT_EQ(copy.numFrames, 3u);
  EXPECT_EQ(copy.numberFormat, String(L"%02d"));
  quip::Dictionary none;
  TextureAnimated(nullptr).writeDefinition(none);
  EXPECT_TRUE(none.isEmpty());
}

// A TextureSimple made from a buffer takes its listed size from the buffer, is not opaque because
// RGBA8888 has alpha, and is not part of a monolith.
TEST_F(Textures, ColorAtWrapsIntoTheListedSize) {
  auto *pixels = new PixelBuffer(solid(4, 4, PixelBuffer::RGBA8888, 0, 0, 0, 0));
  pixels->setPixel(1, 2, 10, 20, 30, 40);
  TextureSimple texture(&database, Symbol::intern(L"made"), pixels);
  EXPECT_EQ(texture.listedSize, 4u);
  EXPECT_FALSE(texture.opaque);
  EXPECT_FALSE(texture.inMonolith);
  // colorAt wraps coordinates into the texture: (5, 6) modulo 4 is (1, 2), the pixel set above.
  EXPECT_EQ(texture.colorAt(5, 6), math::PackedColor(10, 20, 30, 40));
  texture.listedSize = 0;
  // With listedSize zero the lookup still wraps by the buffer's side of 4, so (9, 10) lands on (1,
  // 2) as well.
  EXPECT_EQ(texture.colorAt(9, 10), math::PackedColor(10, 20, 30, 40));
}

TEST_F(Textures, MissingOrEmptyFiles) {
  bool ok = true;
  testing::internal::CaptureStderr();
  // An absent file is refused with a report and leaves the manager empty.
  EXPECT_FALSE(manager.loadMonolith(String::fromUtf8(folder.path("absent.dat").c_str())));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Texture file cannot be opened"),
            std::string::npos);
  EXPECT_EQ(manager.count(), 0u);
  // Eight zero bytes load without a report as a file with no records, and any name then still gets
  // a placeholder.
  EXPECT_EQ(load(std::string(8, '\0'), &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(manager.count(), 0u);
  EXPECT_TRUE(
      static_cast<TextureSimple *>(manager.getTexture(Symbol::intern(L"x")))->placeholder());
}

// A directory and a FIFO stand where the file should be; both must be refused as unopenable, so
// for the FIFO the load has to return rather than wait for a writer.
TEST_F(Textures, AFolderOrAFifoInPlaceOfTheFileLeavesPlaceholders) {
  ASSERT_EQ(mkdir(folder.path("folder.dat").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(folder.path("fifo.dat").c_str(), 0600), 0);
  for (const char *name : {"folder.dat", "fifo.dat"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.loadMonolith(String::fromUtf8(folder.path(name).c_str())));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Texture file cannot be opened"),
              std::string::npos);
    EXPECT_EQ(manager.count(), 0u);
  }
}

// Frame counts larger than the frames present are reported for each texture and do not mark the
// file as damaged.
TEST_F(Textures, AFrameCountPastTheFileReportsTheMissingFramesAndLoadingGoesOn) {
  TextureFileBuilder file;
  for (const wchar_t *name : {L"glow1", L"glow2", L"later1"})
    file.simple(name, TEXTURE_PNG, 4, png(solid(4, 4, PixelBuffer::RGB888, 1, 2, 3)));
  file.animated(L"glow", L"glow", 3);
  // huge asks for 0xFFFFFFFF, that is 4294967295, frames; the report must quote that number and
  // the records after it must still be read.
  file.animated(L"huge", L"glow", 0xFFFFFFFFu);
  file.animated(L"later", L"later", 1);
  bool ok = false;
  const std::string err = load(file.bytes(), &ok);
  EXPECT_TRUE(ok) << err;
  EXPECT_NE(err.find("Animated texture glow cannot find child texture glow3"), std::string::npos);
  EXPECT_NE(err.find("Animated texture huge names 4294967295 frames"), std::string::npos) << err;
  EXPECT_EQ(err.find("is damaged"), std::string::npos) << err;
  auto &glow = static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"glow")));
  // glow keeps the two frames it found, glow1 and glow2.
  EXPECT_EQ(glow.frames().size(), 2u);
  // The records after it are read.
  ASSERT_NE(manager.find(Symbol::intern(L"later")), nullptr);
  EXPECT_EQ(static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"later"))).frames().size(),
            1u);
}

// A directory that is damaged is refused whole, said once, before any of
// its records is resolved: garbage read as records says nothing of its own.
TEST_F(Textures, ADamagedDirectoryIsRefusedWholeWithOneReport) {
  TextureFileBuilder file;
  for (const wchar_t *name : {L"ab1", L"ab2", L"ab3"})
    file.simple(name, TEXTURE_PNG, 4, png(solid(4, 4, PixelBuffer::RGB888, 5, 6, 7)));
  file.animated(L"ab", L"ab", 3);
  const std::string sound = file.bytes();
  // The first record: the count, the name "ab1" (width, three characters,
  // 0), the size and five bytes, then the image's offset.
  const size_t firstName = 4, firstOffset = 4 + 5 + 7;
  const uint32_t size = uint32_t(sound.size());
  // Finds the animated count by a byte pattern in the sound file; the length 8 is passed
  // explicitly because the literal holds zero bytes that would otherwise end it.
  const size_t animatedCount = sound.find(std::string("\x01\x00\x00\x00\x01"
                                                      "ab"
                                                      "\x00",
                                                      8));
  ASSERT_NE(animatedCount, std::string::npos);
  // Each case overwrites four bytes at one offset. Where report is empty, find of an empty string
  // matches at 0, so only the single damaged report and the absence of frame reports are checked.
  const struct {
    const char *name;
    size_t at;
    uint32_t value;
    const char *report;
  } cases[] = {
      // Records read out of step: whichever bound they break first.
      {"a u32 over the first name", firstName + 1, 0x01020101u, ""},
      {"the same, ending the name early", firstName, 0x00000001u, ""},
      {"a simple count past the file", 0, 0x00FFFFFFu, "count of simple records"},
      {"an animated count past the file", animatedCount, 0x00FFFFFFu, "count of animated records"},
      {"an image past the end", firstOffset, size + 10, "the image of ab1 starts outside"},
      {"an image inside the directory", firstOffset, 8, "the image of ab1 starts outside"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = sound;
    // Writes value least significant byte first, so 0x00FFFFFF puts FF, FF, FF and 00 into the
    // four bytes from at onward.
    for (int i = 0; i < 4; ++i)
      bytes[c.at + i] = char((c.value >> (8 * i)) & 0xFF);
    // A fresh manager for each case makes the zero count reflect this load alone.
    TextureManager fresh(&database);
    folder.write("damaged.dat", bytes);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fresh.loadMonolith(String::fromUtf8(folder.path("damaged.dat").c_str())));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fresh.count(), 0u);
    EXPECT_EQ(count(err, "is damaged"), 1u) << err;
    EXPECT_NE(err.find(c.report), std::string::npos) << err;
    // No animated-frame report may appear, as no record is resolved once the directory is refused.
    EXPECT_EQ(err.find("Animated texture"), std::string::npos) << err;
  }
}

TEST_F(Textures, RepeatedFrameReportsOfOneFileAreSaidOnceWithTheirCount) {
  TextureFileBuilder file;
  file.simple(L"still1", TEXTURE_PNG, 4, png(solid(4, 4, PixelBuffer::RGB888, 1, 2, 3)));
  // Four animated records share the format %s; gaps below finds none of gap1 to gap5.
  for (const wchar_t *name : {L"bad1", L"bad2", L"bad3", L"bad4"})
    file.animated(name, L"still", 1, L"%s");
  file.animated(L"gaps", L"gap", 5);
  const std::string err = load(file.bytes());
  EXPECT_EQ(count(err, "has an unusable number format"), 2u) << err;
  EXPECT_NE(err.find("Animated texture bad1 has an unusable number format: %s"), std::string::npos)
      << err;
  // The summary line is prefixed with the file name and quotes the first report, so each phrase
  // occurs twice: in the report itself and in its summary.
  EXPECT_NE(err.find("textures.dat: 3 more reports like \"Animated texture bad1 has an unusable "
                     "number format: %s\""),
            std::string::npos)
      << err;
  EXPECT_EQ(count(err, "cannot find child texture"), 2u) << err;
  EXPECT_NE(err.find("textures.dat: 4 more reports like \"Animated texture gaps cannot find child "
                     "texture gap1\""),
            std::string::npos)
      << err;
  // All six records stay registered even though their frames failed: still1, bad1 to bad4 and
  // gaps.
  EXPECT_EQ(manager.count(), 6u);
}

// Cut in its directory, the file is refused whole (cut to nothing, said
// empty); cut in its images, the directory is read, the file is said cut
// short at its load, and an image cut short draws its placeholder.
TEST_F(Textures, EveryTruncationStopsCleanly) {
  TextureFileBuilder file;
  file.simple(L"a", TEXTURE_PNG, 4, png(solid(4, 4, PixelBuffer::RGB888, 9, 9, 9)));
  file.simple(L"b", TEXTURE_ULV, 4, ulv(solid(4, 4, PixelBuffer::RGB888, 9, 9, 9), 1, true));
  file.animated(L"c", L"a", 0);
  const std::string bytes = file.bytes();
  // directory remains 0 until the first cut length whose load succeeds.
  uint32_t directory = 0;
  // Every prefix shorter than the whole file is tried, from zero bytes upward.
  for (uint32_t cut = 0; cut < bytes.size(); ++cut) {
    TextureManager fresh(&database);
    folder.write("cut.dat", bytes.substr(0, cut));
    testing::internal::CaptureStderr();
    bool ok = fresh.loadMonolith(String::fromUtf8(folder.path("cut.dat").c_str()));
    std::string err = testing::internal::GetCapturedStderr();
    if (ok) {
      if (!directory)
        directory = cut;
      EXPECT_EQ(fresh.count(), 3u) << cut;
      // A successful load reads all three records and reports the truncation exactly once.
      EXPECT_EQ(count(err, "is damaged: it is cut short: 1 of its 2 images run past its end"), 1u)
          << cut << err;
    } else {
      // Once some cut has loaded, no longer cut may fail; a failure after a success finds
      // directory already nonzero.
      EXPECT_EQ(directory, 0u) << cut;
      // Cut to nothing, it is empty, not damaged in a directory it lacks.
      EXPECT_EQ(count(err, "is damaged"), cut == 0 ? 0u : 1u) << cut << err;
      EXPECT_EQ(count(err, "is empty;"), cut == 0 ? 1u : 0u) << cut << err;
      EXPECT_EQ(fresh.count(), 0u) << cut;
    }
    // Drawing data that is cut off gives the placeholder or nothing, never a crash.
    if (Texture *b = fresh.find(Symbol::intern(L"b")))
      static_cast<TextureSimple *>(b)->pixels();
    if (Texture *a = fresh.find(Symbol::intern(L"a")))
      static_cast<TextureSimple *>(a)->pixels();
  }
  // Some cut must have loaded, and it cannot be the empty one, since a success at cut 0 would
  // leave directory at 0.
  EXPECT_GT(directory, 0u);
  TextureManager whole(&database);
  folder.write("whole.dat", bytes);
  testing::internal::CaptureStderr();
  // The whole, uncut file loads with no damage report.
  EXPECT_TRUE(whole.loadMonolith(String::fromUtf8(folder.path("whole.dat").c_str())));
  EXPECT_EQ(count(testing::internal::GetCapturedStderr(), "is damaged"), 0u);
}
