/*
 * Tests the block grid's binary layout: the mapping from code to kind and colour, cell queries
 * against a negative origin, bonus blocks that cover four cells, growth, and both the level-file
 * read and the saved read with state. Layout builds each stream by hand: a 20-byte header of four
 * int32 fields (columns, rows, origin x, origin y) and a uint32 extra, then 5-byte records of a
 * uint8 code, int16 column and int16 row, closed by the end byte 255. The state form follows each
 * record with a flags byte and what the flags call for. readQuietly captures what a read prints,
 * so tests can match the warnings and refusals. A level-file read skips bad records and warns,
 * while a saved read refuses the whole layout and leaves no cells, no blocks and nothing in the
 * level's block table.
 */
#include "gamesupport/BlockWorld.h"

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using blocktest::TestLevel;

namespace {

// A block layout record written by hand.
struct Layout {
  // The whole record; stream() hands back this same buffer rewound, so a test can ask it
  // afterwards how many bytes a read left unconsumed.
  file::BufferBinary bytes;

  // Writes the 20-byte header: the four int32 fields, then the uint32 extra, which
  // NegativeOriginsAndCellQueries reads back through extra().
  Layout(int32_t columns, int32_t rows, int32_t x, int32_t y, uint32_t extra = 0) {
    for (int32_t v : {columns, rows, x, y})
      file::write(v, bytes);
    file::write(extra, bytes);
  }
  // Appends a 5-byte record: one code byte, then column and row as int16, written as given with no
  // origin taken off, so cells outside the grid can be written too.
  Layout &block(uint8_t code, int16_t column, int16_t row) {
    file::write(code, bytes);
    file::write(column, bytes);
    file::write(row, bytes);
    return *this;
  }
  // A state record: the flags byte alone.
  Layout &plainState() {
    file::write(uint8_t(0), bytes);
    return *this;
  }
  Layout &end() {
    // 255 is the end code; a read stops at the first one even with bytes behind it.
    file::write(uint8_t(255), bytes);
    return *this;
  }
  file::BufferBinary &stream() {
    // Rewound so the read starts at the header rather than where writing left the position.
    bytes.seek(0);
    return bytes;
  }
  // The first n bytes only.
  file::BufferBinary cut(uint32_t n) const {
    // Copies only the first n bytes into a fresh buffer and leaves the whole record as it is, so
    // ALayoutThatEndsEarly can cut the same record at every length in turn.
    file::BufferBinary part;
    part.receiveBytes(bytes.data(), n);
    part.seek(0);
    return part;
  }
};

std::string bytesOf(const file::BufferBinary &b) {
  // Raw bytes as a string, so two buffers compare byte for byte in one EXPECT_EQ and a single byte
  // can be patched by its index.
  return std::string(reinterpret_cast<const char *>(b.data()), b.size());
}

// Reads with standard error captured.
bool readQuietly(BlockGrid &grid, file::BufferBinary &in, std::string &err,
                 bool withState = false) {
  file::clearSavedRefusal();
  // Standard error is captured around the read alone, so err holds only what this read printed:
  // the warnings of a level-file read or the reason for a refusal.
  testing::internal::CaptureStderr();
  const bool read = withState ? grid.readWithState(in) : grid.read(in);
  err = testing::internal::GetCapturedStderr();
  return read;
}

size_t occurrences(const std::string &haystack, const std::string &needle) {
  // Overlapping matches count too, since each search resumes one past the last hit: "aaa" holds
  // "aa" twice.
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

} // namespace

// Codes 0 to 5 are normal blocks of that colour, 6 to 8 the unbreakable, stone and round kinds
// with colour 6, 9 to 14 bonus blocks of colour code minus 9, and every code from 15 up decodes as
// inert.
TEST(BlockGrid, CodesGiveKindsAndColours) {
  struct Case {
    uint8_t code;
    unsigned kind, colour;
  };
  const Case cases[] = {
      {0, Block::NORMAL, 0},  {5, Block::NORMAL, 5}, {6, Block::UNBREAKABLE, 6},
      {7, Block::STONE, 6},   {8, Block::ROUND, 6},  {9, Block::BONUS, 0},
      {14, Block::BONUS, 5},  {15, Block::INERT, 6}, {200, Block::INERT, 6},
      {254, Block::INERT, 6},
  };
  for (const Case &c : cases) {
    unsigned kind, colour;
    BlockGrid::decode(c.code, kind, colour);
    EXPECT_EQ(kind, c.kind) << int(c.code);
    EXPECT_EQ(colour, c.colour) << int(c.code);
    const uint8_t back = BlockGrid::code(kind, colour);
    // Encoding the decoded pair gives the same code back below 15; every higher code, 200 and 254
    // included, comes back as inertCode.
    EXPECT_EQ(back, c.code < 15 ? c.code : BlockGrid::inertCode) << int(c.code);
  }
  // Kinds and colours without a code of their own never write the end code.
  EXPECT_EQ(BlockGrid::code(Block::NORMAL, 6), BlockGrid::inertCode);
  EXPECT_EQ(BlockGrid::code(Block::BONUS, 7), BlockGrid::inertCode);
  EXPECT_EQ(BlockGrid::code(9, 0), BlockGrid::inertCode);
}

TEST(BlockGrid, NegativeOriginsAndCellQueries) {
  TestLevel level(nullptr);
  BlockGrid &grid = level.blockGrid();
  // Before any read the grid has no column table and contains no cell.
  EXPECT_EQ(grid.columns(), nullptr);
  EXPECT_FALSE(grid.contains(0, 0));
  Layout layout(4, 3, -3, -2, 77);
  layout.block(2, -2, -1).block(6, 0, 0).end();
  ASSERT_TRUE(grid.read(layout.stream()));
  EXPECT_EQ(grid.size().width, 4);
  EXPECT_EQ(grid.size().height, 3);
  EXPECT_EQ(grid.origin().x, -3);
  EXPECT_EQ(grid.origin().y, -2);
  EXPECT_EQ(grid.extra(), 77u);
  // end() is origin plus size and exclusive: -3 + 4 = 1 and -2 + 3 = 1, so columns -3..0 and rows
  // -2..0 are inside.
  EXPECT_EQ(grid.end().x, 1);
  EXPECT_EQ(grid.end().y, 1);
  // Column -2 sits at index -2 - (-3) = 1.
  Block *block = grid.columns()[1][1];
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(grid.blockAt(-2, -1), block);
  EXPECT_EQ(block->kind(), unsigned(Block::NORMAL));
  EXPECT_EQ(block->color(), 2u);
  EXPECT_EQ(block->cell().x, -2);
  EXPECT_EQ(block->cell().y, -1);
  // A block's world position is three units per cell: cell (-2, -1) lies at (-6, -3).
  EXPECT_EQ(block->getPosition(), math::Vector3(-6.0f, -3.0f, 0.0f));
  EXPECT_TRUE(block->meshDirty());
  // The level finds the block again from its geometry, so a read registers each block it makes
  // with the level.
  EXPECT_EQ(level.blockFromGeometry(&block->geometry()), block);

  struct Query {
    int column, row;
    bool inside, occupied;
  };
  // (1, 0) and (0, 1) lie on the exclusive end and (-4, 0) and (-3, -3) just before the origin;
  // (-3, -2) is the origin cell itself, inside but empty.
  const Query queries[] = {
      {-3, -2, true, false}, {-2, -1, true, true},  {0, 0, true, true},     {1, 0, false, false},
      {0, 1, false, false},  {-4, 0, false, false}, {-3, -3, false, false},
  };
  for (const Query &q : queries) {
    EXPECT_EQ(grid.contains(q.column, q.row), q.inside) << q.column << "," << q.row;
    EXPECT_EQ(grid.occupied(q.column, q.row), q.occupied) << q.column << "," << q.row;
  }
  EXPECT_EQ(grid.blockCount(), 2u);
  // After clear() there are no blocks, no column table and nothing left in the level's block
  // table.
  grid.clear();
  EXPECT_EQ(grid.blockCount(), 0u);
  EXPECT_EQ(grid.columns(), nullptr);
  EXPECT_EQ(level.blockTableCount(), 0u);
}

TEST(BlockGrid, ABonusBlockCoversItsFourCells) {
  TestLevel level(nullptr);
  BlockGrid &grid = level.blockGrid();
  // A bonus block at (1, 1); a normal block at (5, 1) and a stone at (5, 4).
  Layout layout(8, 8, 0, 0);
  // Code 11 is a bonus block of colour 2; codes 3 and 7 are a normal block and a stone.
  layout.block(11, 1, 1).block(3, 5, 1).block(7, 5, 4).end();
  ASSERT_TRUE(grid.read(layout.stream()));
  Block *bonus = grid.blockAt(1, 1);
  // The bonus block read at (1, 1) covers (1, 1) to (2, 2); one cell further in any direction is
  // not covered.
  for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
    EXPECT_EQ(grid.blockCovering(c, r), bonus) << c << "," << r;
  for (auto [c, r] : {std::pair{0, 1}, {3, 1}, {1, 3}, {3, 3}, {1, 0}})
    EXPECT_EQ(grid.blockCovering(c, r), nullptr) << c << "," << r;
  EXPECT_EQ(grid.blockCovering(5, 1), grid.blockAt(5, 1));
  // Beside, above and above-right of other blocks there is nothing.
  for (auto [c, r] : {std::pair{6, 1}, {5, 2}, {6, 2}, {6, 4}, {5, 5}, {6, 5}})
    EXPECT_EQ(grid.blockCovering(c, r), nullptr) << c << "," << r;
  // Cells outside the grid are covered by nothing.
  EXPECT_EQ(grid.blockCovering(-1, -1), nullptr);
  EXPECT_EQ(grid.blockCovering(8, 8), nullptr);
}

TEST(BlockGrid, WritingThenReadingGivesTheSameBlocks) {
  TestLevel level(nullptr);
  // A 6 by 4 grid at (-1, 2) holds columns -1..4 and rows 2..5; the records come in the writer's
  // own order, so the written bytes can be compared whole.
  Layout layout(6, 4, -1, 2, 0xABCDu);
  // Every code, in writing order (columns outer, rows inner).
  layout.block(4, -1, 2).block(12, -1, 4).block(6, 0, 3).block(7, 1, 2).block(8, 2, 5);
  layout.block(0, 3, 2).block(200, 3, 3).block(14, 4, 4).end();
  ASSERT_TRUE(level.blockGrid().read(layout.stream()));
  file::BufferBinary written;
  level.blockGrid().write(written);
  // The unknown code comes back as the inert code, all else unchanged.
  std::string expected = bytesOf(layout.bytes);
  // The header is 20 bytes and each record 5, so the seventh record's code byte, the 200, sits at
  // 20 + 6 * 5 = 50.
  expected[20 + 6 * 5] = char(BlockGrid::inertCode);
  EXPECT_EQ(bytesOf(written), expected);

  TestLevel other(nullptr);
  written.seek(0);
  ASSERT_TRUE(other.blockGrid().read(written));
  // The read stops exactly at the end code, consuming every byte write() produced.
  EXPECT_EQ(written.bytesRemaining(), 0u);
  EXPECT_EQ(other.blockGrid().blockCount(), 8u);
  for (int32_t c = -1; c < 5; ++c)
    for (int32_t r = 2; r < 6; ++r) {
      ASSERT_EQ(other.blockGrid().occupied(c, r), level.blockGrid().occupied(c, r));
      if (!level.blockGrid().occupied(c, r))
        continue;
      EXPECT_EQ(other.blockGrid().blockAt(c, r)->kind(), level.blockGrid().blockAt(c, r)->kind());
      EXPECT_EQ(other.blockGrid().blockAt(c, r)->color(), level.blockGrid().blockAt(c, r)->color());
    }
}

TEST(BlockGrid, TheSnapshotFormKeepsLiveBlocksWithTheirState) {
  TestLevel level(nullptr);
  BlockGrid &grid = level.blockGrid();
  Layout layout(3, 3, 0, 0);
  layout.block(1, 0, 0).block(2, 1, 1).block(7, 2, 2).end();
  ASSERT_TRUE(grid.read(layout.stream()));
  // A charge of 3 aged half a second, a smashed block and a stone frozen in group 6 are what the
  // state form must carry over.
  grid.blockAt(0, 0)->setCharge(3);
  grid.blockAt(0, 0)->update(0.5f);
  grid.blockAt(1, 1)->smashQuietly();
  grid.blockAt(2, 2)->freezeInGroup(6);
  file::BufferBinary snapshot;
  // writeWithState leaves out the smashed block at (1, 1), so two blocks come back where the plain
  // form below gives three.
  grid.writeWithState(snapshot);

  TestLevel other(nullptr);
  snapshot.seek(0);
  ASSERT_TRUE(other.blockGrid().readWithState(snapshot));
  EXPECT_EQ(snapshot.bytesRemaining(), 0u);
  EXPECT_EQ(other.blockGrid().blockCount(), 2u);
  EXPECT_FALSE(other.blockGrid().occupied(1, 1));
  const Block *charged = other.blockGrid().blockAt(0, 0);
  EXPECT_EQ(charged->charge(), 3u);
  EXPECT_FLOAT_EQ(charged->chargeAge(), 0.5f);
  const Block *frozen = other.blockGrid().blockAt(2, 2);
  EXPECT_EQ(frozen->kind(), unsigned(Block::STONE));
  EXPECT_TRUE(frozen->frozen());
  EXPECT_EQ(frozen->group(), 6u);
  EXPECT_FLOAT_EQ(frozen->freezeDelay(), 0.075f);
  // The level-file form of the same grid keeps the dead block.
  file::BufferBinary plain;
  grid.write(plain);
  TestLevel third(nullptr);
  plain.seek(0);
  ASSERT_TRUE(third.blockGrid().read(plain));
  EXPECT_EQ(third.blockGrid().blockCount(), 3u);
}

TEST(BlockGrid, TheEndCodeInMidStreamEndsTheLayout) {
  TestLevel level(nullptr);
  Layout layout(4, 4, 0, 0);
  // The header, one record and the end byte make 26 bytes; the second record and its end code, 6
  // bytes, stay unread in the same buffer.
  layout.block(0, 0, 0).end().block(1, 1, 1).end();
  ASSERT_TRUE(level.blockGrid().read(layout.stream()));
  EXPECT_EQ(level.blockGrid().blockCount(), 1u);
  EXPECT_EQ(layout.bytes.bytesRemaining(), 6u);
}

TEST(BlockGrid, ZeroSizesAndTheGrowthRule) {
  TestLevel level(nullptr);
  BlockGrid &grid = level.blockGrid();
  // Any zero dimension gives a grid without cells, and the x origin reads back as 0 rather than
  // the 1 written.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {0, 0}}) {
    Layout layout(w, h, 1, 1);
    layout.end();
    ASSERT_TRUE(grid.read(layout.stream())) << w << "x" << h;
    EXPECT_EQ(grid.columns(), nullptr);
    EXPECT_EQ(grid.size().width, 0);
    EXPECT_EQ(grid.origin().x, 0);
  }

