// The level previews: each level of the data tree drawn in its cell as the
// game draws it (its floor, its blocks' pictures, its lava) under its number
// in the game's font, and the two pictures added to a texture file beside
// the textures it holds.

#include "FontRaster.h"
#include "LevelWriter.h"
#include "ListedImages.h"
#include "Previews.h"
#include "TexturePacker.h"

#include "file/BufferBinary.h"
#include "math/GameColors.h"
#include "support/TempFolder.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/level/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace levelwriter;

const std::string dataRoot = CORVANE_SOURCE_DIR "/data";
const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t d = previewDetail;

struct Pixel {
  int r, g, b, a;
};

Pixel at(const PixelBuffer &picture, uint32_t x, uint32_t y) {
  uint8_t r, g, b, a;
  picture.getPixel(x, y, r, g, b, a);
  return {r, g, b, a};
}

bool near(const Pixel &p, const Pixel &q, int by) {
  return std::abs(p.r - q.r) <= by && std::abs(p.g - q.g) <= by && std::abs(p.b - q.b) <= by;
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

// The catalogue's previews, drawn once for the tests that look at them.
struct Drawn {
  std::vector<LevelPlan> plans;
  PixelBuffer pictures[2];
  std::vector<std::string> errors;
  bool drawn = false;
};

const Drawn &drawn() {
  static Drawn *made = [] {
    auto *d = new Drawn;
    d->drawn = planLevels(dataRoot, d->plans, d->errors) &&
               drawPreviews(dataRoot, dejaVu, d->plans, d->pictures, d->errors);
    return d;
  }();
  return *made;
}

// A level's cell: its picture and the corner of its 64 x 96 cell.
struct Cell {
  const PixelBuffer &picture;
  uint32_t x, y;
};

Cell cellOf(uint32_t level) {
  return {drawn().pictures[level / 40], (level % 8) * 64 * d, ((level % 40) / 8) * 96 * d};
}

// The map below the number band.
template <typename Test> int countInMap(uint32_t level, Test test) {
  const Cell c = cellOf(level);
  return count(c.picture, c.x, c.y + previewNumberBand * d, 64 * d, (96 - previewNumberBand) * d,
               test);
}

// A listed picture's pixel, as the packer makes it.
Pixel listedPixel(const wchar_t *name, uint32_t x, uint32_t y) {
  texpack::ListedImages listed;
  String reason;
  EXPECT_TRUE(listed.read(String::fromUtf8((dataRoot + "/textures.!").c_str()), reason));
  const PixelBuffer *picture = listed.image(Symbol::intern(name), reason);
  EXPECT_NE(picture, nullptr);
  return picture ? at(*picture, x, y) : Pixel{-100, -100, -100, 0};
}

class LevelPreviews : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(drawn().drawn) << (drawn().errors.empty() ? "" : drawn().errors[0]);
    ASSERT_EQ(drawn().plans.size(), 70u);
  }
  void TearDown() override { LevelCatalogue::destroy(); }
};

} // namespace

TEST_F(LevelPreviews, EachLevelShowsItsBlocksPicturesInItsCell) {
  // Finer than the listed 512 x 512, so that a preview shown as large as the
  // window is not blown up from 64 x 96 pixels.
  static_assert(d >= 4);
  for (const PixelBuffer &picture : drawn().pictures) {
    EXPECT_EQ(picture.width(), 512u * d);
    EXPECT_EQ(picture.height(), 512u * d);
  }
  for (uint32_t level : {0u, 39u, 40u, 45u, 69u}) {
    // The middle of the first coloured block's picture somewhere below the
    // number.
    const LevelPlan &plan = drawn().plans[level];
    const PlacedBlock *coloured = nullptr;
    for (const PlacedBlock &block : plan.blocks)
      if (isColoured(block) && !coloured)
        coloured = &block;
    ASSERT_NE(coloured, nullptr) << level;
    const Symbol name = Block::textureName(coloured->kind, coloured->colour);
    const Pixel want = listedPixel(name.toString().c_str(), 32, 32);
    EXPECT_GT(countInMap(level, [&want](Pixel p) { return near(p, want, 2) && p.a == 255; }), 0)
        << level;
  }
  // Past the seventieth level the second picture holds the ground alone,
  // opaque, as all of both pictures are.
  const Pixel empty = at(drawn().pictures[1], (6 * 64 + 32) * d, (3 * 96 + 48) * d);
  const Pixel ground = at(drawn().pictures[1], (6 * 64 + 2) * d, (3 * 96 + 2) * d);
  EXPECT_EQ(empty.r, ground.r);
  EXPECT_EQ(empty.g, ground.g);
  EXPECT_EQ(empty.b, ground.b);
  for (const PixelBuffer &picture : drawn().pictures)
    EXPECT_TRUE(picture.isOpaque());
}

