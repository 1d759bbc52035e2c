/*
 * Checks how PixelBuffer and the PNG, JPEG, STB and ULV loaders read and write image files in a
 * temporary folder. Loading picks a loader by the file's suffix, and saving picks a writer by
 * suffix and converts the buffer's format only when the caller allows it. A colour file and a grey
 * file can also be combined into one RGBA buffer. Each failure path is checked for a false result,
 * a buffer left invalid and a message on stderr that names the file. Saves are also checked to
 * leave no temporary behind and to replace only plain files.
 */
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/PixelBuffer.h"
#include "surface/STBLoader.h"
#include "surface/ULVLoader.h"

#include "support/FrameworkTestSupport.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

struct ImageFiles : testing::Test {
  testing_support::TempFolder folder;
  // Loader calls take a String, so each test path is converted from the folder's UTF-8 path.
  String path(const char *name) const { return String::fromUtf8(folder.path(name).c_str()); }

  // A smooth colour picture, so that JPEG keeps it close.
  static PixelBuffer picture(uint32_t w, uint32_t h, int format) {
    PixelBuffer buffer;
    buffer.create(w, h, format);
    // Red grows with x and green with y, e.g. at w = 16 the pixel at x = 15 gets red 15·255/16 =
    // 239; alpha x + y only matters for formats that keep it.
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        buffer.setPixel(x, y, uint8_t(x * 255 / w), uint8_t(y * 255 / h), 128, uint8_t(x + y));
    return buffer;
  }
  // A one-channel JPEG of even grey 90, written at quality 90, used as the alpha half of a colour
  // and alpha pair.
  void writeGrey(const char *name, int w, int h) {
    std::vector<unsigned char> grey(size_t(w) * h, 90);
    ASSERT_TRUE(stbi_write_jpg(folder.path(name).c_str(), w, h, 1, grey.data(), 90));
  }
};

} // namespace

TEST_F(ImageFiles, SuffixChoosesTheLoaderWhateverItsCase) {
  PixelBuffer source = picture(16, 8, PixelBuffer::RGB888);
  // The suffix is upper case, yet the JPEG loader is chosen and the three-channel format comes
  // back.
  ASSERT_TRUE(JPEGLoader::saveJPEG(path("PHOTO.JPG"), source, 95));
  PixelBuffer loaded;
  ASSERT_TRUE(loaded.loadFromFile(path("PHOTO.JPG")));
  EXPECT_EQ(loaded.width(), 16u);
  EXPECT_EQ(loaded.format(), PixelBuffer::RGB888);

  // A file holding only BM under a bmp suffix is refused for its suffix, with a message giving
  // both the path and the suffix.
  folder.write("image.bmp", "BM");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(loaded.loadFromFile(path("image.bmp")));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Image file: '" + folder.path("image.bmp") + "' has unsupported suffix: bmp"),
            std::string::npos)
      << err;
  // The failed load leaves the buffer invalid even though it held the JPEG just before.
  EXPECT_FALSE(loaded.isValid());

  uint32_t w = 0, h = 0;
  int format = PixelBuffer::NONE;
  // readFileInfo returns size and format through its out-parameters, which must match the JPEG
  // written above.
  ASSERT_TRUE(PixelBuffer::readFileInfo(path("PHOTO.JPG"), w, h, format));
  EXPECT_EQ(w, 16u);
  EXPECT_EQ(h, 8u);
  EXPECT_EQ(format, PixelBuffer::RGB888);
}

