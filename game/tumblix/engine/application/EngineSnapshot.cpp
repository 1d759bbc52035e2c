// The engine's fields of a saved game and the level in play.

#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/PageCalls.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/records/SavedValue.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// State, state time, mode, new record, level present.
constexpr uint32_t fieldBytes = 1 + 4 + 1 + 1 + 1;

// What a saved game's level shares with the file it was loaded from. The
// snapshot names no level, and a grid of another size, or another count of
// floor areas, would be taken and saved again as if it were the level's.
struct Outline {
  Symbol background, interior;
  // A size with a zero is a grid without cells, at (0, 0).
  math::Size2i size;
  math::Vector2i origin;
  uint32_t extra = 0;
  uint32_t word = 0;
  uint32_t floorAreas = 0;

  bool sameLevel(const Outline &o) const {
    return background == o.background && interior == o.interior && word == o.word;
  }
  bool sameGrid(const Outline &o) const {
    return size == o.size && origin.x == o.origin.x && origin.y == o.origin.y && extra == o.extra;
  }
  bool sameShape(const Outline &o) const { return sameGrid(o) && floorAreas == o.floorAreas; }
  // Each field of the grid's head that differs from the file's, this
  // outline's value first.
  String gridDifference(const Outline &file) const {
    String text;
    auto add = [&text](const String &part) {
      text += text.isEmpty() ? part : String(L", ") + part;
    };
    if (!(size == file.size))
      add(String::format(L"%d x %d cells where the file has %d x %d", size.width, size.height,
                         file.size.width, file.size.height));
    if (origin.x != file.origin.x || origin.y != file.origin.y)
      add(String::format(L"its first cell at (%d, %d) where the file has (%d, %d)", origin.x,
                         origin.y, file.origin.x, file.origin.y));
    if (extra != file.extra)
      add(String::format(L"the kept value %u where the file has %u", extra, file.extra));
    return text;
  }
};

Outline outlineOf(const Level &level) {
  Outline o;
  o.background = level.backgroundName();
  o.interior = level.interiorName();
  o.size = level.blockGrid().size();
  o.origin = level.blockGrid().origin();
  o.extra = level.blockGrid().extra();
  o.word = level.levelWord();
  o.floorAreas = level.objects().all<FloorArea>().size();
  return o;
}

// A name of a level file, read without a refusal: a file that is not the
// saved game's level is passed over, not refused.
bool readQuietly(file::ByteProducer &in, Symbol &name) {
  uint8_t width = 0;
  const uint32_t start = in.tell();
  file::read(width, in);
  if (in.overrun() || width > 2)
    return false;
  in.seek(start);
  file::read(name, in);
  return !in.overrun();
}

// The level file's names, grid head, level word and floor area count; its
// block records are passed over. False for a file cut short.
bool readOutline(file::ByteProducer &in, Outline &o) {
  if (!readQuietly(in, o.background) || !readQuietly(in, o.interior))
    return false;
  if (in.bytesRemaining() < 5 * 4)
    return false;
  int32_t columns, rows, x, y;
  file::read(columns, in);
  file::read(rows, in);
  file::read(x, in);
  file::read(y, in);
  file::read(o.extra, in);
  if (columns != 0 && rows != 0) {
    o.size = math::Size2i(columns, rows);
    o.origin = math::Vector2i(x, y);
  }
  constexpr uint32_t recordTail = 2 + 2;
  for (;;) {
    if (in.bytesRemaining() < 1)
      return false;
    uint8_t code;
    file::read(code, in);
    if (code == BlockGrid::endCode)
      break;
    if (in.bytesRemaining() < recordTail)
      return false;
    in.seek(in.tell() + recordTail);
  }
  if (in.bytesRemaining() < 4 + 2)
    return false;
  uint16_t floorAreas;
  file::read(o.word, in);
  file::read(floorAreas, in);
  o.floorAreas = floorAreas;
  return !in.overrun();
}

} // namespace

