#pragma once
// The game's engine: it plays one level at a time. It reads the level's file
// into memory, starts, begins and leaves levels, drives the level every frame
// and turns the level's completion or failure into the player's scores and
// the next pages. The application makes it the current game engine; the play
// page's engine widget forwards update, drawing and input to it.

#include "file/BufferBinary.h"
#include "framework/GameEngine.h"
#include "math/Rectangle.h"
#include "tumblix/engine/host/EngineState.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <cstdint>
#include <functional>
#include <utility>

class GameProfile;
class Level;
class PlayView;
namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file

class Engine : public framework::GameEngine, public EngineState {
public:
  enum State : uint32_t { PLAYING = 0, COMPLETE = 1, FAILED = 2, IDLE = 4 };
  enum Mode : uint32_t { CAMPAIGN = 0, SINGLE_LEVEL = 1, NO_MODE = 2 };

  // Where a level's preview picture lies: its texture and its pixel cell.
  struct Preview {
    Symbol texture;
    math::Rectangle pixels;
  };

  Engine();
  ~Engine() override;

  // The current game engine when it is the game's, else null.
  static Engine *instance();

  // Holds the level while a modal page is up during play or the framework
  // is paused; a completed level moves on to "levelComplete" after 1.5 s.
  void update(float dt) override;
  void render(video::Canvas &canvas) override;
  // Also makes the in-game pages.
  void activate() override;
  // Leaves the level and trashes the in-game pages first.
  void deactivate() override;
  // The level hooks: load and start the current level, start it again,
  // begin it; the level end leaves it.
  void levelInit() override { restartLevel(); }
  void levelRestart() override { startLevel(); }
  void levelBegin() override { beginLevel(); }
  void reset() override { leaveLevel(); }
  // The game keeps no options file.
  void loadOptions() override {}
  void saveOptions() override {}
  // Losing focus during play pauses the game (not while the tester plays).
  void focusChanged(bool focused) override;
  math::Color backgroundColor() const override { return math::Color(1.0f, 1.0f, 1.0f, 1.0f); }
  // Only the level in play takes events.
  bool handleEvent(const framework::InputEvent &event) override;

  // Stops the engine's scripts, reads the level file again and starts:
  // false for a level refused.
  bool restartLevel();
  // A level whose file is missing, empty, unreadable or damaged is refused
  // with one log line, and the front end is told (it takes the player back
  // with a word on it); the engine then stays idle, and the profile puts
  // back what the way into the level changed of it (its mode stays as that
  // way set it: the card goes back to the menu of the play chosen). False
  // then, with the refusal kept until the next start. The file is read and
  // the new level loaded before the level in play is left.
  bool startLevel();
  // Starts the current level from inside play, on the page it was chosen
  // on (Restart on the pause card, Replay on the failed card, the tester
  // options' Prev and Next, the tester's skip; none for a page that stays),
  // reading its file again when asked. A start that happens exits that
  // page first; one refused leaves the level in play, its state and its
  // pages as they were, the card over that page (the refusal says so).
  // Without a level in play it is the plain start.
  bool startFromPlay(Symbol chosenOn, bool readAgain);
  void beginLevel();
  void leaveLevel();
  void setState(uint32_t state);
  bool shouldUpdate() const;
  // The path of the profile's current level's file; empty when the
  // profile is at no level of the catalogue.
  String currentLevelFilePath();
  // The profile's current level's file, read whole into memory.
  void readLevelFile();
  void newLevel();
  // In the campaign, takes the level's total back out of the campaign score.
  void undoCampaignScore();

  // The engine's part of a saved game, read whole before any of it is
  // applied; the level read stays here until then.
  struct Snapshot {
    Snapshot() = default;
    Snapshot(const Snapshot &) = delete;
    Snapshot &operator=(const Snapshot &) = delete;
    ~Snapshot();
    uint32_t state = IDLE;
    float stateTime = 0.0f;
    uint32_t mode = NO_MODE;
    bool newRecord = false;
    Level *level = nullptr;
    // The catalogue's index of the level: the level whose file was played.
    uint32_t levelIndex = 0;
    // Why the fields were refused, for the log.
    String refusal;
    // Set when the level read whole and the file at its level is not the
    // one it was played from: what is wrong with that file (missing, cannot
    // be read and why, damaged, not the level saved), after its path. The
    // install is damaged or incomplete, or its file changed, not the save.
    String awaitedData;
    // Set with awaitedData when the file at the saved level reads whole and
    // is not the level saved: a level file changed since the save, or a
    // save damaged in the level's outline. The whole data tree may not
    // resume it; only the level file it was saved with does.
    bool levelFileIsAnother = false;
  };
  // State, state time, mode, the new-record flag, then whether a level is in
  // play, and with one its catalogue index and its state record.
  void writeSnapshot(file::ByteReceiver &out) const;
  // False for fields cut short or out of range or a level that does not
  // read (the refusal says which); the engine is not touched either way.
  // Files that name no level index (`withIndex` false, as the game wrote
  // them before) are of the level the profile is at, the one the engine
  // plays. A level that reads whole is then checked against the file at
  // its level (see fromItsLevelFile), or awaitedData says why it cannot be.
  bool readSnapshot(file::ByteProducer &in, Snapshot &snapshot, bool withIndex = true);
  // False when the screen plays the level or counts its score ("game",
  // "levelComplete") and no level was read (the refusal names the screen).
  static bool holdsTheLevelShown(const Snapshot &snapshot, Symbol screen, String &why);
  // False when the level read is played or its result shown on the screen
  // and the player's profile does not agree: another current level, or a
  // campaign the profile has not in progress or continues elsewhere (the
  // refusal says which).
  static bool agreesWithProfile(const Snapshot &snapshot, Symbol screen, String &why);
  // Takes the fields, empties the render group and replaces the level by the
  // one read, which starts; the level file is read again at the next start.
  void applySnapshot(Snapshot &snapshot);
  // Whether a game of this state and level, resumed on "game", starts
  // paused: during play, past the tutorial.
  static bool resumesPaused(uint32_t state, const Level *level);
  // A game resumed on "game" during play, past the tutorial, starts paused,
  // the tester options over the pause card they were opened from; under
  // the tester it goes on, without the card or the options.
  void afterSnapshotRead();

