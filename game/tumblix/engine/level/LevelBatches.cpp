/*
 * Owns every sprite batch the level draws with, each made from one texture symbol and deleted with
 * the object; touch and drawBlocks walk them as groups, and blockIndex turns a block's kind and
 * colour into a slot of the block array.
 */
#include "tumblix/engine/level/LevelBatches.h"

#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/objects/BlockColors.h"

LevelBatches::LevelBatches() {
  // Slot order is what blockIndex returns: slots 0 to 5 take normal blocks by colour number, then
  // 6, 7 and 8 take unbreakable, round and stone.
  static const Symbol blocks[blockCount] = {
      SYM(L"blockBlueSingle"),        SYM(L"blockGreenSingle"), SYM(L"blockMagentaSingle"),
      SYM(L"blockOrangeSingle"),      SYM(L"blockRedSingle"),   SYM(L"blockTealSingle"),
      SYM(L"blockUnbreakableSingle"), SYM(L"blockRoundSingle"), SYM(L"blockStone")};
  for (uint32_t i = 0; i < blockCount; ++i)
    m_blocks[i] = new SpriteBatch(blocks[i]);
  m_coin = new SpriteBatch(SYM(L"coin"));
  m_neutron = new SpriteBatch(SYM(L"neutronRainbow"));
  m_sparkle = new SpriteBatch(SYM(L"sparkle"));
  m_ice = new SpriteBatch(SYM(L"iceCube"));
  // Three slots share one texture yet are separate batches, so tar(i) picks a slot, not a texture.
  static const Symbol tar[tarCount] = {SYM(L"dot"), SYM(L"dot"), SYM(L"tarBallEye"), SYM(L"dot")};
  for (uint32_t i = 0; i < tarCount; ++i)
    m_tar[i] = new SpriteBatch(tar[i]);
  // Slots 1 and 2 likewise share a texture but stay separate batches.
  static const Symbol worm[wormCount] = {SYM(L"wormBodyUnbreakable"), SYM(L"wormBodyBreakable"),
                                         SYM(L"wormBodyBreakable")};
  for (uint32_t i = 0; i < wormCount; ++i)
    m_worm[i] = new SpriteBatch(worm[i]);
}

void LevelBatches::touch() {
  for (SpriteBatch *batch : m_blocks)
    batch->touch();
  for (SpriteBatch *batch : {m_coin, m_neutron, m_sparkle, m_ice})
    batch->touch();
  for (SpriteBatch *batch : m_tar)
    batch->touch();
  for (SpriteBatch *batch : m_worm)
    batch->touch();
}

LevelBatches::~LevelBatches() {
  for (SpriteBatch *batch : m_blocks)
    delete batch;
  delete m_coin;
  delete m_neutron;
  delete m_sparkle;
  delete m_ice;
  for (SpriteBatch *batch : m_tar)
    delete batch;
  for (SpriteBatch *batch : m_worm)
    delete batch;
}

uint32_t LevelBatches::blockIndex(unsigned kind, unsigned color) {
  switch (kind) {
  case Block::NORMAL:
    // A normal block of colour 3 draws in slot 3; any colour at or past COLOR_COUNT gets none.
    return color < COLOR_COUNT ? color : none;
  case Block::UNBREAKABLE:
    return 6;
  case Block::ROUND:
    return 7;
  case Block::STONE:
    return 8;
  // Bonus blocks and every other kind not listed land here.
  default:
    return none;
  }
}

void LevelBatches::drawBlocks(video::Canvas &canvas, float pixels) {
  for (SpriteBatch *batch : m_blocks)
    batch->draw(canvas, pixels);
}