namespace {

// The level files that did not read, for a person: the first (the current
// level's, when it is one of them, is tried first) by name and what is
// wrong with it, the count of the others.
String unreadFiles(const std::vector<String> &paths, const std::vector<bool> &missing) {
  if (paths.empty())
    return String();
  const String first = paths[0] + (missing[0] ? L" is missing" : L" does not read whole");
  if (paths.size() == 1)
    return first;
  return first + String::format(L", and %u other level files are missing or do not read whole",
                                unsigned(paths.size() - 1));
}

} // namespace

bool Engine::fromALevelFile(const Level &level, uint32_t &index, String &why, String &unread) {
  const Outline saved = outlineOf(level);
  LevelCatalogue &catalogue = LevelCatalogue::instance();
  const uint32_t count = catalogue.levelCount();
  GameProfile *profile = FrontEnd::currentProfile();
  const uint32_t current = profile && profile->currentLevel() < count ? profile->currentLevel() : 0;
  // The first level file of the same names and word, for the refusal.
  String sameLevelPath;
  Outline sameLevel;
  // Those that could not be read: the saved level may be one of them.
  std::vector<String> unreadPaths;
  std::vector<bool> unreadMissing;
  for (uint32_t n = 0; n < count; ++n) {
    const uint32_t levelIndex = (current + n) % count;
    const String path = levelFilePathOf(levelIndex);
    file::BufferBinary bytes;
    Outline outline;
    const bool opened = bytes.open(path);
    if (!opened || !readOutline(bytes, outline)) {
      unreadPaths.push_back(path);
      unreadMissing.push_back(!opened);
      continue;
    }
    if (!outline.sameLevel(saved))
      continue;
    if (outline.sameShape(saved)) {
      index = levelIndex;
      return true;
    }
    if (sameLevelPath.isEmpty()) {
      sameLevelPath = path;
      sameLevel = outline;
    }
  }
  // Without every level file nothing says the saved level is none of them:
  // a damaged install is not a damaged save.
  unread = unreadFiles(unreadPaths, unreadMissing);
  if (!unread.isEmpty()) {
    why = String(L"its level is in none of the level files that read, and ") + unread;
    return false;
  }
  if (sameLevelPath.isEmpty()) {
    why = String(L"its level (background \"") + saved.background.text() + L"\", interior \"" +
          saved.interior.text() + L"\", level word " + String::toString(saved.word) +
          L") is none of the game's level files";
  } else if (!saved.sameGrid(sameLevel)) {
    why = String(L"its block grid is not its level's in ") + sameLevelPath + L": " +
          saved.gridDifference(sameLevel);
  } else {
    why = String::format(L"it holds %u floor areas where its level has %u in ", saved.floorAreas,
                         sameLevel.floorAreas) +
          sameLevelPath;
  }
  return false;
}

Engine::Snapshot::~Snapshot() { delete level; }

void Engine::writeSnapshot(file::ByteReceiver &out) const {
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  file::write(uint8_t(m_mode), out);
  file::write(m_newRecord, out);
  file::write(m_level != nullptr, out);
  if (m_level)
    m_level->writeState(out);
}

bool Engine::readSnapshot(file::ByteProducer &in, Snapshot &snapshot) {
  savedvalue::clearRefusal();
  if (!file::requireSaved(in, fieldBytes, L"the game's state")) {
    snapshot.refusal = savedvalue::refusal();
    return false;
  }
  uint8_t state, mode;
  bool levelPresent;
  file::readSavedInteger(in, state, L"the game's state");
  savedvalue::readClock(in, snapshot.stateTime, L"the game's state time");
  file::readSavedInteger(in, mode, L"the game's mode");
  file::readSavedFlag(in, snapshot.newRecord, L"the game's new-record flag");
  file::readSavedFlag(in, levelPresent, L"the game's level flag");
  if (state == 3 || state > IDLE)
    savedvalue::refuse(in, String::format(L"the game's state is %u, none the game has (0 "
                                          L"playing, 1 complete, 2 failed, 4 idle)",
                                          unsigned(state)));
  if (mode > NO_MODE)
    file::refusePastLast(in, L"the game's mode", mode, NO_MODE);
  if (in.overrun()) {
    snapshot.refusal = savedvalue::refusal();
    return false;
  }
  snapshot.state = state;
  snapshot.mode = mode;
  delete snapshot.level;
  snapshot.level = nullptr;
  if (!levelPresent)
    return true;
  snapshot.level = makeLevel();
  if (!snapshot.level->readState(in)) {
    delete snapshot.level;
    snapshot.level = nullptr;
    // A field refused by name says which; else the field read last.
    snapshot.refusal = file::savedRefusalOf(L"the level's state");
    return false;
  }
  String why;
  if (!fromALevelFile(*snapshot.level, snapshot.levelIndex, why, snapshot.awaitedData)) {
    delete snapshot.level;
    snapshot.level = nullptr;
    snapshot.refusal = why;
    return false;
  }
  return true;
}

