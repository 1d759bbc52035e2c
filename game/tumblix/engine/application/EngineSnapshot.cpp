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

namespace {

// State, state time, mode, new record, level present.
constexpr uint32_t fieldBytes = 1 + 4 + 1 + 1 + 1;

// What a saved game's level shares with the file it was loaded from: a file
// at its level with a grid of another size, or another count of floor
// areas, is not the one it was played from, and a restart would play it.
struct Outline {
  Symbol background, interior;
  // A size with a zero is a grid without cells, at (0, 0).
  math::Size2i size;
  math::Vector2i origin;
  uint32_t extra = 0;
  uint32_t word = 0;
  uint32_t floorAreas = 0;

  bool operator==(const Outline &o) const {
    return background == o.background && interior == o.interior && word == o.word &&
           size == o.size && origin.x == o.origin.x && origin.y == o.origin.y && extra == o.extra &&
           floorAreas == o.floorAreas;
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
// saved game's level is said as such, not refused.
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

// The screens that play the level or show its result: there the level is
// the one the player's profile is at, which Restart plays and the pages name.
bool levelShownOn(Symbol screen) {
  static const Symbol shownOn[] = {SYM(L"game"), SYM(L"levelComplete"), SYM(L"campaignScores")};
  return std::find(std::begin(shownOn), std::end(shownOn), screen) != std::end(shownOn);
}

// What the level file holds where the saved level differs, the file's
// value first.
String differenceFrom(const Outline &file, const Outline &saved) {
  String text;
  auto add = [&text](const String &part) { text += text.isEmpty() ? part : String(L", ") + part; };
  auto name = [](Symbol symbol) { return String(L"\"") + symbol.text() + L"\""; };
  if (file.background != saved.background)
    add(String(L"its background is ") + name(file.background) + L" where the saved level's is " +
        name(saved.background));
  if (file.interior != saved.interior)
    add(String(L"its interior is ") + name(file.interior) + L" where the saved level's is " +
        name(saved.interior));
  if (file.word != saved.word)
    add(String::format(L"its level word is %u where the saved level's is %u", file.word,
                       saved.word));
  if (!(file.size == saved.size) || file.origin.x != saved.origin.x ||
      file.origin.y != saved.origin.y)
    add(String::format(L"its block grid is %d x %d cells from (%d, %d) where the saved level's "
                       L"is %d x %d from (%d, %d)",
                       file.size.width, file.size.height, file.origin.x, file.origin.y,
                       saved.size.width, saved.size.height, saved.origin.x, saved.origin.y));
  if (file.extra != saved.extra)
    add(String::format(L"its block grid keeps the value %u where the saved level's keeps %u",
                       file.extra, saved.extra));
  if (file.floorAreas != saved.floorAreas)
    add(String::format(L"it holds %u floor areas where the saved level holds %u", file.floorAreas,
                       saved.floorAreas));
  return text;
}

} // namespace

String Engine::damageIn(const String &path) {
  file::BufferBinary bytes;
  if (!bytes.open(path))
    return String();
  Level *probe = makeLevel();
  const bool loaded = probe->load(bytes);
  delete probe;
  return loaded ? String() : file::savedRefusal();
}

bool Engine::fromItsLevelFile(const Level &level, uint32_t index, String &awaited, bool &another) {
  another = false;
  const String path = levelFilePathOf(index);
  file::BufferBinary bytes;
  Outline file;
  String words;
  if (!bytes.open(path)) {
    words = unreadWords(path);
  } else if (!readOutline(bytes, file)) {
    words = bytes.size() == 0 ? L"is empty" : L"is damaged";
    const String damage = damageIn(path);
    if (bytes.size() != 0 && !damage.isEmpty())
      words += String(L" (") + damage + L")";
  } else if (const Outline saved = outlineOf(level); !(file == saved)) {
    words = String(L"is not the saved level's (") + differenceFrom(file, saved) + L")";
    another = true;
  } else {
    return true;
  }
  awaited = path + L" " + words;
  return false;
}

Engine::Snapshot::~Snapshot() { delete level; }

void Engine::writeSnapshot(file::ByteReceiver &out) const {
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  file::write(uint8_t(m_mode), out);
  file::write(m_newRecord, out);
  file::write(m_level != nullptr, out);
  if (!m_level)
    return;
  file::write(uint16_t(m_levelIndex), out);
  m_level->writeState(out);
}

bool Engine::readSnapshot(file::ByteProducer &in, Snapshot &snapshot, bool withIndex) {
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
  const uint32_t count = LevelCatalogue::instance().levelCount();
  uint16_t index = 0;
  if (levelPresent && withIndex && !in.overrun() &&
      file::readSavedInteger(in, index, L"the level's index") && index >= count)
    file::refusePastLast(in, L"the level's index", index, count - 1);
  if (in.overrun()) {
    snapshot.refusal = savedvalue::refusal();
    return false;
  }
  snapshot.state = state;
  snapshot.mode = mode;
  snapshot.awaitedData = String();
  snapshot.levelFileIsAnother = false;
  delete snapshot.level;
  snapshot.level = nullptr;
  if (!levelPresent)
    return true;
  // A file that names no level is of the one the engine played: the
  // profile's.
  GameProfile *profile = FrontEnd::currentProfile();
  snapshot.levelIndex = withIndex || !profile ? index : profile->currentLevel();
  if (snapshot.levelIndex >= count) {
    snapshot.refusal = String::format(L"it names no level index, and the player's profile is at "
                                      L"level %u, which the game does not have",
                                      snapshot.levelIndex + 1);
    return false;
  }
  snapshot.level = makeLevel();
  if (!snapshot.level->readState(in)) {
    delete snapshot.level;
    snapshot.level = nullptr;
    // A field refused by name says which; else the field read last.
    snapshot.refusal = file::savedRefusalOf(L"the level's state");
    return false;
  }
  // A level that reads whole and is not the file at its level is kept for
  // the file it was played from: the save is not judged by the install.
  fromItsLevelFile(*snapshot.level, snapshot.levelIndex, snapshot.awaitedData,
                   snapshot.levelFileIsAnother);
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
  if (!snapshot.level || !levelShownOn(screen))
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
  // The level resumed is the saved one, whose file is read again only when
  // it restarts: the pages that name the level's file (the tester options)
  // name it as before the game was left.
  m_levelIndex = snapshot.levelIndex;
  m_levelFilePath = m_level ? levelFilePathOf(m_levelIndex) : String();
  m_levelFileLoaded = false;
}

bool Engine::resumesPaused(uint32_t state, const Level *level) {
  return state == PLAYING && level && level->state() != Level::TUTORIAL;
}

void Engine::afterSnapshotRead() {
  static const Symbol game = SYM(L"game");
  static const Symbol pause = SYM(L"pause");
  // Opened only from the pause card, over it.
  static const Symbol options = SYM(L"optionsTester");
  if (screen::ScreenRegistry::instance().currentScreenName() != game)
    return;
  // The tester plays unattended from its first frame: it presses no
  // Continue, and nothing at all while the tester options show. A game
  // resumed under it goes on, also one left paused, the options opened from
  // the card going with it. (The card of a level that did not start, which
  // may stand over them too, tells only of the run that saved it and is
  // put away already.)
  if (FrontEnd::testerPlaying()) {
    exitPage(options);
    exitPage(pause);
    return;
  }
  if (resumesPaused(m_state, m_level) && !pageShown(pause)) {
    enterPage(pause);
    raisePage(pause);
  }
  // The options stand over the card they were opened from, also when the
  // card was raised just now or the file stacked them otherwise.
  if (pageShown(pause) && pageShown(options))
    raisePage(options);
}