// The second level's floor is its light blue tiles and its bonus blocks
// are framed in white; the third's three pools show lava, which the second
// level, with orange and red blocks but no pool, does not.
TEST_F(LevelPreviews, FloorsBlocksAndLavaAreTheLevelsOwn) {
  ASSERT_EQ(drawn().plans[1].interior, "interiorSky");
  const Pixel sky[2] = {listedPixel(L"interiorSky", 0, 0), listedPixel(L"interiorSky", 20, 0)};
  const int mapArea = int(64 * (96 - previewNumberBand) * d * d);
  auto isSky = [&sky](Pixel p) { return near(p, sky[0], 3) || near(p, sky[1], 3); };
  EXPECT_GT(countInMap(1, isSky), mapArea / 3);
  EXPECT_EQ(countInMap(0, isSky), 0);

  // The bonus blocks' white frames: the level drawn alone, and again with
  // plain blocks in their place.
  LevelPlan framed = drawn().plans[1], plain = framed;
  int bonus = 0;
  for (PlacedBlock &block : plain.blocks)
    if (block.kind == Block::BONUS) {
      block.kind = Block::NORMAL;
      ++bonus;
    }
  ASSERT_EQ(bonus, 6);
  auto white = [](Pixel p) { return p.r > 245 && p.g > 245 && p.b > 245; };
  auto whiteOf = [&white](const LevelPlan &plan) {
    PixelBuffer pictures[2];
    std::vector<std::string> errors;
    EXPECT_TRUE(drawPreviews(dataRoot, dejaVu, {plan}, pictures, errors));
    return count(pictures[0], 0, previewNumberBand * d, 64 * d, (96 - previewNumberBand) * d,
                 white);
  };
  EXPECT_GT(whiteOf(framed), whiteOf(plain) + bonus * 200);

  ASSERT_EQ(drawn().plans[2].lavas.size(), 3u);
  auto lava = [](Pixel p) { return p.r > 200 && p.g > 90 && p.g < 190 && p.b < 70; };
  const int pools = countInMap(2, lava);
  EXPECT_GT(pools, 3 * 3 * 3 * 50);
  EXPECT_GT(pools, 10 * std::max(countInMap(1, lava), 1));
}

// A worm shows its neck: the level drawn with its worms' segments shows
// their shelled body's colour where the same level without them does not.
TEST_F(LevelPreviews, WormsShowTheirBodiesAsWellAsTheirHeads) {
  const LevelPlan *withWorm = nullptr;
  for (const LevelPlan &plan : drawn().plans)
    if (!plan.worms.empty() && !withWorm)
      withWorm = &plan;
  ASSERT_NE(withWorm, nullptr);
  LevelPlan headsOnly = *withWorm;
  uint32_t segments = 0;
  for (PlacedWorm &worm : headsOnly.worms) {
    segments += worm.segments;
    worm.segments = 0;
  }
  ASSERT_GT(segments, 0u);
  const Pixel shell = listedPixel(L"wormBodyUnbreakable", 32, 32);
  auto bodyOf = [&shell](const LevelPlan &plan) {
    PixelBuffer pictures[2];
    std::vector<std::string> errors;
    EXPECT_TRUE(drawPreviews(dataRoot, dejaVu, {plan}, pictures, errors));
    return count(pictures[0], 0, previewNumberBand * d, 64 * d, (96 - previewNumberBand) * d,
                 [&shell](Pixel p) { return near(p, shell, 12); });
  };
  EXPECT_GT(bodyOf(*withWorm), bodyOf(headsOnly) + int(segments) * 20);
}

