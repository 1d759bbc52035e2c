// The engine's fields of a saved game and the level in play.

#include "file/BinaryPrimitives.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/PageCalls.h"
#include "tumblix/engine/level/Level.h"

namespace {

// State, state time, mode, new record, level present.
constexpr uint32_t fieldBytes = 1 + 4 + 1 + 1 + 1;

} // namespace

// The snapshot owns its level; applySnapshot takes it and sets it to null, so this delete does not
// reach it.
Engine::Snapshot::~Snapshot() { delete level; }

void Engine::writeSnapshot(file::ByteReceiver &out) const {
  // The order must match readSnapshot: state byte, 4-byte state time, mode byte, record flag,
  // level flag, then the level's own state when there is one.
  file::write(uint8_t(m_state), out);
  file::write(m_stateTime, out);
  file::write(uint8_t(m_mode), out);
  file::write(m_newRecord, out);
  file::write(m_level != nullptr, out);
  if (m_level)
    m_level->writeState(out);
}

bool Engine::readSnapshot(file::ByteProducer &in, Snapshot &snapshot) {
  // The 8 fixed bytes are checked before any read.
  if (in.bytesRemaining() < fieldBytes) {
    snapshot.refusal = L"the game's state is cut short";
    return false;
  }
  uint8_t state, mode;
  bool levelPresent;
  file::read(state, in);
  file::read(snapshot.stateTime, in);
  file::read(mode, in);
  file::read(snapshot.newRecord, in);
  file::read(levelPresent, in);
  // The overrun is checked once, after all five reads.
  if (in.overrun()) {
    snapshot.refusal = L"the game's state time is not a number";
    return false;
  }
  // The value 3 is refused even though it lies below IDLE.
  if (state == 3 || state > IDLE || mode > NO_MODE) {
    snapshot.refusal = L"the game's state or mode is none the game has";
    return false;
  }
  snapshot.state = state;
  snapshot.mode = mode;
  // A level left from an earlier read is deleted first.
  delete snapshot.level;
  snapshot.level = nullptr;
  if (!levelPresent)
    return true;
  snapshot.level = makeLevel();
  // On failure the half-read level is deleted, so the snapshot holds none.
  if (!snapshot.level->readState(in)) {
    delete snapshot.level;
    snapshot.level = nullptr;
    snapshot.refusal = L"the level's state is cut short or damaged";
    return false;
  }
  return true;
}

void Engine::applySnapshot(Snapshot &snapshot) {
  m_state = snapshot.state;
  m_stateTime = snapshot.stateTime;
  m_mode = snapshot.mode;
  m_newRecord = snapshot.newRecord;
  // The reset runs before the old level is deleted and the new one starts.
  GameEngine::reset();
  delete m_level;
  m_level = snapshot.level;
  snapshot.level = nullptr;
  if (m_level)
    m_level->start();
  m_levelFileLoaded = false;
}

// The pause page opens only on the game screen, while playing, with a level that is not in its
// tutorial.
void Engine::afterSnapshotRead() {
  static const Symbol game = SYM(L"game");
  if (screen::ScreenRegistry::instance().currentScreenName() != game)
    return;
  if (m_state == PLAYING && m_level && m_level->state() != Level::TUTORIAL)
    enterPage(SYM(L"pause"));
}