TEST_F(ImageFiles, SavedJPEGDecodesCloseToItsSource) {
  PixelBuffer source = picture(32, 32, PixelBuffer::RGB888);
  // false forbids format conversion, which RGB888 to JPEG does not need; afterwards no
  // out.jpeg.tmp may remain beside the result.
  ASSERT_TRUE(source.saveImageBySuffix(path("out.jpeg"), false));
  EXPECT_FALSE(folder.exists("out.jpeg.tmp"));
  PixelBuffer back;
  ASSERT_TRUE(back.loadFromFile(path("out.jpeg")));
  ASSERT_EQ(back.width(), 32u);
  // worst is the largest difference on red, green or blue; alpha is not compared.
  int worst = 0;
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      uint8_t a[4], b[4];
      source.getPixel(x, y, a[0], a[1], a[2], a[3]);
      back.getPixel(x, y, b[0], b[1], b[2], b[3]);
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(a[k] - b[k]));
    }
  EXPECT_LE(worst, 12);
  // An unwritable place: false, with nothing claimed.
  testing::internal::CaptureStderr();
  // The missing subfolder makes opening fail, and the JPEG loader reports it.
  EXPECT_FALSE(JPEGLoader::saveJPEG(path("missing/out.jpg"), source, 100));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("JPEGLoader failed to open file"),
            std::string::npos);
}

TEST_F(ImageFiles, SavingConvertsOnlyWhenAllowed) {
  PixelBuffer buffer = picture(4, 4, PixelBuffer::RGBA4444);
  // RGBA4444 cannot go to PNG without conversion, so with conversion forbidden nothing is written
  // and the buffer keeps its format.
  EXPECT_FALSE(buffer.saveImageBySuffix(path("a.png"), false));
  EXPECT_EQ(buffer.format(), PixelBuffer::RGBA4444);
  EXPECT_FALSE(folder.exists("a.png"));
  // When conversion is allowed the buffer itself becomes RGBA8888, and the PNG read back matches
  // its bytes exactly.
  ASSERT_TRUE(buffer.saveImageBySuffix(path("a.png"), true));
  EXPECT_EQ(buffer.format(), PixelBuffer::RGBA8888);
  PixelBuffer back;
  ASSERT_TRUE(PNGLoader::loadPNG(path("a.png"), back));
  EXPECT_EQ(back.format(), PixelBuffer::RGBA8888);
  EXPECT_EQ(memcmp(back.data(), buffer.data(), buffer.byteSize()), 0);

  testing::internal::CaptureStderr();
  // tga has no writer, so allowing conversion does not help.
  EXPECT_FALSE(buffer.saveImageBySuffix(path("a.tga"), true));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("File: '" + folder.path("a.tga") +
                                                        "' has unknown suffix: 'tga'"),
            std::string::npos);
}

TEST_F(ImageFiles, GreyImagesAreRefused) {
  std::vector<unsigned char> grey(16, 77);
  // A one-channel 4×4 PNG of grey 77 with a row stride of 4 bytes.
  ASSERT_TRUE(stbi_write_png(folder.path("grey.png").c_str(), 4, 4, 1, grey.data(), 4));
  PixelBuffer buffer;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(buffer.loadFromFile(path("grey.png")));
  std::string err = testing::internal::GetCapturedStderr();
  // PixelBuffer accepts no single-component image, and the message gives the component count.
  EXPECT_NE(err.find("Image format not supported by PixelBuffer, numComponents:1\n"),
            std::string::npos)
      << err;
  EXPECT_FALSE(buffer.isValid());
}

TEST_F(ImageFiles, ColourAndAlphaPairs) {
  PixelBuffer colour = picture(64, 64, PixelBuffer::RGB888);
  ASSERT_TRUE(JPEGLoader::saveJPEG(path("c.jpg"), colour, 100));
  writeGrey("a.jpg", 64, 64);
  writeGrey("short.jpg", 64, 32);
  PixelBuffer pair;
  // The colour comes from c.jpg and the alpha from a.jpg, making one RGBA8888 buffer: alpha near
  // 90 comes from the grey file and blue near 128 from the picture, with JPEG loss allowed for.
  ASSERT_TRUE(pair.loadPairFromFiles(path("c.jpg"), path("a.jpg")));
  EXPECT_EQ(pair.format(), PixelBuffer::RGBA8888);
  uint8_t r, g, b, a;
  pair.getPixel(10, 10, r, g, b, a);
  EXPECT_NEAR(a, 90, 2);
  EXPECT_NEAR(b, 128, 4);

  PixelBuffer mismatch;
  testing::internal::CaptureStderr();
  // A 64×64 colour file with a 64×32 alpha file fails on size, giving both a dimension message and
  // a general pair failure.
  EXPECT_FALSE(mismatch.loadPairFromFiles(path("c.jpg"), path("short.jpg")));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Color and alpha dimension mismatch, color: (64x64), alpha: (64x32)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Failed to load color and alpha pair: '"), std::string::npos);
  EXPECT_FALSE(mismatch.isValid());
}

