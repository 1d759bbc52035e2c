// A block's state record in the snapshot: a flags byte, then the fields the
// flags name.

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/blocks/Block.h"

namespace {

enum : uint8_t {
  FLAG_FROZEN = 1,
  FLAG_LOUD_SHATTER = 2,
  FLAG_FREEZE_SPREAD = 4,
  FLAG_GROUP = 8,
  FLAG_CHARGED = 16,
  // What the writer never sets: a record that has it is damaged.
  FLAG_UNKNOWN = uint8_t(~31u),
};

// The fields of one record, read before any is applied. Its refusals name
// the block by its cell ("the block at (3, 4)'s charge is 5, past its last,
// 4").
struct StateRecord {
  uint8_t flags = 0;
  double freezeDelay = 0.0;
  uint16_t group = 0;
  uint8_t charge = Block::noCharge;
  double chargeAge = 0.0;

  bool read(file::ByteProducer &in, const String &block) {
    const String state = block + L"'s state";
    if (!file::readSavedInteger(in, flags, state.c_str()))
      return false;
    if (flags & FLAG_UNKNOWN)
      return file::refuseSaved(in, state + String::format(L" holds the flags %u, beyond the %u "
                                                          L"a block's state has",
                                                          unsigned(flags),
                                                          unsigned(uint8_t(~FLAG_UNKNOWN))));
    const uint32_t needed = ((flags & FLAG_FROZEN) ? 4 : 0) + ((flags & FLAG_GROUP) ? 2 : 0) +
                            ((flags & FLAG_CHARGED) ? 5 : 0);
    if (!file::requireSaved(in, needed, state))
      return false;
    if (flags & FLAG_FROZEN)
      file::readSaved(in, freezeDelay, Block::freezeDelayRange, L"a block's freeze delay");
    if (flags & FLAG_GROUP)
      file::read(group, in);
    if (flags & FLAG_CHARGED) {
      file::read(charge, in);
      file::readSaved(in, chargeAge, Block::chargeAgeRange, L"a block's charge age");
      // The flag is written only for a charge of one of the powers.
      if (charge >= Block::noCharge)
        return file::refusePastLast(in, block + L"'s charge", charge, Block::noCharge - 1);
    }
    return !in.overrun();
  }
};

} // namespace

void Block::writeState(file::ByteReceiver &out) const {
  uint8_t flags = 0;
  if (m_frozen)
    flags |= FLAG_FROZEN;
  if (m_loudShatter)
    flags |= FLAG_LOUD_SHATTER;
  if (m_freezeSpread)
    flags |= FLAG_FREEZE_SPREAD;
  if (m_group != 0)
    flags |= FLAG_GROUP;
  if (m_charge < noCharge)
    flags |= FLAG_CHARGED;
  file::write(flags, out);
  if (m_frozen)
    file::write(file::savedForm(m_freezeDelay, freezeDelayRange), out);
  if (m_group != 0)
    file::write(uint16_t(m_group), out);
  if (m_charge < noCharge) {
    file::write(uint8_t(m_charge), out);
    file::write(file::savedForm(m_chargeAge, chargeAgeRange), out);
  }
}

bool Block::readState(file::ByteProducer &in) {
  StateRecord record;
  if (!record.read(in, String::format(L"the block at (%d, %d)", m_cell.x, m_cell.y)))
    return false;
  m_frozen = (record.flags & FLAG_FROZEN) != 0;
  m_loudShatter = (record.flags & FLAG_LOUD_SHATTER) != 0;
  m_freezeSpread = (record.flags & FLAG_FREEZE_SPREAD) != 0;
  if (m_frozen)
    m_freezeDelay = record.freezeDelay;
  if (record.flags & FLAG_GROUP)
    m_group = record.group;
  if (record.flags & FLAG_CHARGED) {
    m_charge = record.charge;
    m_chargeAge = record.chargeAge;
  }
  return true;
}
