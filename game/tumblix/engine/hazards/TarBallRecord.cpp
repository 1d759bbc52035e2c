// The tar ball's records: its cell and size in the level file, its state
// and its atoms in the snapshot. A tar has at least one atom.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/records/StateHeader.h"

namespace {

constexpr uint32_t atomBytes = 4 + 4;
const wchar_t *const atomCountField = L"a tar ball's atom count";

// A tar has one atom at least.
bool refuseNoAtoms(file::ByteProducer &in) {
  return file::refuseSaved(in, String(atomCountField) + L" is 0; a tar has one at least");
}

} // namespace

bool TarBall::readLevelRecord(file::ByteProducer &in) {
  if (!file::requireSaved(in, levelRecordBytes, L"a tar ball's record"))
    return false;
  int32_t column, row;
  uint8_t atoms;
  file::read(column, in);
  file::read(row, in);
  file::read(atoms, in);
  if (in.overrun())
    return false;
  if (atoms == 0)
    return refuseNoAtoms(in);
  place(math::Vector2i(column, row), atoms);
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
  int32_t column, row;
  file::read(area, in);
  file::read(state, in);
  savedvalue::readClock(in, stateTime, L"a tar ball's state time");
  file::read(column, in);
  file::read(row, in);
  file::read(atoms, in);
  bool taken = !in.overrun();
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
  m_cell = math::Vector2i(column, row);
  setAtomCount(atoms);
  for (physics::Atom *atom : m_structure.atoms) {
    math::Vector2 at;
    savedbounds::readPoint(in, at, L"a tar ball's atom position");
    atom->resetPosition(math::Vector3(at.x, at.y, 0.0f));
  }
  return !in.overrun();
}
