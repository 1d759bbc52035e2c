/*
 * Packs textures from a script with texpack::packTextures into a file in a temporary folder, then
 * checks the result through a TextureManager. One test packs the project's own texture script and
 * reads every entry back, checking its stored format, pixel format, flags and a few decoded
 * pixels. The other two tests feed broken scripts. They require a false return, a report on
 * standard error that names the cause, and the earlier good pack left byte for byte as it was.
 * Standard error is captured around every pack and load so the reports can be matched or dropped.
 */
#include "TexturePacker.h"

#include "file/Database.h"
#include "support/FrameworkTestSupport.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, while the manager reads from a database rooted at the
// current directory; output() is the path the packer writes and the manager later loads.
struct Packer : testing::Test {
  testing_support::TempFolder folder;
  Database database{Symbol::intern(L"packerTest"), L"."};
  TextureManager manager{&database};
  String output() const { return texpack::textureFileUnder(folder.wide()); }
  // Casts without checking the texture's kind, so it is only given names packed as simple
  // textures.
  TextureSimple &simple(const wchar_t *name) {
    return static_cast<TextureSimple &>(*manager.find(Symbol::intern(name)));
  }
};

const String projectScript = String(CORVANE_SOURCE_DIR) + L"/data/textures.!";

} // namespace

TEST_F(Packer, TheProjectsScriptGivesEveryTextureInItsStoredFormat) {
  testing::internal::CaptureStderr();
  // The captured output of packing and loading is fetched only to end the capture; its text is not
  // checked here.
  ASSERT_TRUE(texpack::packTextures(projectScript, output()));
  ASSERT_TRUE(manager.loadMonolith(output()));
  testing::internal::GetCapturedStderr();
  // The packer puts its file under ship/mediaPalm below the given folder, which is how the other
  // tests find it by relative path.
  EXPECT_EQ(output(), folder.wide() + L"/ship/mediaPalm/textures.dat");

  // Each row holds what the packed entry must have; alphaImage is true where the stored address
  // has a nonzero alphaSize, which here holds for two of the three JPEG entries, tint and
  // corvanePointer, but not checker.
  struct Case {
    const wchar_t *name;
    uint32_t format;
    int pixelFormat;
    bool alphaImage, mipmap, wrap;
  } cases[] = {
      {L"corvaneCanvasLine", TEXTURE_PNG, PixelBuffer::RGBA8888, false, true, false},
      {L"corvanePointer", TEXTURE_JPEG, PixelBuffer::RGBA8888, true, false, false},
      {L"solid", TEXTURE_PNG, PixelBuffer::RGBA8888, false, false, true},
      {L"tint", TEXTURE_JPEG, PixelBuffer::RGBA8888, true, false, true},
      {L"gradient", TEXTURE_ULV, PixelBuffer::RGB565, false, true, true},
      {L"checker", TEXTURE_JPEG, PixelBuffer::RGB888, false, false, true},
      {L"flame3", TEXTURE_ULV, PixelBuffer::RGBA4444, false, false, true},
  };
  for (const Case &c : cases) {
    TextureSimple &t = simple(c.name);
    EXPECT_EQ(t.address.format, c.format) << c.name;
    EXPECT_EQ(t.pixelFormat, uint32_t(c.pixelFormat)) << c.name;
    EXPECT_EQ(t.address.alphaSize != 0, c.alphaImage) << c.name;
    EXPECT_EQ(t.mipmap, c.mipmap) << c.name;
    EXPECT_EQ(t.wrap, c.wrap) << c.name;
    // Opacity follows the pixel format alone: checker, stored as RGB888, must be opaque, and every
    // RGBA entry must not be, whatever its pixels hold.
    EXPECT_EQ(t.opaque, !PixelBuffer::hasAlpha(c.pixelFormat)) << c.name;
  }
  // flame is an animated entry whose frames are simple textures such as flame3; exactly four of
  // them must resolve.
  auto &flame = static_cast<TextureAnimated &>(*manager.find(Symbol::intern(L"flame")));
  EXPECT_EQ(flame.frames().size(), 4u);

  // Decoded back: the line is white with alpha only along its middle.
  PixelBuffer *line = simple(L"corvaneCanvasLine").pixels();
  // Pixel (5, 31) lies in the middle row and (5, 0) on the top edge; a channel sum of 765 means
  // red, green and blue are all 255.
  uint8_t r, g, b, a;
  line->getPixel(5, 31, r, g, b, a);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_GT(a, 250);
  line->getPixel(5, 0, r, g, b, a);
  EXPECT_LT(a, 30);
  PixelBuffer *tint = simple(L"tint").pixels();
  tint->getPixel(3, 3, r, g, b, a);
  // tint is stored as JPEG, a lossy format, so its alpha and red are checked within a small
  // tolerance rather than exactly.
  EXPECT_NEAR(a, 160, 3);
  EXPECT_NEAR(r, 200, 4);
}