// A bonus block shows the "2" the game writes on it, in the block's colour
// at half strength: right of and above its middle as in the game, and in a
// level drawn too small for the font's strokes, a digit of whole pixels in
// its middle, so that it reads.
TEST_F(LevelPreviews, BonusBlocksShowTheirNumber) {
  // The levels with bonus blocks drawn largest and smallest.
  uint32_t largest = 0, smallest = 0;
  float largestCell = 0.0f, smallestCell = 1e9f;
  for (uint32_t level = 0; level < drawn().plans.size(); ++level) {
    const LevelPlan &plan = drawn().plans[level];
    bool bonus = false;
    for (const PlacedBlock &block : plan.blocks)
      bonus = bonus || block.kind == Block::BONUS;
    const float cell = previewFrame(plan, level).cell;
    if (bonus && cell > largestCell) {
      largest = level;
      largestCell = cell;
    }
    if (bonus && cell < smallestCell) {
      smallest = level;
      smallestCell = cell;
    }
  }
  // The font's digit, 0.63 of a cell high, in the one; whole pixels in the
  // other.
  ASSERT_GE(0.63f * largestCell, 2.0f * d);
  ASSERT_LT(0.63f * smallestCell, 2.0f * d);
  for (uint32_t level : {largest, smallest}) {
    const LevelPlan &plan = drawn().plans[level];
    const PreviewFrame frame = previewFrame(plan, level);
    const Cell c = cellOf(level);
    int blocks = 0;
    for (const PlacedBlock &block : plan.blocks) {
      if (block.kind != Block::BONUS)
        continue;
      ++blocks;
      const math::Color tint = colorValue(block.colour);
      const math::PackedColor half(math::Color(0.5f * tint.r, 0.5f * tint.g, 0.5f * tint.b, 1.0f));
      const Pixel ink{half.r, half.g, half.b, 255};
      // Within the block's coloured middle, clear of its edge.
      const float cx = frame.x(float(block.column) + 1.0f);
      const float cy = frame.y(float(block.row) + 1.0f);
      const float reach = std::max(0.72f * frame.cell, 4.0f);
      int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, inked = 0;
      for (int y = int(cy - reach); y <= int(cy + reach); ++y)
        for (int x = int(cx - reach); x <= int(cx + reach); ++x)
          if (near(at(c.picture, uint32_t(x), uint32_t(y)), ink, 8)) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
            ++inked;
          }
      ASSERT_GE(y1, 0) << "level " << level << " block at " << block.column << "," << block.row;
      const float high = float(y1 - y0 + 1), middleX = 0.5f * float(x0 + x1 + 1),
                  middleY = 0.5f * float(y0 + y1 + 1);
      if (level == largest) {
        EXPECT_NEAR(high, 0.63f * frame.cell, 3.0f) << level;
        EXPECT_GT(middleX, cx + 0.3f * frame.cell) << level;
        EXPECT_LT(middleY, cy - 0.15f * frame.cell) << level;
      } else {
        // Crisp: the eleven or fifteen pixels of the digit, six or seven
        // high.
        EXPECT_GE(inked, 11) << level;
        EXPECT_GE(high, 6.0f) << level;
        EXPECT_LE(high, 7.0f) << level;
        EXPECT_NEAR(middleX, cx, 1.0f) << level;
        EXPECT_NEAR(middleY, cy, 1.0f) << level;
      }
    }
    EXPECT_GT(blocks, 0) << level;
  }
}

