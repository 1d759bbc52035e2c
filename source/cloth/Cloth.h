#pragma once
// A piece of cloth hanging from a pole and blowing in random gusts, such as
// a flag: a grid of atoms (columns away from the pole, rows along it) joined
// by sticks, the pole's column pinned, under a constant gravity and the
// wind, drawn lit with its colour, its texture or an environment map. Atom
// (column i, row j) is atom j + rows x i of the structure.

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "physics/Structure3D.h"
#include "quip/Range.h"
#include "video/ClothSurface.h"
#include "video/Renderable.h"

#include <cstdint>

namespace physics {
class Constraint3DPin;
}
namespace quip {
class Dictionary;
}

namespace cloth {

class Cloth : public video::ClothSurface, public video::Renderable {
public:
  // More atoms than this are refused: a cloth is drawn and stepped whole.
  static const uint32_t MaxAtoms = 65536;

  // 0 x 0, not built.
  Cloth() = default;
  // Built: laid out flat in the x-y plane from the pole, column i at
  // x = i x scale.x, row j at y = -j x scale.y.
  Cloth(uint32_t columns, uint32_t rows, const math::Vector3 &scale);

  // Atoms, sticks, pins, normals (0, 1, 0) and texture coordinates for the
  // current size.
  void rebuild();
  // "scale", "resolution", "color", "position", "texture",
  // "environmentMap", "gravity", the wind's ranges; then rebuilds. A
  // resolution of more than MaxAtoms atoms, a negative or non-number count,
  // or one count 0 without the other, is refused with a warning and the size
  // kept; so is any other key holding a number that is not finite (the
  // field kept).
  // A key holding a value of the wrong type is not read either. Warnings
  // name the owner given (the file and the cloth).
  void read(const quip::Dictionary &dictionary, const String &owner = L"Cloth");
  void write(quip::Dictionary &dictionary) const;

  // The top of the pole: the pins follow it.
  void setPosition(const math::Vector3 &position);
  // The one constant acceleration of the structure.
  void setGravity(const math::Vector3 &gravity);

  // The wind, one structure step, the normals.
  void update(float dt) override;
  // Under its own light standing at lightVector, then the light is off.
  void render(video::Canvas &canvas) override;

  physics::Structure3D &structure() { return m_structure; }
  const physics::Structure3D &structure() const { return m_structure; }
  void setNormal(uint32_t row, uint32_t column, const math::Vector3 &normal) {
    m_normals[at(row, column)] = normal;
  }
  void setColor(const math::Color &color) { m_color = color; }
  void setTexture(Texture *texture) { m_texture = texture; }
  void setEnvironmentMap(Texture *texture) { m_environmentMap = texture; }
  const math::Vector3 &scale() const { return m_scale; }
  const math::Vector3 &position() const { return m_position; }
  const math::Vector3 &gravity() const { return m_gravity; }
  uint32_t pinCount() const { return m_pins.size(); }
  const physics::Constraint3DPin &pin(uint32_t row) const { return *m_pins[row]; }

  struct Gust {
    double age;
    float lifespan;
    math::Vector3 force;
  };
  uint32_t gustCount() const { return m_gusts.size(); }
  const Gust &gust(uint32_t index) const { return m_gusts[index]; }
  double windTimer() const { return m_windTimer; }

  uint32_t rows() const override { return m_rows; }
  uint32_t columns() const override { return m_columns; }
  const math::Vector3 &positionAt(uint32_t row, uint32_t column) const override {
    return m_structure.getAtom(at(row, column)).position;
  }
  const math::Vector3 &normalAt(uint32_t row, uint32_t column) const override {
    return m_normals[at(row, column)];
  }
  const math::Vector2 &texCoordAt(uint32_t row, uint32_t column) const override {
    return m_texCoords[at(row, column)];
  }
  const math::Color &color() const override { return m_color; }
  Texture *texture() const override { return m_texture; }
  Texture *environmentMap() const override { return m_environmentMap; }

  // Where the light that draws the cloth stands.
  math::Vector3 lightVector{-1.0f, 0.0f, 0.0f};
  quip::Range windForceX{-1.0f, 1.0f};
  quip::Range windForceY{-1.0f, 1.0f};
  quip::Range windForceZ{-1.0f, 1.0f};
  quip::Range windLifespan{0.0f, 1.0f};
  quip::Range windDelayRange{0.0f, 1.0f};

private:
  uint32_t at(uint32_t row, uint32_t column) const { return row + m_rows * column; }
  void updateNormals();

  uint32_t m_columns = 0;
  uint32_t m_rows = 0;
  container::Vector<math::Vector3> m_normals;
  container::Vector<math::Vector2> m_texCoords;
  physics::Structure3D m_structure;
  math::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
  math::Vector3 m_scale{1.0f, 1.0f, 1.0f};
  math::Vector3 m_position;
  math::Vector3 m_gravity;
  Texture *m_texture = nullptr;
  Texture *m_environmentMap = nullptr;
  container::Vector<Gust> m_gusts;
  // Owned by the structure.
  container::Vector<physics::Constraint3DPin *> m_pins;
  double m_windTimer = 0.0;
};

} // namespace cloth
