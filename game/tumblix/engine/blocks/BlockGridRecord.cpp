// The block layout in the level file and the snapshot: the grid's size,
// origin and kept value, then one record per block (code, column, row), then
// the end code.

#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/objects/BlockColors.h"

namespace {

// Codes below COLOR_COUNT are normal blocks of that colour, CODE_BONUS + colour is a bonus block
// of that colour, and these named codes are the uncoloured kinds.
enum : uint8_t {
  CODE_UNBREAKABLE = 6,
  CODE_STONE = 7,
  CODE_ROUND = 8,
  CODE_BONUS = 9,
};

// The four int32 fields (columns, rows, x, y) and the 32-bit m_extra.
constexpr uint32_t headerBytes = 5 * 4;

void warn(const String &text) {
  framework::reportWarning(__FILE__, __LINE__, __func__, String(L"Block layout: ") + text);
}

} // namespace

// E.g. a bonus block of colour 2 gives CODE_BONUS + 2; a colour at or past COLOR_COUNT has no code
// of its own, so inertCode.
uint8_t BlockGrid::code(unsigned kind, unsigned colour) {
  switch (kind) {
  case Block::NORMAL:
    return colour < COLOR_COUNT ? uint8_t(colour) : inertCode;
  case Block::BONUS:
    return colour < COLOR_COUNT ? uint8_t(CODE_BONUS + colour) : inertCode;
  case Block::UNBREAKABLE:
    return CODE_UNBREAKABLE;
  case Block::STONE:
    return CODE_STONE;
  case Block::ROUND:
    return CODE_ROUND;
  default:
    return inertCode;
  }
}

// colour stays COLOR_NONE for the uncoloured kinds; a code that no branch claims decodes as INERT.
void BlockGrid::decode(uint8_t code, unsigned &kind, unsigned &colour) {
  colour = COLOR_NONE;
  if (code < COLOR_COUNT) {
    kind = Block::NORMAL;
    colour = code;
  } else if (code == CODE_UNBREAKABLE) {
    kind = Block::UNBREAKABLE;
  } else if (code == CODE_STONE) {
    kind = Block::STONE;
  } else if (code == CODE_ROUND) {
    kind = Block::ROUND;
  } else if (code >= CODE_BONUS && code < unsigned(CODE_BONUS) + COLOR_COUNT) {
    kind = Block::BONUS;
    colour = code - CODE_BONUS;
  } else {
    kind = Block::INERT;
  }
}

bool BlockGrid::read(file::ByteProducer &in) { return readLayout(in, false); }

bool BlockGrid::readWithState(file::ByteProducer &in) { return readLayout(in, true); }

bool BlockGrid::readLayout(file::ByteProducer &in, bool withState) {
  // Starting empty means a refused read cannot leave a mix of old and new blocks.
  clear();
  // A layout refused is refused whole, and says why.
  auto refuse = [&](const String &why) {
    warn(why + L"; refused");
    clear();
    return file::refuseSaved(in, why);
  };
  // The whole header must be there before any of its fields is read.
  if (!file::requireSaved(in, headerBytes, L"the block grid's head"))
    return refuse(file::savedRefusal());
  int32_t columns, rows, x, y;
  file::read(columns, in);
  file::read(rows, in);
  file::read(x, in);
  file::read(y, in);
  file::read(m_extra, in);
  const String size = String::format(L"the block grid's size is %d x %d", columns, rows);
  // A zero size skips grow, so the grid keeps no cells and any later record lies outside it.
  if (columns < 0 || rows < 0)
    return refuse(size + L", below zero");
  // A size with a zero leaves the grid without cells.
  if (columns != 0 && rows != 0 && !grow(x, y, columns, rows))
    return refuse(size + String::format(L" from (%d, %d): more cells than a level holds, or cells "
                                        L"past the cell numbers",
                                        x, y));
  // Level file problems are only counted, then reported once each after the loop.
  uint32_t outside = 0, repeated = 0;
  for (;;) {
    uint8_t code = endCode;
    if (!file::readSavedInteger(in, code, L"a block record's code"))
      return refuse(file::savedRefusal());
    if (code == endCode)
      break;
    // Cells are read as int16, the width writeLayout writes.
    int16_t column, row;
    if (!file::readSavedInteger(in, column, L"a block record's column") ||
        !file::readSavedInteger(in, row, L"a block record's row"))
      return refuse(file::savedRefusal());
    const String cell = String::format(L"(%d, %d)", int(column), int(row));
    // The || stops at an outside cell, so blockAt is only reached inside the grid.
    if (!contains(column, row) || blockAt(column, row)) {
      // A saved game holds the grid its own writer wrote, one record a
      // cell inside it: a record that cannot stand refuses the whole game
      // rather than leave a block out of it.
      if (withState && !contains(column, row))
        return refuse(L"a saved block's cell " + cell + L" lies outside the grid");
      if (withState)
        return refuse(L"two saved blocks lie in the cell " + cell);
      // Inside the grid here means the cell was already taken.
      ++(contains(column, row) ? repeated : outside);
      continue;
    }
    unsigned kind, colour;
    decode(code, kind, colour);
    // The writer gives the inert block its own code and no other.
    if (withState && kind == Block::INERT && code != inertCode)
      return refuse(L"the saved block at " + cell +
                    String::format(L" has the code %u, none a block has", unsigned(code)));
    // The grid takes ownership in place; until then a failed state read must delete the block
    // here.
    auto *block = new Block(m_owner, kind, colour);
    block->setCell(math::Vector2i(column, row));
    block->setPosition(math::Vector3(Block::cellSize * column, Block::cellSize * row, 0.0f));
    // In the snapshot form the block's state record follows its cell record directly.
    if (withState && !block->readState(in)) {
      delete block;
      return refuse(file::savedRefusal());
    }
    place(block, column, row);
  }
  // A level file read still succeeds after skipping or dropping records.
  if (outside)
    warn(String::toString(outside) + L" records outside the grid skipped");
  if (repeated)
    warn(String::toString(repeated) + L" records for occupied cells dropped");
  return true;
}

void BlockGrid::write(file::ByteReceiver &out) const { writeLayout(out, false); }

void BlockGrid::writeWithState(file::ByteReceiver &out) const { writeLayout(out, true); }

void BlockGrid::writeLayout(file::ByteReceiver &out, bool withState) const {
  // The header goes out in the order readLayout reads it, then the cells column by column.
  file::write(m_size.width, out);
  file::write(m_size.height, out);
  file::write(m_origin.x, out);
  file::write(m_origin.y, out);
  file::write(m_extra, out);
  for (int32_t c = 0; c < m_size.width; ++c)
    for (int32_t r = 0; r < m_size.height; ++r) {
      const Block *block = m_columns[c][r];
      // Dead blocks stay in the level file form but are left out of the snapshot.
      if (!block || (withState && block->isDead()))
        continue;
      file::write(code(block->kind(), block->color()), out);
      file::write(int16_t(m_origin.x + c), out);
      file::write(int16_t(m_origin.y + r), out);
      if (withState)
        block->writeState(out);
    }
  // The end code closes the records, also when the grid has no cells.
  file::write(endCode, out);
}