// The number is the font's: the number as the font maker draws it in the
// same font and size, white in a dark rim, pixel for pixel.
TEST_F(LevelPreviews, TheNumberIsWrittenInTheGamesFont) {
  for (uint32_t level : {0u, 2u, 45u, 69u}) {
    fontmake::TextPicture text;
    text.text = String::toString(unsigned(level + 1));
    text.pixelHeight = 17.0f * float(d);
    text.rim = int(d);
    PixelBuffer number;
    String reason;
    ASSERT_TRUE(fontmake::rasterizeText(String::fromUtf8(dejaVu.c_str()), text, number, reason));
    const int full = count(number, 0, 0, number.width(), number.height(), [](Pixel p) {
      return p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255;
    });
    ASSERT_GT(full, 50);
    // Where the number's first full-white pixel lies in the band, the whole
    // number lies: each of its opaque pixels (fill or rim) is the band's.
    const Cell c = cellOf(level);
    const uint32_t bandHeight = previewNumberBand * d;
    auto firstWhite = [](const PixelBuffer &picture, uint32_t x0, uint32_t y0, uint32_t w,
                         uint32_t h, uint32_t &x, uint32_t &y) {
      for (y = y0; y < y0 + h; ++y)
        for (x = x0; x < x0 + w; ++x) {
          const Pixel p = at(picture, x, y);
          if (p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255)
            return true;
        }
      return false;
    };
    uint32_t nx = 0, ny = 0, bx = 0, by = 0;
    ASSERT_TRUE(firstWhite(number, 0, 0, number.width(), number.height(), nx, ny));
    ASSERT_TRUE(firstWhite(c.picture, c.x, c.y, 64 * d, bandHeight, bx, by)) << level;
    int opaque = 0, matching = 0;
    for (uint32_t y = 0; y < number.height(); ++y)
      for (uint32_t x = 0; x < number.width(); ++x) {
        const Pixel p = at(number, x, y);
        const int64_t px = int64_t(bx) + int64_t(x) - int64_t(nx);
        const int64_t py = int64_t(by) + int64_t(y) - int64_t(ny);
        if (p.a != 255 || px < c.x || py < c.y || px >= c.x + 64 * d || py >= c.y + bandHeight)
          continue;
        ++opaque;
        // The fill white as it is, the rim and the blends between as dark.
        const Pixel drawn = at(c.picture, uint32_t(px), uint32_t(py));
        const bool fill = p.r == 255 && p.g == 255 && p.b == 255;
        matching += fill ? near(drawn, p, 0) : drawn.r + drawn.g + drawn.b <= p.r + p.g + p.b + 60;
      }
    EXPECT_GT(opaque, full) << level;
    EXPECT_EQ(matching, opaque) << level;
    // And nothing else in the band is as white.
    EXPECT_EQ(count(c.picture, c.x, c.y, 64 * d, bandHeight,
                    [](Pixel p) { return p.r == 255 && p.g == 255 && p.b == 255; }),
              full)
        << level;
  }
}

TEST(LevelPreviewsRefused, AMissingPictureOrFontIsNamed) {
  std::vector<LevelPlan> plans;
  std::vector<std::string> errors;
  ASSERT_TRUE(planLevels(dataRoot, plans, errors));
  plans.resize(1);
  plans[0].interior = "interiorNowhere";
  PixelBuffer pictures[2];
  EXPECT_FALSE(drawPreviews(dataRoot, dejaVu, plans, pictures, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("interiorNowhere"), std::string::npos) << errors[0];

  errors.clear();
  plans[0].interior = "interiorSky";
  EXPECT_FALSE(drawPreviews(dataRoot, "/nonexistent/font.ttf", plans, pictures, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("font.ttf"), std::string::npos) << errors[0];

  errors.clear();
  EXPECT_FALSE(drawPreviews("/nonexistent", dejaVu, plans, pictures, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("textures.!"), std::string::npos) << errors[0];
  LevelCatalogue::destroy();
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
