// The terrain's data file, its strips as exact index lists, its queries and
// its light queries.

#include "IslandMaker.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "game/ObjectFactory.h"
#include "quip/Dictionary.h"
#include "quip/Parser.h"
#include "support/TempFolder.h"
#include "surface/PixelBuffer.h"
#include "terrain/Grid.h"
#include "texture/TextureSimple.h"
#include "video/RenderKeywords.h"
#include "world/SceneObjects.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testing_support::TempFolder;

namespace {

// Widens each 16-bit index into an int vector, so EXPECT_EQ can compare the result with a brace
// list and print both sides when they differ.
std::vector<int> list(const container::Vector<uint16_t> &indices) {
  return std::vector<int>(indices.data(), indices.data() + indices.size());
}

// A rows x columns map of the heights (row-major), one unit apart.
void setHeights(terrain::Grid &grid, int rows, int columns, const std::vector<float> &heights) {
  // Heights are read row-major: for a 3 x 3 map, heights[4] is row 1, column 1, the centre vertex.
  HeightMap map(math::Size2i(rows, columns), math::Vector3(1, 1, 1));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      map.setHeight(i, j, heights[size_t(i * columns + j)]);
  grid.setHeightMap(map, math::Vector3(1, 1, 1));
}

// Builds the string from the explicit size, so zero bytes inside the data survive and two buffers
// compare byte for byte.
std::string bytesOf(const file::BufferBinary &b) {
  return std::string(reinterpret_cast<const char *>(b.data()), b.size());
}

// A world over a database rooted in a folder of its own.
struct TerrainFiles : testing::Test {
  // Members are built in declaration order. The database takes the folder's path and the world
  // takes the database, so this order must stay as it is.
  TempFolder folder;
  Database database{Symbol::intern(L"terrainTest"), folder.wide()};
  World world{&database, Symbol::intern(L"w"), String(L"worlds/w")};

  // Runs after all three members exist and gives the world folder a world file that holds an empty
  // dictionary.
  TerrainFiles() { folder.write("worlds/w/world.!", "()"); }

  // An island of the size in a grid named "island" of this world.
  void makeIsland(terrain::Grid &grid, uint32_t size) {
    // The name decides the data file's name: writeDataFile below writes worlds/w/island.dat.
    grid.setName(Symbol::intern(L"island"));
    terraingen::IslandSettings settings;
    settings.size = size;
    terraingen::makeIsland(grid, settings);
  }
  // Returns everything run wrote to stderr, so callers can look for "WARNING" and the file name in
  // the text. gtest's capture cannot be nested, so run must not call captured itself.
  static std::string captured(const std::function<void()> &run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
  }
};

} // namespace