  Layout layout(2, 2, 0, 0);
  layout.block(3, 1, 1).end();
  ASSERT_TRUE(grid.read(layout.stream()));
  Block *block = grid.blockAt(1, 1);
  // Inside: the cells stay.
  Block *const *const *cells = grid.columns();
  // grow takes a corner, then a width and a height; 2 by 2 at (0, 0) is the grid already, so the
  // table stays where it was.
  EXPECT_TRUE(grid.grow(0, 0, 2, 2));
  EXPECT_EQ(grid.columns(), cells);
  // A zero width adds no cell, so the 9 rows are not taken.
  EXPECT_TRUE(grid.grow(0, 0, 0, 9));
  EXPECT_EQ(grid.size().height, 2);
  // Beyond: the union of both ranges, the block in its cell.
  EXPECT_TRUE(grid.grow(-2, 1, 1, 3));
  EXPECT_EQ(grid.origin().x, -2);
  EXPECT_EQ(grid.origin().y, 0);
  EXPECT_EQ(grid.size().width, 4);
  EXPECT_EQ(grid.size().height, 4);
  EXPECT_EQ(grid.blockAt(1, 1), block);
  EXPECT_EQ(grid.blockCount(), 1u);
  // Never past the bound.
  EXPECT_FALSE(grid.grow(0, 0, 1000, 1001));
  EXPECT_EQ(grid.size().width, 4);
}