  static Preview levelPreviewRect(uint32_t level);
  static void preloadTextures();
  // Unloads the backgrounds and interiors other than the two named.
  static void unloadOtherBackgrounds(Symbol background, Symbol interior);

  void setMode(uint32_t mode) { m_mode = mode; }
  uint32_t mode() const { return m_mode; }
  uint32_t state() const { return m_state; }
  bool isPlaying() const override { return m_state == PLAYING; }
  double stateTime() const override { return m_stateTime; }
  Level *level() const { return m_level; }
  // The level as the front end sees it, or null.
  PlayView *playView() const;
  bool newRecord() const { return m_newRecord; }
  const String &levelFilePath() const { return m_levelFilePath; }
  bool levelFileLoaded() const { return m_levelFileLoaded; }
  // Level starts during this run, refused ones not counted.
  uint32_t levelStarts() const { return m_levelStarts; }
  // The catalogue's index of the level in play, or of the one last played.
  uint32_t levelIndex() const { return m_levelIndex; }
  // What moves the player's profile on from where it stands: a level that
  // starts, the tester's skip past a level that did not, or a reset of the
  // game; with the catalogue's index of the level started or skipped.
  struct MoveOn {
    enum Kind { START, SKIP, RESET } kind = START;
    uint32_t level = 0;
  };
  // What must give way before the profile moves on (the application's saved
  // game kept at the start, which the player's new game will take the place
  // of): a why it gives, with the file concerned, refuses the move. A start
  // so refused is refused for any level (the refusal says so), the way into
  // it put back, as for a level file that does not read. None by default.
  using MoveGuard = std::function<void(const MoveOn &move, String &why, String &file)>;
  void setMoveGuard(MoveGuard guard) { m_moveGuard = std::move(guard); }
  // Asks the guard: false, with why and the file, when the move must not
  // happen.
  bool mayMoveOn(const MoveOn &move, String &why, String &file) const;
  // Why the last start refused its level; empty (its what) after a start
  // that began one.
  const LevelRefusal &lastRefusal() const { return m_refusal; }

protected:
  // The level that newLevel makes.
  virtual Level *makeLevel();

private:
  // Whether the file at the level's place in the catalogue is the one the
  // level read from a saved game was played from: the same texture names,
  // block grid size, origin and kept value, level word and count of floor
  // areas. The file at a level's place is that level, whatever other places
  // hold; no other file is read. False, with that file's path and what is
  // wrong with it in `awaited`, when it does not read or is another level
  // (`another` then set): a level file changed, replaced or gone explains a
  // level unlike it as well as a damaged save would, so the save is kept,
  // not refused.
  bool fromItsLevelFile(const Level &level, uint32_t index, String &awaited, bool &another);
  // What keeps a level file from giving its bytes, as words that follow its
  // path: "is missing", "cannot be read (Permission denied)", "is empty".
  static String unreadWords(const String &path);
  // Why the level file does not load, as its reader names the field; empty
  // when it loads or does not open.
  String damageIn(const String &path);
  // The path of the file of the catalogue's level of the index.
  String levelFilePathOf(uint32_t level);
  // Logs the refusal of the profile's current level, keeps it and tells the
  // front end, then has the profile put back what the way into the level
  // changed; false.
  // The file named is the level's own unless another is given.
  // A refusal for any level (what must give way first did not) says so.
  bool refuseLevel(GameProfile &profile, const String &what, const String &detail = String(),
                   const String &file = String(), bool anyLevel = false);
  // The start of restartLevel (reading the file again) and startLevel.
  bool start(bool readAgain);

  String m_levelFilePath;
  uint32_t m_state = IDLE;
  double m_stateTime = 0.0;
  uint32_t m_mode = NO_MODE;
  Level *m_level = nullptr;
  bool m_levelFileLoaded = false;
  file::BufferBinary m_levelFile;
  bool m_newRecord = false;
  uint32_t m_levelStarts = 0;
  // The catalogue's index of the level in play: the profile's level when
  // it started, or the saved game's.
  uint32_t m_levelIndex = 0;
  // Asked before a level starts, once its file is read and loaded, and
  // before a reset: a why it gives refuses it (see setMoveGuard).
  MoveGuard m_moveGuard;
  LevelRefusal m_refusal;
  // Set during startFromPlay while a level is in play.
  bool m_fromPlay = false;
  Symbol m_chosenOn;
};