// Each case builds a size x size grid, turns the listed cells' diagonals, and compares layer 0's
// index lists with exact expectations. Vertex (r, c) has index r * size + c.
TEST(TerrainStrips, ExactIndexListsOfSkippedCellsAndTurningDiagonals) {
  struct Case {
    const char *what;
    int size;
    std::vector<float> heights;
    std::vector<std::pair<int, int>> turned; // cells whose diagonal is set
    std::vector<int> above, below;
  };
  // Equal positive heights keep every cell of the 4 x 4 grid on one side, so all of it goes into
  // the above list.
  const std::vector<float> dry4(16, 1.0f);
  // In case one, a row of cells runs in pairs, lower row first: 4,0,5,1,... Rows are joined by
  // doubling the last index of one row and the first of the next (3,3,8,8). In case two, only
  // vertex 8 is low, so row 1 stops at 6,3,7,4 before cell (1,1). In case three, cell (1,1) lies
  // wholly below and gives 7,4,8,5, while every other cell crosses.
  const Case cases[] = {
      {"a turned diagonal repeats the second-to-last index",
       4,
       dry4,
       {{0, 1}},
       {4, 0,  5, 1,  5, 2, 6,  2,  7, 3,  3, 8,  8,  4,  9,
        5, 10, 6, 11, 7, 7, 12, 12, 8, 13, 9, 14, 10, 15, 11},
       {}},
      {"a cell crossing the water closes its row's strip and shows in neither pass",
       3,
       {1, 1, 1, 1, 1, 1, 1, 1, -1},
       {},
       {3, 0, 4, 1, 5, 2, 2, 6, 6, 3, 7, 4},
       {}},
      {"a submerged corner cell: its strip below, nothing above",
       3,
       {1, 1, 1, 1, -1, -1, 1, -1, -1},
       {},
       {},
       {7, 4, 8, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    terrain::Grid grid;
    setHeights(grid, c.size, c.size, c.heights);
    for (const auto &cell : c.turned)
      grid.setCellDiagonal(cell.first, cell.second, true);
    // The index lists are only filled here, after the heights and diagonals are set.
    grid.prepareBuffers();
    EXPECT_EQ(list(grid.layer(0).indicesAbove()), c.above);
    EXPECT_EQ(list(grid.layer(0).indicesBelow()), c.below);
  }
}

TEST_F(TerrainFiles, AGeneratedFileReadsBackByteForByteAndThroughTheWorldsFolder) {
  // Built with the world so that writeDataFile has a folder to write into.
  terrain::Grid made(&world);
  makeIsland(made, 64);
  ASSERT_NE(made.coastline(), nullptr);
  // Both layers are generated with non-empty shore meshes, so the file carries mesh records and
  // not just empty counts.
  EXPECT_GT(made.layer(0).shoreMeshes[0].vertexCount(), 0u);
  EXPECT_GT(made.layer(1).shoreMeshes[1].vertexCount(), 0u);
  file::BufferBinary first;
  made.writeData(first);
  ASSERT_TRUE(made.writeDataFile());
  // The file on disk must match the in-memory write exactly.
  EXPECT_EQ(folder.read("worlds/w/island.dat"), bytesOf(first));
  made.setName(Symbol());

  // A grid of the world's script reads it at the end of its read.
  terrain::Grid read(&world);
  // Reading this script dictionary pulls in island.dat through the world's folder. The script
  // gives two empty layer dictionaries and a scale, and a successful read must warn of nothing.
  std::string err = captured([&] {
    quip::Dictionary d;
    d.set(Symbol::intern(L"name"), quip::Token(Symbol::intern(L"island"), false));
    quip::Array layers(2);
    layers.set(quip::Token(quip::Dictionary()), 0);
    layers.set(quip::Token(quip::Dictionary()), 1);
    d.set(Symbol::intern(L"layers"), quip::Token(layers, false));
    d.set(Symbol::intern(L"scale"), quip::toToken(math::Vector3(2, 1, 2)));
    read.read(d);
  });
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
  // 64 rows can only come from the data file, because the dictionary holds no heights.
  EXPECT_EQ(read.rows(), 64u);
  file::BufferBinary second;
  read.writeData(second);
  // Writing the read grid again gives the same bytes, which proves the round trip is lossless.
  EXPECT_EQ(bytesOf(second), bytesOf(first));

  // Read again without "layers": the layers stay and the file is read for
  // them again.
  read.layer(1).name = Symbol::intern(L"kept");
  read.layer(1).colors[0] = math::Color(0.0f, 0.0f, 0.0f, 0.0f);
  quip::Dictionary noLayers;
  noLayers.set(Symbol::intern(L"scale"), quip::toToken(math::Vector3(2, 1, 2)));
  read.read(noLayers);
  ASSERT_EQ(read.layerCount(), 2u);
  EXPECT_EQ(read.layer(1).name, Symbol::intern(L"kept"));
  EXPECT_EQ(read.layer(1).colors[0], made.layer(1).colors[0]);
  read.setName(Symbol());
}

TEST_F(TerrainFiles, EveryTruncationIsRefusedWholeWithAWarning) {
  terrain::Grid made(&world);
  makeIsland(made, 64);
  file::BufferBinary whole;
  made.writeData(whole);
  const std::string bytes = bytesOf(whole);
  made.setName(Symbol());

  // The grid starts with a 2 x 2 map and an extra layer. Each refused read must leave no height,
  // no coastline and no layer colours behind.
  terrain::Grid grid;
  grid.setHeightMap(HeightMap(math::Size2i(2, 2), math::Vector3(1, 1, 1)), math::Vector3(2, 1, 2));
  grid.addLayer();
  // Around the end of every record and field, and a stride through the
  // bulk of each: every kind of length short of the whole.
  std::vector<uint32_t> ends;
  file::BufferBinary part;
  made.heightMap()->write(part);
  // 9 is the height record's header: one version byte plus the 4-byte row and column counts, as
  // the writer lambda in the next test lays them out.
  ends.push_back(9);
  ends.push_back(part.size());
  // The offsets in part lack the file's 4-byte layer count, so each end inside the whole file is
  // shifted by 4.
  ends.push_back(part.size() + 4);
  for (uint32_t l = 0; l < made.layerCount(); ++l) {
    // A point inside a layer's colours: 64 x 64 vertices of four floats each is 16 bytes a vertex.
    ends.push_back(part.size() + 4 + 64 * 64 * 16);
    made.layer(l).writeBinary(part);
    ends.push_back(part.size() + 4);
  }
  // Coastline vertices take 24 bytes each, so this length lands before the coastline's vertex data
  // begins.
  ends.push_back(uint32_t(bytes.size()) - made.coastline()->mesh.vertexCount() * 24 - 100);
  std::vector<uint32_t> lengths;
  for (uint32_t n = 0; n < 16; ++n)
    lengths.push_back(n);
  // No end is below 9, so end - 3 cannot wrap round the unsigned range.
  for (uint32_t end : ends)
    for (uint32_t n = end - 3; n <= end + 3; ++n)
      lengths.push_back(n);
  for (uint32_t n = 16; n < bytes.size(); n += 24989)
    lengths.push_back(n);
  for (uint32_t tail = 1; tail < 130; ++tail)
    lengths.push_back(uint32_t(bytes.size()) - tail);
  for (uint32_t n : lengths) {
    file::BufferBinary cut;
    // Copies only the first n bytes. The seek rewinds so that readData starts at the first byte.
    cut.receiveBytes(bytes.data(), n);
    cut.seek(0);
    std::string err = captured([&] { EXPECT_FALSE(grid.readData(cut, String(L"cut.dat"))) << n; });
    EXPECT_NE(err.find("WARNING"), std::string::npos) << n;
    EXPECT_NE(err.find("cut.dat"), std::string::npos) << n;
    float height = 0;
    EXPECT_FALSE(grid.heightAt(math::Vector3(0, 0, 0), height)) << n;
    EXPECT_EQ(grid.coastline(), nullptr);
    EXPECT_TRUE(grid.layer(0).colors.isEmpty());
  }
  // After every refusal the same grid still accepts the whole file, so a failed read does not
  // leave the grid unable to read.
  file::BufferBinary full;
  full.receiveBytes(bytes.data(), uint32_t(bytes.size()));
  full.seek(0);
  EXPECT_TRUE(grid.readData(full, String(L"whole.dat")));
  EXPECT_EQ(grid.rows(), 64u);
}

TEST_F(TerrainFiles, CountsBeyondTheBytesOrTheIndexRangeAreRefused) {
  struct Case {
    const char *what;
    std::function<void(file::BufferBinary &)> write;
    bool accepted;
  };
  // A height record has a version byte 1, rows, columns, rows x columns floats, and then one byte
  // per cell. A 2 x 2 map has 4 floats and 1 cell byte.
  auto heights = [](file::BufferBinary &b, uint32_t rows, uint32_t columns) {
    file::write((unsigned char)1, b);
    file::write((unsigned int)rows, b);
    file::write((unsigned int)columns, b);
    for (uint32_t k = 0; k < rows * columns; ++k)
      file::write(1.0f, b);
    // Guards rows - 1 against wrapping when a side is 0. That would turn (0 - 1) x 4 into a huge
    // count.
    uint32_t cells = rows > 1 && columns > 1 ? (rows - 1) * (columns - 1) : 0;
    for (uint32_t k = 0; k < cells; ++k)
      file::write((unsigned char)0, b);
  };
  auto mesh = [](file::BufferBinary &b, uint32_t count) { file::write((unsigned int)count, b); };
  // A layer record holds four floats per vertex, followed by two mesh counts of 0.
  auto layer = [&](file::BufferBinary &b, uint32_t vertices) {
    for (uint32_t k = 0; k < vertices * 4; ++k)
      file::write(0.5f, b);
    mesh(b, 0);
    mesh(b, 0);
  };
  const Case cases[] = {
      {"257 x 256 vertices wrap 16-bit indices",
       [&](file::BufferBinary &b) {
         // 257 x 256 is 65792 vertices, more than a 16-bit index can reach (65536).
         heights(b, 257, 256);
         file::write((unsigned int)0, b);
       },
       false},
      {"a layer count past the bytes left",
       [&](file::BufferBinary &b) {
         heights(b, 2, 2);
         // Claims 2^30 layers, while only one small layer record follows.
         file::write((unsigned int)0x40000000, b);
         layer(b, 4);
       },
       false},
      {"a mesh count past the bytes left",
       [&](file::BufferBinary &b) {
         heights(b, 2, 2);
         file::write((unsigned int)1, b);
         for (uint32_t k = 0; k < 16; ++k)
           file::write(0.5f, b);
         // 0x0AAAAAAB x 24 is 0x100000008, which wraps to 8 in 32 bits. A check on the wrapped
         // product would see only 8 bytes needed.
         mesh(b, 0x0AAAAAAB); // x 24 wraps 32 bits
       },
       false},
      {"a side of 0: no cells, nothing wraps",
       [&](file::BufferBinary &b) {
         // Zero rows give no heights and no cell bytes. One empty layer and a final 0 byte follow,
         // and the record is accepted.
         heights(b, 0, 5);
         file::write((unsigned int)1, b);
         layer(b, 0);
         file::write((unsigned char)0, b);
       },
       true},
      {"a height that is not a number",
       [&](file::BufferBinary &b) {
         file::write((unsigned char)1, b);
         file::write((unsigned int)1, b);
         file::write((unsigned int)1, b);
         file::write(std::nanf(""), b);
         file::write((unsigned int)0, b);
         file::write((unsigned char)0, b);
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The grid starts with a 2 x 2 map, so the empty queries afterwards come from the read, not
    // from a grid that was empty from the start.
    terrain::Grid grid;
    grid.setHeightMap(HeightMap(math::Size2i(2, 2), math::Vector3(1, 1, 1)),
                      math::Vector3(1, 1, 1));
    file::BufferBinary b;
    c.write(b);
    b.seek(0);
    std::string err = captured([&] { EXPECT_EQ(grid.readData(b, String(L"t.dat")), c.accepted); });
    // A warning appears exactly when the read is refused.
    EXPECT_EQ(err.find("WARNING") != std::string::npos, !c.accepted) << err;
    float height = 0;
    EXPECT_FALSE(grid.heightAt(math::Vector3(0, 0, 0), height));
    grid.prepareBuffers();
    EXPECT_TRUE(grid.layer(0).indicesAbove().isEmpty());
  }
}

TEST_F(TerrainFiles, AnotherVersionOrANumberThatIsNotFiniteIsRefusedNamingItsRecord) {
  terrain::Grid made(&world);
  makeIsland(made, 8);
  ASSERT_EQ(made.layerCount(), 2u);
  ASSERT_NE(made.coastline(), nullptr);
  ASSERT_GT(made.coastline()->mesh.vertexCount(), 0u);
  file::BufferBinary whole;
  made.writeData(whole);
  const std::string bytes = bytesOf(whole);
  made.setName(Symbol());
  file::BufferBinary part;
  made.heightMap()->write(part);
  // The first layer record starts after the height record and the 4-byte layer count.
  const uint32_t layers = part.size() + 4;
  made.layer(0).writeBinary(part);
  const uint32_t secondLayer = part.size() + 4;
  made.layer(1).writeBinary(part);
  // After the layers: the 7 x 7 mask, the coastline flag and its vertex count.
  const uint32_t coastline = part.size() + 4 + 49 + 1 + 4;

  struct Case {
    const char *what;
    uint32_t at;
    std::vector<unsigned char> patch;
    const char *message;
  };
  const float nan = std::nanf(""), infinity = INFINITY;
  // Returns the float's four bytes as they lie in memory, to be laid over the file unchanged.
  auto floatBytes = [](float f) {
    unsigned char b[4];
    std::memcpy(b, &f, 4);
    return std::vector<unsigned char>(b, b + 4);
  };
  const Case cases[] = {
      {"version 2", 0, {2}, "the height map record has version 2, not 1"},
      {"version 0", 0, {0}, "the height map record has version 0, not 1"},
      {"a NaN colour of layer 0", layers + 4, floatBytes(nan),
       "layer record 0 holds a number that is not finite"},
      {"an infinite colour of layer 1", secondLayer + 8, floatBytes(infinity),
       "layer record 1 holds a number that is not finite"},
      {"a NaN coastline position", coastline, floatBytes(nan), "the coastline record"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    // Patches a copy, so each case damages only its own bytes.
    std::memcpy(&damaged[c.at], c.patch.data(), c.patch.size());
    terrain::Grid grid(&world);
    grid.addLayer();
    grid.addLayer();
    file::BufferBinary in;
    in.receiveBytes(damaged.data(), uint32_t(damaged.size()));
    in.seek(0);
    std::string err = captured([&] { EXPECT_FALSE(grid.readData(in, String(L"island.dat"))); });
    EXPECT_NE(err.find("island.dat"), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // A refused read must not keep a coastline, even one read before the damaged part.
    EXPECT_EQ(grid.coastline(), nullptr);
  }
}

TEST_F(TerrainFiles, LayerRecordsBeyondTheGridsAreDroppedAndMissingOnesStayWhite) {
  terrain::Grid made(&world);
  makeIsland(made, 8);
  file::BufferBinary two;
  made.writeData(two);
  // The third layer's first colour is set to blue, so it differs from the white of a fresh layer.
  made.addLayer().colors[0] = math::Color(0.0f, 0.0f, 1.0f, 1.0f);
  file::BufferBinary three;
  made.writeData(three);
  made.setName(Symbol());

  terrain::Grid one;
  one.setHeightMap(HeightMap(math::Size2i(2, 2), math::Vector3(1, 1, 1)), math::Vector3(2, 1, 2));
  three.seek(0);
  // One layer reads three records: it warns, keeps the first record, and must still step over the
  // other two to reach the coastline.
  std::string err = captured([&] { EXPECT_TRUE(one.readData(three, String(L"three.dat"))); });
  EXPECT_NE(err.find("3 layer records for 1 layers"), std::string::npos) << err;
  EXPECT_EQ(one.layer(0).colors[5], made.layer(0).colors[5]);
  ASSERT_NE(one.coastline(), nullptr); // read past the dropped records

  terrain::Grid four;
  four.setHeightMap(HeightMap(math::Size2i(2, 2), math::Vector3(1, 1, 1)), math::Vector3(2, 1, 2));
  for (int k = 0; k < 3; ++k)
    four.addLayer();
  two.seek(0);
  // Four layers get only two records. The layers without a record get 64 white colours (8 x 8
  // vertices) and an empty shore mesh.
  err = captured([&] { EXPECT_TRUE(four.readData(two, String(L"two.dat"))); });
  EXPECT_NE(err.find("2 layer records for 4 layers"), std::string::npos) << err;
  EXPECT_EQ(four.layer(1).colors[5], made.layer(1).colors[5]);
  EXPECT_EQ(four.layer(3).colors.size(), 64u);
  EXPECT_EQ(four.layer(3).colors[5], math::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(four.layer(3).shoreMeshes[0].vertexCount(), 0u);
}

TEST_F(TerrainFiles, AMissingFileWarnsAndLeavesTheTerrainEmpty) {
  // Registers the scene object makers that ObjectFactory::create looks up by class, including
  // "terrain".
  installSceneObjects();
  quip::Dictionary d;
  d.set(Symbol::intern(L"class"), quip::Token(Symbol::intern(L"terrain"), false));
  d.set(Symbol::intern(L"name"), quip::Token(Symbol::intern(L"nowhere"), false));
  game::Object3D *object = nullptr;
  std::string err = captured([&] { object = game::ObjectFactory::instance()->create(&world, d); });
  ASSERT_NE(object, nullptr);
  auto *grid = dynamic_cast<terrain::Grid *>(object);
  ASSERT_NE(grid, nullptr);
  // The warning names the file path built from the world folder and the object's name.
  EXPECT_NE(err.find("worlds/w/nowhere.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
  float height = 0;
  math::Vector3 hit;
  EXPECT_FALSE(grid->heightAt(math::Vector3(), height));
  EXPECT_FALSE(
      grid->intersectSegment(math::Vector3(0, 10, 0), math::Vector3(0, -10, 0), nullptr, hit));
  // Preparing buffers for an empty grid must not fail.
  grid->prepareBuffers();
  quip::Dictionary written;
  // An empty grid still writes waterLevel and layers, but not useCoastline.
  grid->write(written);
  EXPECT_NE(written.lookup(Symbol::intern(L"waterLevel")), nullptr);
  EXPECT_NE(written.lookup(Symbol::intern(L"layers")), nullptr);
  EXPECT_EQ(written.lookup(Symbol::intern(L"useCoastline")), nullptr);
  object->setName(Symbol());
  delete object;
  // Unsets the terrain maker so that it does not outlive this test.
  game::ObjectFactory::instance()->setMaker(Symbol::intern(L"terrain"), nullptr);
}

TEST(TerrainQueries, HandValuesInOneTable) {
  // 3 x 3, one unit apart, centred: heights rise along rows (x).
  terrain::Grid grid;
  // Row r has height r. With the translation of y 5, the centre vertex stands at world height 6.
  setHeights(grid, 3, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2});
  grid.transform().translation = math::Vector3(10, 5, 0);
  grid.attach();
  grid.layer(0).colors[4] = math::Color(1.0f, 0.0f, 0.0f, 1.0f); // the centre red
  terrain::Layer &top = grid.addLayer();
  for (math::Color &c : top.colors)
    c = math::Color(0.0f, 0.0f, 1.0f, 0.5f);

  // The centre is red (1, 0, 0, 1) below and (0, 0, 1, 0.5) above. With normal blending that gives
  // 0.5 blue + 0.5 red, premultiplied gives blue + 0.5 red, additive gives 0.5 blue + red,
  // modulate gives blue x red = 0, and accumulate gives blue + red.
  const struct {
    int blend;
    math::Color expected; // at the centre: red below, half blue above
  } blends[] = {
      {video::BLEND_SOURCE_ONLY, {0.0f, 0.0f, 1.0f, 0.5f}},
      {video::BLEND_NORMAL, {0.5f, 0.0f, 0.5f, 1.0f}},
      {video::BLEND_PREMULTIPLIED, {0.5f, 0.0f, 1.0f, 1.0f}},
      {video::BLEND_ADDITIVE, {1.0f, 0.0f, 0.5f, 1.0f}},
      {video::BLEND_MODULATE, {0.0f, 0.0f, 0.0f, 1.0f}},
      {video::BLEND_ACCUMULATE, {1.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const auto &b : blends) {
    SCOPED_TRACE(b.blend);
    top.renderPass.blend = b.blend;
    math::Color color;
    ASSERT_TRUE(grid.colorAt(math::Vector3(10, 0, 0), false, color));
    EXPECT_NEAR(color.r, b.expected.r, 1e-5f);
    EXPECT_NEAR(color.g, b.expected.g, 1e-5f);
    EXPECT_NEAR(color.b, b.expected.b, 1e-5f);
    EXPECT_NEAR(color.a, b.expected.a, 1e-5f);
  }

  // Textures sampled at s = 1 read the last column, not one past it.
  top.renderPass.blend = video::BLEND_NORMAL;
  for (math::Color &c : top.colors)
    c.a = 0.0f; // passed over
  PixelBuffer *pixels = new PixelBuffer;
  // Texels: (0,0) white, (1,0) red, (0,1) green and (1,1) blue.
  pixels->create(2, 2, PixelBuffer::RGBA8888);
  pixels->setPixel(0, 0, 255, 255, 255, 255);
  pixels->setPixel(1, 0, 255, 0, 0, 255);
  pixels->setPixel(0, 1, 0, 255, 0, 255);
  pixels->setPixel(1, 1, 0, 0, 255, 255);
  TextureSimple texture(nullptr, Symbol::intern(L"probe"), pixels);
  grid.layer(0).renderPass.texture = &texture;
  for (math::Color &c : grid.layer(0).colors)
    c = math::Color(1.0f, 1.0f, 1.0f, 1.0f);
  grid.layer(0).textureScale = math::Vector2(2.0f, 2.0f); // one unit a texture
  math::Color color;
  ASSERT_TRUE(grid.colorAt(math::Vector3(10, 0, 0), true, color)); // s = t = 1
  EXPECT_EQ(color, math::Color(0.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_TRUE(grid.colorAt(math::Vector3(9.25f, 0, -0.25f), true, color)); // (0.25, 0.75)
  EXPECT_EQ(color, math::Color(0.0f, 1.0f, 0.0f, 1.0f));
  // With its flag false, colorAt leaves the texture out and gives back the white vertex colour.
  ASSERT_TRUE(grid.colorAt(math::Vector3(10, 0, 0), false, color));
  EXPECT_EQ(color, math::Color(1.0f, 1.0f, 1.0f, 1.0f));
  grid.layer(0).renderPass.texture = nullptr;

  float height = 0;
  // Local x 0.5 lies halfway between row 1 (height 1) and row 2 (height 2). That gives 1.5, plus
  // the y translation of 5, which is 6.5.
  EXPECT_TRUE(grid.heightAt(math::Vector3(10.5f, 0, 0), height));
  EXPECT_FLOAT_EQ(height, 6.5f);
  EXPECT_FALSE(grid.heightAt(math::Vector3(0, 0, 0), height));
  // A failed query leaves its output as it was.
  EXPECT_FLOAT_EQ(height, 6.5f); // untouched

  float fraction = -1;
  math::Vector3 hit;
  ASSERT_TRUE(
      grid.intersectSegment(math::Vector3(10, 15, 0), math::Vector3(10, -5, 0), &fraction, hit));
  EXPECT_NEAR(hit.y, 6.0f, 1e-4f);
  EXPECT_NEAR(fraction, 0.45f, 1e-4f);
  EXPECT_FALSE(
      grid.intersectSegment(math::Vector3(50, 15, 0), math::Vector3(50, -5, 0), &fraction, hit));

  math::Vector3 point, normal;
  // Off the grid, the plane is the grid's origin with an upward normal.
  grid.surfacePlaneAt(math::Vector3(100, 0, 100), point, normal);
  EXPECT_EQ(point, math::Vector3(10, 5, 0));
  EXPECT_EQ(normal, math::Vector3(0, 1, 0));
  // The height rises 1 per unit along x, so the normal is (-1, 1, 0) / sqrt(2).
  grid.surfacePlaneAt(math::Vector3(10.5f, 0, 0.5f), point, normal);
  EXPECT_NEAR(normal.y, 1.0f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(normal.x, -1.0f / std::sqrt(2.0f), 1e-3f);

  // Off the grid, every row, column and texture scale in the range is 0.
  terrain::Grid::CellRange none = grid.cellRange(math::Vector3(0, 0, 0), 0.0f, 1.0f);
  EXPECT_EQ(none.rowLow + none.rowHigh + none.columnLow + none.columnHigh, 0);
  EXPECT_EQ(none.textureScale.x + none.textureScale.y, 0.0f);
  terrain::Grid::CellRange box = grid.cellRange(math::Vector3(0.2f, 0, -0.2f), 0.5f, 10.0f);
  EXPECT_EQ(box.rowLow, 0);
  EXPECT_EQ(box.rowHigh, 2);
  EXPECT_EQ(box.columnLow, 0);
  EXPECT_EQ(box.columnHigh, 2);
  EXPECT_FLOAT_EQ(box.textureScale.x, 1.0f);

  terrain::TerrainInterface::Bounds bounds = grid.localBounds();
  // Local x and z run from -1 to 1 and heights from 0 to 2. The translation does not enter these
  // bounds.
  EXPECT_EQ(bounds.centre, math::Vector3(0, 1, 0));
  EXPECT_EQ(bounds.halfExtents, math::Vector3(1, 1, 1));
}

TEST(TerrainLight, UnderwaterFilterShadowsAndTheirEdgeCases) {
  terrain::Grid grid;
  grid.setWaterLevel(0.0f);
  const math::Color light(1.0f, 0.8f, 0.6f, 0.5f);
  // The filter is off here, so light passes through unchanged.
  EXPECT_EQ(grid.filterUnderwaterLight(-1.0f, light), light); // filter off
  grid.filterUnderwaterLightOn = true;
  grid.underwaterLightMaxDepth[0] = 0.0f;
  grid.underwaterLightMaxDepth[1] = 4.0f;
  grid.underwaterLightMaxDepth[2] = 1.0f;
  EXPECT_EQ(grid.filterUnderwaterLight(0.0f, light), light); // at the level
  // Each channel is scaled by 1 - depth / maxDepth, with a depth of 1. Red, with a max of 0,
  // becomes 0. Green becomes 0.8 x 0.75 = 0.6. Blue becomes 0.6 x 0 = 0. Alpha is kept.
  math::Color deep = grid.filterUnderwaterLight(-1.0f, light);
  EXPECT_EQ(deep, math::Color(0.0f, 0.6f, 0.0f, 0.5f));
  EXPECT_EQ(grid.filterUnderwaterLight(-0.001f, light).r, 0.0f); // depth 0 blacks red

  // A 5 x 3 grid along rows: flat at 0 but a wall of 3 at row 1.
  setHeights(grid, 5, 3, {0, 0, 0, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Lighting records are prepared before a light direction is set on them.
  grid.prepareLighting();
  grid.setLightDirection(math::Vector2(0.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(2, 1).lightHeight, 2.0f);
  grid.setLightDirection(math::Vector2(0.0005f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(2, 1).lightHeight, 0.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(1, 1).lightHeight, 3.0f);

  // Towards a light up at -x at 45 degrees: the wall's shadow runs down the
  // rows after it, one unit lower a row, at most depth below it.
  grid.setLightDirection(math::Vector2(-1.0f, 1.0f), 10.0f);
  // The wall sits at row 1 with height 3. Each row further along the light drops by one unit until
  // it reaches 0 at row 4.
  EXPECT_FLOAT_EQ(grid.lightRecord(1, 1).lightHeight, 3.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(2, 1).lightHeight, 2.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(3, 1).lightHeight, 1.0f);
  EXPECT_FLOAT_EQ(grid.lightRecord(4, 1).lightHeight, 0.0f);
  EXPECT_EQ(grid.lightAt(math::Vector3(0.1f, 0.05f, 0.0f)), 0.0f); // behind the wall, low
  EXPECT_EQ(grid.lightAt(math::Vector3(0.1f, 5.0f, 0.0f)), 1.0f);  // high above it
  EXPECT_EQ(grid.lightAt(math::Vector3(50, 0, 0)), 1.0f);          // off the grid
  EXPECT_EQ(grid.lightAt(math::Vector3(0, 0, 50)), 1.0f);
  EXPECT_EQ(grid.lightAt(math::Vector3(-0.95f, 2.0f, -0.5f)), 0.0f);       // inside the wall
  // Local x 0.1 falls between rows 2 and 3, where the shadow height runs from 2 down to 1. A point
  // at height 1.5 is partly lit.
  EXPECT_NEAR(grid.lightAt(math::Vector3(0.1f, 1.5f, 0.0f)), 0.6f, 1e-5f); // in the band
}
