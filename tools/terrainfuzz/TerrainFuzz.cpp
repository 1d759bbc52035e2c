// Arbitrary bytes as a terrain data file for a grid of two layers: the
// reader takes them or refuses them whole, and whatever it took draws and
// answers queries without reading outside its tables.

#include "file/BufferBinary.h"
#include "terrain/Grid.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static terrain::Grid *grid = [] {
    auto *made = new terrain::Grid(nullptr);
    made->setHeightMap(HeightMap(math::Size2i(2, 2), math::Vector3(1, 1, 1)),
                       math::Vector3(1, 1, 1));
    made->addLayer();
    return made;
  }();
  file::BufferBinary bytes;
  bytes.receiveBytes(data, uint32_t(size));
  bytes.seek(0);
  if (grid->readData(bytes, String(L"fuzz"))) {
    float height = 0;
    math::Color color;
    math::Vector3 hit;
    grid->heightAt(math::Vector3(0.3f, 0, 0.7f), height);
    grid->colorAt(math::Vector3(0.3f, 0, 0.7f), true, color);
    grid->intersectSegment(math::Vector3(0.2f, 50, 0.1f), math::Vector3(-0.4f, -50, 0.3f), nullptr,
                           hit);
    grid->prepareLighting();
    grid->setLightDirection(math::Vector2(0.5f, -1.0f), 2.0f);
    grid->lightAt(math::Vector3(0.1f, 0.2f, 0.3f));
    file::BufferBinary written;
    grid->writeData(written);
  }
  return 0;
}
