// The level previews: each level of the data tree drawn in its cell with its
// number and its blocks' colours, and the two pictures added to a texture
// file beside the textures it holds.

#include "LevelWriter.h"
#include "Previews.h"
#include "TexturePacker.h"

#include "engine/LevelCatalogue.h"
#include "file/BufferBinary.h"
#include "math/GameColors.h"
#include "support/TempFolder.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace levelwriter;

struct Pixel {
  int r, g, b, a;
};

Pixel at(const PixelBuffer &picture, uint32_t x, uint32_t y) {
  uint8_t r, g, b, a;
  picture.getPixel(x, y, r, g, b, a);
  return {r, g, b, a};
}

// The pixels of a rectangle of the picture that pass the test.
template <typename Test>
int count(const PixelBuffer &picture, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, Test test) {
  int n = 0;
  for (uint32_t y = y0; y < y0 + h; ++y)
    for (uint32_t x = x0; x < x0 + w; ++x)
      n += test(at(picture, x, y));
  return n;
}

class LevelPreviews : public testing::Test {
protected:
  void TearDown() override { LevelCatalogue::destroy(); }
};

} // namespace

TEST_F(LevelPreviews, EachLevelShowsItsNumberAndItsBlocksInItsCell) {
  std::vector<LevelPlan> plans;
  std::vector<std::string> errors;
  ASSERT_TRUE(planLevels(CORVANE_SOURCE_DIR "/data", plans, errors));
  ASSERT_EQ(plans.size(), 70u);
  PixelBuffer pictures[2];
  drawPreviews(plans, pictures);
  // Finer than the listed 512 x 512, so that a preview shown as large as the
  // window is not blown up from 64 x 96 pixels.
  constexpr uint32_t d = previewDetail;
  static_assert(d >= 4);
  for (const PixelBuffer &picture : pictures) {
    EXPECT_EQ(picture.width(), 512u * d);
    EXPECT_EQ(picture.height(), 512u * d);
  }
  for (uint32_t level : {0u, 39u, 40u, 45u, 69u}) {
    const PixelBuffer &picture = pictures[level / 40];
    const uint32_t x = (level % 8) * 64 * d, y = ((level % 40) / 8) * 96 * d;
    // White number pixels in the band at the top.
    EXPECT_GT(count(picture, x, y, 64 * d, 18 * d,
                    [](Pixel p) { return p.r == 255 && p.g == 255 && p.b == 255; }),
              10)
        << level;
    // The first coloured block's colour somewhere below it.
    const LevelPlan &plan = plans[level];
    const PlacedBlock *coloured = nullptr;
    for (const PlacedBlock &block : plan.blocks)
      if (isColoured(block) && !coloured)
        coloured = &block;
    ASSERT_NE(coloured, nullptr) << level;
    const math::Color c = colorValue(coloured->colour);
    const Pixel want{int(std::lround(c.r * 255.0f)), int(std::lround(c.g * 255.0f)),
                     int(std::lround(c.b * 255.0f)), 255};
    EXPECT_GT(count(picture, x, y + 18 * d, 64 * d, 78 * d,
                    [&want](Pixel p) {
                      return std::abs(p.r - want.r) <= 1 && std::abs(p.g - want.g) <= 1 &&
                             std::abs(p.b - want.b) <= 1 && p.a == 255;
                    }),
              0)
        << level;
  }
  // Past the seventieth level the second picture holds the ground alone,
  // opaque, as all of both pictures are.
  const Pixel empty = at(pictures[1], (6 * 64 + 32) * d, (3 * 96 + 48) * d);
  const Pixel ground = at(pictures[1], (6 * 64 + 2) * d, (3 * 96 + 2) * d);
  EXPECT_EQ(empty.r, ground.r);
  EXPECT_EQ(empty.g, ground.g);
  EXPECT_EQ(empty.b, ground.b);
  for (const PixelBuffer &picture : pictures)
    EXPECT_TRUE(picture.isOpaque());
}

TEST_F(LevelPreviews, AddedPicturesJoinATextureFileAndReplaceTheirNamesakes) {
  testing_support::TempFolder folder;
  const String path = String::fromUtf8(folder.path("textures.dat").c_str());
  auto made = [](const wchar_t *name, uint32_t side, uint8_t red) {
    auto *image = new texpack::MadeTexture;
    image->name = String(name);
    image->pixels.create(side, side, PixelBuffer::RGBA8888);
    image->pixels.fill(red, 0, 0, 255);
    return image;
  };
  std::unique_ptr<texpack::MadeTexture> first(made(L"first", 8, 10)),
      second(made(L"second", 16, 20)), again(made(L"first", 32, 30));
  // Drawn four times finer than listed.
  second->listedSize = 4;
  auto add = [&path](const texpack::MadeTexture *image) {
    container::Vector<const texpack::MadeTexture *> list;
    list.push(image);
    return texpack::addToTextureFile(path, list);
  };
  // No file to add to.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(add(first.get()));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());

  file::BufferBinary empty;
  TextureManager::writeDirectory(container::Vector<Texture *>(), empty);
  folder.write("textures.dat",
               std::string(reinterpret_cast<const char *>(empty.data()), empty.size()));
  ASSERT_TRUE(add(first.get()));
  const std::string once = folder.read("textures.dat");
  ASSERT_TRUE(add(second.get()));
  {
    TextureManager textures(nullptr);
    ASSERT_TRUE(textures.loadMonolith(path));
    ASSERT_EQ(textures.count(), 2u);
    auto *kept = static_cast<TextureSimple *>(textures.find(Symbol::intern(L"first")));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->listedSize, 8u);
    // The kept picture's bytes, moved along but unchanged.
    TextureManager before(nullptr);
    ASSERT_TRUE(before.loadMonolith(String::fromUtf8(folder.write("once.dat", once).c_str())));
    auto *old = static_cast<TextureSimple *>(before.find(Symbol::intern(L"first")));
    const std::string now = folder.read("textures.dat");
    EXPECT_EQ(now.substr(kept->address.colorOffset, kept->address.colorSize),
              once.substr(old->address.colorOffset, old->address.colorSize));
    auto *fine = static_cast<TextureSimple *>(textures.find(Symbol::intern(L"second")));
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->listedSize, 4u);
    // Kept as ulv, whose images are not held to their listed size.
    EXPECT_EQ(fine->address.format, uint32_t(TEXTURE_ULV));
    EXPECT_EQ(kept->address.format, uint32_t(TEXTURE_PNG));
  }
  ASSERT_TRUE(add(again.get()));
  TextureManager textures(nullptr);
  ASSERT_TRUE(textures.loadMonolith(path));
  EXPECT_EQ(textures.count(), 2u);
  EXPECT_EQ(static_cast<TextureSimple *>(textures.find(Symbol::intern(L"first")))->listedSize, 32u);
}
