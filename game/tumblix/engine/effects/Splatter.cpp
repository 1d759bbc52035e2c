/*
 * Keeps splash records in a reusable pool, with one sprite batch for each splash image. add fills
 * a free record with a random image, and whenever the pool grows it raises every batch's capacity.
 * update ages the active records and frees each one at the lifetime. render passes every active
 * splash to its image's batch with faded alpha and a popped size, then draws every batch.
 */
#include "tumblix/engine/effects/Splatter.h"

#include "math/Random.h"
#include "tumblix/engine/effects/RecordPool.h"

#include <cmath>

namespace {

// Against the level's sprite size.
constexpr float splashSize = 1.25f;

} // namespace

Splatter::Splatter() {
  static const Symbol images[imageCount] = {SYM(L"splatter0"), SYM(L"splatter1"), SYM(L"splatter2"),
                                            SYM(L"splatter3"), SYM(L"splatter4"), SYM(L"splatter5"),
                                            SYM(L"splatter6")};
  for (uint32_t i = 0; i < imageCount; ++i)
    m_batches[i] = new SpriteBatch(images[i]);
}

Splatter::~Splatter() {
  for (SpriteBatch *batch : m_batches)
    delete batch;
}

void Splatter::add(const math::Vector2 &position, const math::Color &color) {
  bool appended;
  SplatterDrop *drop = &reuseRecord(m_drops, appended);
  // Each image's batch can take every record: drawing never grows it.
  if (appended)
    for (SpriteBatch *batch : m_batches)
      batch->reserve(m_drops.size());
  drop->position = position;
  drop->color = color;
  // The image index is 0 to 6, taken modulo the image count.
  drop->texture = uint32_t(Random::globalNext()) % imageCount;
  drop->age = 0.0;
  drop->active = true;
}

void Splatter::update(float dt) {
  for (SplatterDrop &d : m_drops) {
    if (!d.active)
      continue;
    d.age += dt;
    if (d.age >= lifetime)
      d.active = false;
  }
}

float Splatter::fade(double age) {
  if (age < fadeStart)
    return 1.0f;
  if (age >= lifetime)
    return 0.0f;
  // At 0.7 s, the factor is 1 - (0.7 - 0.55) / (0.85 - 0.55) = 0.5.
  return float(1.0 - (age - fadeStart) / (lifetime - fadeStart));
}

float Splatter::pop(double age) {
  if (age >= popTime)
    return 1.0f;
  // At half the pop time, the size is 0.7 + 0.3 * sin(pi/4), about 0.91 of full size.
  return float(0.7 + 0.3 * std::sin(age / popTime * M_PI / 2.0));
}

void Splatter::render(video::Canvas &canvas, float spriteSize) {
  for (const SplatterDrop &d : m_drops) {
    if (!d.active)
      continue;
    math::Color colour = d.color;
    colour.a *= fade(d.age);
    m_batches[d.texture]->add(d.position, colour, pop(d.age) * splashSize);
  }
  // Every batch draws, including those that got no splash this frame.
  for (SpriteBatch *batch : m_batches)
    batch->draw(canvas, spriteSize);
}