bool Engine::holdsTheLevelShown(const Snapshot &snapshot, Symbol screen, String &why) {
  // Play draws the level every frame and takes the player's taps: without
  // it, a window of one colour that nothing leaves. The score card counts
  // the level's score and bonuses, and is reached only from its play. (The
  // campaign's scores are left without one while the next level loads: Next
  // leaves the level first.)
  static const Symbol needOne[] = {SYM(L"game"), SYM(L"levelComplete")};
  if (snapshot.level ||
      std::find(std::begin(needOne), std::end(needOne), screen) == std::end(needOne))
    return true;
  why = String(L"the screen \"") + screen.text() + L"\" has no level in play to show";
  return false;
}

bool Engine::agreesWithProfile(const Snapshot &snapshot, Symbol screen, String &why) {
  // Only where the level is played or its result shown does it matter:
  // there the profile's level is the one restarted, named and scored. Left
  // for a menu, it may have been passed over for another level or a new
  // campaign, and no way back to play resumes it.
  static const Symbol shownOn[] = {SYM(L"game"), SYM(L"levelComplete"), SYM(L"campaignScores")};
  if (!snapshot.level ||
      std::find(std::begin(shownOn), std::end(shownOn), screen) == std::end(shownOn))
    return true;
  GameProfile *profile = FrontEnd::currentProfile();
  if (!profile)
    return true;
  const uint32_t level = snapshot.levelIndex, current = profile->currentLevel();
  if (level != current) {
    why = String::format(L"its level is level %u, where the player's profile is at level %u",
                         level + 1, current + 1);
    return false;
  }
  if (snapshot.mode != CAMPAIGN)
    return true;
  if (!profile->campaignInProgress()) {
    why = L"it plays a campaign, where the player's profile has none in progress";
    return false;
  }
  // Once the level is complete the campaign goes on at the next one.
  const uint32_t count = LevelCatalogue::instance().levelCount();
  const uint32_t campaignLevel =
      snapshot.state == COMPLETE && level + 1 < count ? level + 1 : level;
  if (profile->campaignLevel() != campaignLevel) {
    why = String::format(L"its campaign goes on at level %u, where the player's profile's goes "
                         L"on at level %u",
                         campaignLevel + 1, profile->campaignLevel() + 1);
    return false;
  }
  return true;
}

void Engine::applySnapshot(Snapshot &snapshot) {
  m_state = snapshot.state;
  m_stateTime = snapshot.stateTime;
  m_mode = snapshot.mode;
  m_newRecord = snapshot.newRecord;
  GameEngine::reset();
  delete m_level;
  m_level = snapshot.level;
  snapshot.level = nullptr;
  if (m_level)
    m_level->start();
  // The level resumed is the one the profile is at, whose file is read
  // again only when it restarts: the pages that name the level's file (the
  // tester options) name it as before the game was left.
  m_levelFilePath = m_level ? currentLevelFilePath() : String();
  m_levelFileLoaded = false;
}

void Engine::afterSnapshotRead() {
  static const Symbol game = SYM(L"game");
  if (screen::ScreenRegistry::instance().currentScreenName() != game)
    return;
  if (m_state == PLAYING && m_level && m_level->state() != Level::TUTORIAL)
    enterPage(SYM(L"pause"));
}