TEST_F(ImageFiles, UndecodableAndMissingFilesFail) {
  folder.write("broken.jpg", "not a picture at all");
  PixelBuffer buffer;
  testing::internal::CaptureStderr();
  // broken.jpg exists but does not decode, so its reason comes through the STB loader; absent.jpg
  // fails earlier, at opening.
  EXPECT_FALSE(JPEGLoader::loadJPEG(path("broken.jpg"), buffer));
  EXPECT_FALSE(JPEGLoader::loadJPEG(path("absent.jpg"), buffer));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to load image, reason: "), std::string::npos);
  EXPECT_NE(err.find("STBLoader failed to load from file."), std::string::npos);
  EXPECT_NE(err.find("JPEGLoader failed to open file: '" + folder.path("absent.jpg") + "'"),
            std::string::npos);
  EXPECT_FALSE(buffer.isValid());
}

// An image replaces a file, never a folder, a pipe or a device of that name,
// and its temporary is its own: a file already named like one stays.
TEST_F(ImageFiles, SavesReplaceOnlyFilesAndKeepOthersTemporaries) {
  PixelBuffer source = picture(8, 8, PixelBuffer::RGB888);
  // The same rules are checked for the PNG, JPEG and ULV savers, each in a fresh folder.
  const std::function<bool(const String &)> savers[] = {
      [&](const String &p) { return PNGLoader::savePNG(p, source, 0); },
      [&](const String &p) { return JPEGLoader::saveJPEG(p, source, 90); },
      [&](const String &p) { return ULVLoader::saveULV(p, source, PixelBuffer::RGB565, false); }};
  for (const auto &save : savers) {
    testing_support::TempFolder place;
    auto at = [&](const char *name) { return String::fromUtf8(place.path(name).c_str()); };
    ASSERT_EQ(mkdir(place.path("folder.img").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(place.path("pipe.img").c_str(), 0600), 0);
    place.write("file.img", "old");
    place.write("shot.img.tmp", "someone else's");
    place.write("real.img", "old");
    // link.img is a symbolic link to real.img, which holds old.
    ASSERT_EQ(symlink(place.path("real.img").c_str(), place.path("link.img").c_str()), 0);

    testing::internal::CaptureStderr();
    // Both saves fail, the folder and the pipe keep their kind, and the pipe's path appears in the
    // message.
    EXPECT_FALSE(save(at("folder.img")));
    EXPECT_FALSE(save(at("pipe.img")));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(place.path("pipe.img")), std::string::npos) << err;
    struct stat status;
    ASSERT_EQ(lstat(place.path("folder.img").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    ASSERT_EQ(lstat(place.path("pipe.img").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // Saving shot.img must neither use nor remove the shot.img.tmp that is already there.
    ASSERT_TRUE(save(at("shot.img")));
    EXPECT_EQ(place.read("shot.img.tmp"), "someone else's");
    ASSERT_TRUE(save(at("file.img")));
    EXPECT_NE(place.read("file.img"), "old");
    // A link to a file: the link is replaced, as a rename does.
    ASSERT_TRUE(save(at("link.img")));
    EXPECT_EQ(place.read("real.img"), "old");
    // Nothing else was left behind.
    auto listing = std::filesystem::directory_iterator(place.path());
    // Seven entries are expected: folder.img, pipe.img, file.img, shot.img.tmp, real.img, link.img
    // and the new shot.img, so no temporary of its own remains.
    EXPECT_EQ(std::distance(begin(listing), end(listing)), 7);
  }
}
