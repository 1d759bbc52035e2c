#pragma once
// An animated water surface drawn as a grid of rows x columns vertices laid
// over a rectangle of the screen below the horizon: each vertex goes where
// the camera's ray through it meets the water plane (or the far plane past
// the horizon, clear), its height the water level plus sine waves and
// expanding ripples, its opacity fading from near to far and with the view
// angle. The canvas asks it to place its grid for its camera before every
// draw; placing is skipped while the camera's matrices stay the same.

#include "camera/CameraMatrices.h"
#include "container/Vector.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "video/Material.h"
#include "video/RenderPass.h"
#include "video/Renderable.h"
#include "video/WaterSurface.h"
#include "xstring/String.h"

#include <cstdint>

class Database;
namespace quip {
class Dictionary;
}

namespace water {

// A sine ridge travelling along its direction, or in rings round its
// position when positional.
struct Wave {
  float wavelength = 0.0f;
  float amplitude = 0.0f;
  float speed = 0.0f;
  math::Vector2 direction;
  bool positional = false;
  math::Vector2 position;

  // The keys present; the direction normalized after. A key holding a number
  // that is not finite is refused with a warning naming the owner.
  void read(const quip::Dictionary &dictionary, const String &owner = L"Wave");
  void write(quip::Dictionary &dictionary) const;
  // Its height at (x, z) at the time; the sine in double precision.
  float heightAt(const math::Vector2 &point, double time) const;
};

// Rings spreading from a point at a speed, dying out over their lifetime.
struct Ripple {
  Ripple() = default;
  Ripple(float lifetime, float wavelength, float amplitude, float speed,
         const math::Vector2 &position)
      : lifetime(lifetime), wavelength(wavelength), amplitude(amplitude), speed(speed),
        position(position) {}

  // "wavelength", "amplitude", "speed", "position" where present and finite.
  void read(const quip::Dictionary &dictionary, const String &owner = L"Ripple");
  // 0 beyond its radius.
  float heightAt(const math::Vector2 &point) const;

  double age = 0.0;
  float lifetime = 0.0f;
  float radius = 0.0f;
  float wavelength = 0.0f;
  float amplitude = 0.0f;
  float speed = 0.0f;
  math::Vector2 position;
};

class Waves : public video::Renderable, public video::WaveSurface {
public:
  // A grid of more vertices than this is refused.
  static constexpr uint32_t MaxVertices = 65536;

  Waves() = default;
  Waves(const Waves &) = delete;
  Waves &operator=(const Waves &) = delete;
  ~Waves() override;

  // The keys present (render passes with the database; skipped without
  // one): "resolution" makes new tables, "waves" and "renderPasses" replace
  // their lists. A key holding a number that is not finite is refused with a
  // warning.
  void read(const Database *database, const quip::Dictionary &dictionary);
  void write(quip::Dictionary &dictionary) const;

  // New tables of rows x columns vertices: at the origin, coordinate (0, 0),
  // opaque. A grid below 2 x 2 is kept but never placed; one above
  // MaxVertices is refused (warned, the tables empty).
  void setResolution(uint32_t rows, uint32_t columns);
  void setVertex(uint32_t row, uint32_t column, const math::Vector3 &position,
                 const math::Vector2 &texCoord, float alpha);
  // Each takes ownership.
  video::RenderPass &addRenderPass(video::RenderPass *pass);
  Wave &addWave(Wave *wave);
  Ripple &addRipple(Ripple *ripple);
  void clearRenderPasses();
  void clearWaves();
  void clearRipples();
  uint32_t waveCount() const { return m_waves.size(); }
  uint32_t rippleCount() const { return m_ripples.size(); }
  Ripple &ripple(uint32_t index) { return *m_ripples[index]; }
  video::RenderPass &renderPass(uint32_t index) { return *m_renderPasses[index]; }
  // Each pass with a texture loads it.
  void loadTextures();

  // Time and passes; once placed, the heights: the water level, the waves,
  // the living ripples (a ripple past its lifetime goes, the last taking
  // its place), all times the height scale.
  void update(float dt) override;
  void render(video::Canvas &canvas) override;
  // The surface's height at the point's x and z now.
  float heightAt(const math::Vector3 &position) const;
  // Lays the grid for the camera; nothing while its matrices equal those
  // of the last placing.
  void placeGrid(const Camera &camera);
  // Whether the grid was placed for these matrices.
  bool placedFor(const CameraMatrices &matrices) const {
    return m_placed.valid != 0 && m_placed == matrices;
  }
  bool placed() const { return m_placed.valid != 0; }

  void placeFor(const Camera *camera) override {
    if (camera)
      placeGrid(*camera);
  }
  uint32_t rows() const override { return m_rows; }
  uint32_t columns() const override { return m_columns; }
  float alphaAt(uint32_t row, uint32_t column) const override {
    return m_opacities[at(row, column)];
  }
  const math::Vector2 &texCoordAt(uint32_t row, uint32_t column) const override {
    return m_texCoords[at(row, column)];
  }
  const math::Vector3 &positionAt(uint32_t row, uint32_t column) const override {
    return m_positions[at(row, column)];
  }
  uint32_t layerCount() const override { return m_renderPasses.size(); }
  video::RenderPass &layer(uint32_t index) override { return *m_renderPasses[index]; }

  // Runs for as long as the water is shown.
  double time = 0.0;
  math::Rectangle screenBounds;
  video::Material material;
  float waterLevel = 0.0f;
  float heightScale = 1.0f;
  math::Vector2 textureScale{1.0f, 1.0f};
  float opacityNear = 1.0f;
  float opacityFar = 1.0f;
  bool fresnelTransparency = true;

private:
  uint32_t at(uint32_t row, uint32_t column) const { return row * m_columns + column; }

  uint32_t m_rows = 0;
  uint32_t m_columns = 0;
  container::Vector<math::Vector3> m_positions;
  container::Vector<math::Vector2> m_texCoords;
  container::Vector<float> m_opacities;
  container::Vector<Wave *> m_waves;
  container::Vector<Ripple *> m_ripples;
  container::Vector<video::RenderPass *> m_renderPasses;
  CameraMatrices m_placed;
};

} // namespace water
