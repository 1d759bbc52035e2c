// The tar ball's records: its cell and size in the level file, its state
// and its atoms in the snapshot. A tar has at least one atom.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/StateHeader.h"

namespace {

constexpr uint32_t atomBytes = 4 + 4;
const wchar_t *const atomCountField = L"a tar ball's atom count";
// Where it starts, and where it is put back: always one of the level's
// cells. Its atoms move with play.
const wchar_t *const cellField = L"a tar ball's cell";

// A tar has one atom at least.
bool refuseNoAtoms(file::ByteProducer &in) {
  return file::refuseSaved(in, String(atomCountField) + L" is 0; a tar has one at least");
}

} // namespace

bool TarBall::readLevelRecord(file::ByteProducer &in) {
  if (!file::requireSaved(in, levelRecordBytes, L"a tar ball's record"))
    return false;
  math::Vector2i cell;
  uint8_t atoms;
  if (!levelreach::readCell(*m_owner, in, cell, cellField) ||
      !file::readSavedInteger(in, atoms, atomCountField))
    return false;
  if (atoms == 0)
    return refuseNoAtoms(in);
  place(cell, atoms);
  return true;
}

void TarBall::writeLevelRecord(file::ByteReceiver &out) const {
  file::write(m_cell.x, out);
  file::write(m_cell.y, out);
  file::write(uint8_t(atomCount()), out);
}

void TarBall::write(file::ByteReceiver &out) const {
  file::write(uint16_t(m_regionIndex), out);
  stateheader::write(m_state, m_stateTime, out);
  file::write(m_cell.x, out);
  file::write(m_cell.y, out);
  file::write(uint8_t(atomCount()), out);
  for (const physics::Atom *atom : m_structure.atoms)
    savedbounds::writePlace(math::Vector2(atom->position.x, atom->position.y), out);
}

bool TarBall::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a tar ball's record"))
    return false;
  const uint32_t start = in.tell();
  uint16_t area;
  uint8_t state, atoms;
  float stateTime;
  math::Vector2i cell;
  bool taken = file::readSavedInteger(in, area, L"a tar ball's floor region") &&
               stateheader::read(in, state, stateTime, L"a tar ball") &&
               levelreach::readCell(*m_owner, in, cell, cellField) &&
               file::readSavedInteger(in, atoms, atomCountField);
  if (taken && state > INACTIVE)
    taken = stateheader::refuseState(in, L"a tar ball", state, INACTIVE);
  if (taken && atoms == 0)
    taken = refuseNoAtoms(in);
  if (taken && in.bytesRemaining() < uint32_t(atoms) * atomBytes)
    taken = file::refuseCount(in, atomCountField, atoms, atomBytes);
  if (!taken) {
    in.seek(start);
    return false;
  }
  setRegionIndex(area);
  m_state = state;
  m_stateTime = stateTime;
  m_cell = cell;
  setAtomCount(atoms);
  for (physics::Atom *atom : m_structure.atoms) {
    math::Vector2 at;
    savedbounds::readPoint(in, at, L"a tar ball's atom position");
    atom->resetPosition(math::Vector3(at.x, at.y, 0.0f));
  }
  return !in.overrun();
}