TEST_F(Packer, ABadScriptLeavesTheOldFile) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(texpack::packTextures(projectScript, output()));
  testing::internal::GetCapturedStderr();
  // The bytes of a good pack are kept so each refused pack below can be shown to have left the
  // file untouched.
  std::string before = folder.read("ship/mediaPalm/textures.dat");
  // Each script breaks one check, from the top-level shape down to the stored format, and the
  // reason text must appear in the captured report.
  struct Case {
    const char *script, *reason;
  } cases[] = {{"( a: 1 )", "does not give a list of textures"},
               {"[ 3 ]", "entry 0 is not a dictionary"},
               {"[ (image: solid:) ]", "entry 0 has no name"},
               {"[ (name: \"x\" image: spiral:) ]", "texture x has no image this packer can make"},
               {"[ (name: \"x\" image: solid: options: (format: pvr:)) ]",
                "texture x cannot be stored in its format"}};
  for (const Case &c : cases) {
    folder.write("bad.!", c.script);
    testing::internal::CaptureStderr();
    // Every bad script overwrites the same file, bad.!, and is packed onto the same output as the
    // good pack.
    EXPECT_FALSE(texpack::packTextures(String::fromUtf8(folder.path("bad.!").c_str()), output()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.script << "\n" << err;
  }
  // After all five refusals the file must still equal the good pack byte for byte.
  EXPECT_EQ(folder.read("ship/mediaPalm/textures.dat"), before);
}

// Each key of an entry given each wrong value: the pack is refused naming the
// file, the texture and the key, and the old file stays. Before, a wrong type
// was taken as the default without a word, a colour channel or size of 1e30
// was converted out of range, and a size of a billion pixels was allocated.
TEST_F(Packer, AKeyOfAnotherTypeOrOutOfRangeIsRefusedNamingIt) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(texpack::packTextures(projectScript, output()));
  testing::internal::GetCapturedStderr();
  const std::string before = folder.read("ship/mediaPalm/textures.dat");
  // Values that a number key must refuse; the list is shared by size, cell, body and frames.
  const char *const wrongNumbers[] = {
      "\"hostile\"", "(hostile: 1)", "[1]", "0 0 /", "1 0 /", "1000000000000000000000000000000",
      "-1000000",    "hostile:",     "0.5"};
  const char *const wrongColors[] = {
      "\"hostile\"", "(hostile: 1)",        "[1]",        "5",          "hostile:",
      "[0 0 0 / 0]", "[1000000000000 0 0]", "[-1 0 0 0]", "[1 2 3 4 5]"};
  const char *const wrongTruths[] = {"\"hostile\"", "(hostile: 1)", "[1]", "5", "hostile:"};
  const char *const wrongNames[] = {"5", "(hostile: 1)", "[1]", "0 0 /"};
  const char *const wrongOptions[] = {"\"hostile\"", "[1]", "5", "hostile:"};
  struct Key {
    const char *key;
    const char *const *wrong;
    size_t count;
  };
  // cell and body use all but the last wrong number, so 0.5 is not required to be refused for
  // them, while size and frames must refuse it.
  const Key keys[] = {{"size", wrongNumbers, std::size(wrongNumbers)},
                      {"cell", wrongNumbers, std::size(wrongNumbers) - 1},
                      {"body", wrongNumbers, std::size(wrongNumbers) - 1},
                      {"frames", wrongNumbers, std::size(wrongNumbers)},
                      {"color", wrongColors, std::size(wrongColors)},
                      {"color2", wrongColors, std::size(wrongColors)},
                      {"mipmap", wrongTruths, std::size(wrongTruths)},
                      {"wrap", wrongTruths, std::size(wrongTruths)},
                      {"options", wrongOptions, std::size(wrongOptions)},
                      {"image", wrongNames, std::size(wrongNames)},
                      {"base", wrongNames, std::size(wrongNames)},
                      {"name", wrongNames, std::size(wrongNames)}};
  // Apart from the key under test the entry is complete and valid, so a refusal can only come from
  // that key; for key size and value [1] the script is [ (size: [1] name: "x" image: solid: size:
  // 16 frames: 2) ].
  for (const Key &key : keys)
    for (size_t i = 0; i < key.count; ++i) {
      // The key first: a dictionary that names a key twice keeps the first.
      const std::string script = std::string("[ (") + key.key + ": " + key.wrong[i] +
                                 " name: \"x\" image: solid: size: 16 frames: 2) ]";
      folder.write("bad.!", script);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(texpack::packTextures(String::fromUtf8(folder.path("bad.!").c_str()), output()))
          << script;
      const std::string err = testing::internal::GetCapturedStderr();
      // The report must contain the script's file name followed by a colon, and the key in double
      // quotes, such as "size".
      EXPECT_NE(err.find("bad.!: "), std::string::npos) << script << "\n" << err;
      EXPECT_NE(err.find(std::string("\"") + key.key + "\""), std::string::npos) << script << "\n"
                                                                                 << err;
    }
  // One comparison after all twelve keys: no refused pack may have changed the good file.
  EXPECT_EQ(folder.read("ship/mediaPalm/textures.dat"), before);
}
