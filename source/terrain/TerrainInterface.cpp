/*
 * Reads and writes the base object's keys together with the terrain's water level, kept in
 * m_waterLevel.
 */
#include "terrain/TerrainInterface.h"

#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"

namespace terrain {

void TerrainInterface::read(const quip::Dictionary &d) {
  game::Object3D::read(d);
  quip::readNumberKey(d, SYM(L"waterLevel"), m_waterLevel, lazyOwner(L"Terrain"));
}

void TerrainInterface::write(quip::Dictionary &d) const {
  game::Object3D::write(d);
  d.set(SYM(L"waterLevel"), quip::Token(m_waterLevel));
}

} // namespace terrain