// The level file's lenience: such records are skipped and the level plays.
TEST(BlockGrid, RecordsOutsideTheGridOrForAnOccupiedCellOfALevelFileAreDroppedAndReportedOnce) {
  TestLevel level(nullptr);
  BlockGrid &grid = level.blockGrid();
  Layout layout(2, 2, 0, 0);
  // Against the 2 by 2 grid, codes 1 and 3 lie outside at (5, 0) and (-1, 1), codes 2 and 4 repeat
  // the cell (0, 0), and codes 0 and 5 stand.
  layout.block(0, 0, 0).block(1, 5, 0).block(2, 0, 0).block(3, -1, 1).block(4, 0, 0);
  layout.block(5, 1, 1).end();
  std::string err;
  ASSERT_TRUE(readQuietly(grid, layout.stream(), err));
  EXPECT_EQ(grid.blockCount(), 2u);
  // The first record of a cell stands.
  EXPECT_EQ(grid.blockAt(0, 0)->color(), 0u);
  EXPECT_EQ(grid.blockAt(1, 1)->color(), 5u);
  // Nothing is left in the level's block table but the grid's blocks.
  EXPECT_EQ(level.blockTableCount(), 2u);
  // Each kind of fault is reported once with its count, not once per record: two warnings for four
  // dropped records.
  EXPECT_EQ(occurrences(err, "WARNING"), 2u) << err;
  EXPECT_NE(err.find("2 records outside the grid skipped"), std::string::npos) << err;
  EXPECT_NE(err.find("2 records for occupied cells dropped"), std::string::npos) << err;

  // A grid without cells skips every record.
  Layout empty(0, 3, 0, 0);
  empty.block(0, 0, 0).end();
  ASSERT_TRUE(readQuietly(grid, empty.stream(), err));
  EXPECT_EQ(grid.blockCount(), 0u);
  EXPECT_NE(err.find("1 records outside the grid skipped"), std::string::npos) << err;
}

