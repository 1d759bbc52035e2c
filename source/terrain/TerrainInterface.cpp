#include "terrain/TerrainInterface.h"

#include "quip/Dictionary.h"
#include "quip/Token.h"

namespace terrain {

void TerrainInterface::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  const quip::Token *level = d.lookup(SYM(L"waterLevel"));
  if (level && level->isNumber())
    m_waterLevel = level->number();
}

void TerrainInterface::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  d.set(SYM(L"waterLevel"), quip::Token(m_waterLevel));
}

} // namespace terrain