// A saved game is read whole or refused whole: its writer gives one record a
// live block, inside the grid, of a code a block has, with the state record
// it writes; anything else refuses the layout and leaves no block behind.
TEST(BlockGrid, ASavedLayoutWithARecordItsWriterNeverGivesIsRefusedWhole) {
  struct Case {
    const char *what;
    std::function<void(Layout &)> records;
    const char *said;
  };
  // Each case writes records after a 2 by 2 header, closes them with the end byte and reads them
  // with state.
  const Case cases[] = {
      {"a block outside the grid",
       [](Layout &l) { l.block(0, 0, 0).plainState().block(1, 9, 9).plainState(); },
       "a saved block's cell (9, 9) lies outside the grid; refused"},
      {"a block left of the grid", [](Layout &l) { l.block(1, -1, 0).plainState(); },
       "a saved block's cell (-1, 0) lies outside the grid; refused"},
      {"two blocks in one cell",
       [](Layout &l) { l.block(1, 0, 0).plainState().block(2, 0, 0).plainState(); },
       "two saved blocks lie in the cell (0, 0); refused"},
      {"a code no block has", [](Layout &l) { l.block(200, 1, 1).plainState(); },
       "the saved block at (1, 1) has the code 200, none a block has; refused"},
      {"a state flag the writer never sets",
       [](Layout &l) {
         l.block(0, 0, 0);
         // Flags 32 is one past the 31 the refusal names.
         file::write(uint8_t(32), l.bytes);
       },
       "the block at (0, 0)'s state holds the flags 32, beyond the 31 a block's state has; "
       "refused"},
      {"a charge past the powers",
       [](Layout &l) {
         l.block(0, 0, 0);
         // Flags 16 is followed by a charge byte and a float age; Block::noCharge written as the
         // charge is reported as 5, one past the last charge.
         file::write(uint8_t(16), l.bytes);
         file::write(uint8_t(Block::noCharge), l.bytes);
         file::write(0.0f, l.bytes);
       },
       "the block at (0, 0)'s charge is 5, past its last, 4; refused"},
      {"a record cut short",
       [](Layout &l) {
         l.block(0, 0, 0).plainState();
         // A second record's code and column, after which layout.end() adds the 255 that is all
         // the row gets: one byte of its two.
         file::write(uint8_t(1), l.bytes);
         file::write(int16_t(1), l.bytes);
       },
       "a block record's row is cut short: the file holds 1 of its 2 bytes; refused"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TestLevel level(nullptr);
    Layout layout(2, 2, 0, 0);
    c.records(layout);
    layout.end();
    std::string err;
    // Besides refusing, a failed saved read must leave the grid without cells and the level's
    // block table empty.
    EXPECT_FALSE(readQuietly(level.blockGrid(), layout.stream(), err, true));
    EXPECT_EQ(level.blockGrid().blockCount(), 0u);
    EXPECT_EQ(level.blockGrid().columns(), nullptr);
    EXPECT_EQ(level.blockTableCount(), 0u);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
  // A grid without cells holds no saved block.
  TestLevel level(nullptr);
  Layout empty(0, 3, 0, 0);
  empty.block(0, 0, 0).plainState().end();
  std::string err;
  EXPECT_FALSE(readQuietly(level.blockGrid(), empty.stream(), err, true));
  EXPECT_NE(err.find("a saved block's cell (0, 0) lies outside the grid; refused"),
            std::string::npos)
      << err;

  // The inert block's own code reads back as the inert block.
  Layout inert(2, 2, 0, 0);
  // This level has just refused a saved layout, and a later read with state still succeeds on it.
  inert.block(BlockGrid::inertCode, 1, 0).plainState().end();
  ASSERT_TRUE(level.blockGrid().readWithState(inert.stream()));
  ASSERT_TRUE(level.blockGrid().occupied(1, 0));
  EXPECT_EQ(level.blockGrid().blockAt(1, 0)->kind(), unsigned(Block::INERT));
}

TEST(BlockGrid, RefusesNegativeAndHugeSizesWithoutCells) {
  struct Case {
    int32_t columns, rows, x, y;
  };
  const Case cases[] = {
      {-1, 4, 0, 0},
      {4, -1, 0, 0},
      {1001, 1000, 0, 0},
      {0x7FFFFFFF, 0x7FFFFFFF, 0, 0},
      // Cells past the last cell number.
      {4, 4, 0x7FFFFFFE, 0},
  };
  for (const Case &c : cases) {
    TestLevel level(nullptr);
    Layout layout(c.columns, c.rows, c.x, c.y);
    layout.block(0, 0, 0).end();
    std::string err;
    // Every refusal message contains "refused", and none leaves a table or a block behind.
    EXPECT_FALSE(readQuietly(level.blockGrid(), layout.stream(), err)) << c.columns;
    EXPECT_EQ(level.blockGrid().columns(), nullptr) << c.columns;
    EXPECT_EQ(level.blockGrid().blockCount(), 0u) << c.columns;
    EXPECT_EQ(level.blockTableCount(), 0u) << c.columns;
    EXPECT_NE(err.find("refused"), std::string::npos) << err;
  }
  // A million cells are still a level.
  TestLevel level(nullptr);
  Layout layout(1000, 1000, 0, 0);
  // The last cell (999, 999) of a 1000 by 1000 grid is inside.
  layout.block(0, 999, 999).end();
  ASSERT_TRUE(level.blockGrid().read(layout.stream()));
  EXPECT_EQ(level.blockGrid().blockCount(), 1u);
}

TEST(BlockGrid, ALayoutThatEndsEarlyIsRefusedWhole) {
  // The plain layout carries a bonus record (code 9); the snapshot's one record carries flags 17,
  // a charge byte of 2 and a float age.
  Layout layout(3, 3, 0, 0);
  layout.block(0, 0, 0).block(9, 1, 1).end();
  Layout snapshot(3, 3, 0, 0);
  snapshot.block(0, 0, 0);
  file::write(uint8_t(17), snapshot.bytes);
  file::write(uint8_t(2), snapshot.bytes);
  file::write(0.5f, snapshot.bytes);
  snapshot.end();
  for (bool withState : {false, true}) {
    const Layout &whole = withState ? snapshot : layout;
    // Every prefix, from no bytes up to all but the end code, is refused, even one that holds
    // whole records, so an unterminated layout never leaves blocks behind.
    for (uint32_t n = 0; n < whole.bytes.size(); ++n) {
      TestLevel level(nullptr);
      file::BufferBinary part = whole.cut(n);
      std::string err;
      EXPECT_FALSE(readQuietly(level.blockGrid(), part, err, withState)) << n;
      EXPECT_EQ(level.blockGrid().blockCount(), 0u) << n;
      EXPECT_EQ(level.blockTableCount(), 0u) << n;
    }
  }
}
