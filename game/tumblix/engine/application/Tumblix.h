#pragma once
// The game's application object: the one framework of the program, refined
// for this game, and the listener that turns the device's tilt into the
// gravity the ball follows, installed as the level's tilt. After the
// framework's load steps it runs the game's own start-up one stage per frame
// (profile, pages, screens, engine, network, preloads); while running it does
// the game's frame work; at the end it saves the profile and takes the game
// down. What it needs of the front end (profile, pages, screens, tester,
// score client, globe, location) it reaches through the installed front end.

#include "framework/Accelerometer.h"
#include "framework/Framework.h"
#include "math/Vector3.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/Tilt.h"

#include <cstdint>

namespace file {
class ByteProducer;
class ByteReceiver;
class FloatCheckedBuffer;
} // namespace file

class Tumblix : public Framework, public framework::AccelerometerListener, public Tilt {
public:
  // Made on first use; the framework's destruction of its instance deletes it.
  static Tumblix *instance();
  static bool exists();
  ~Tumblix() override;

  bool handleEvent(const framework::InputEvent &event) override;
  void end() override;
  // The flag reaches the engine only while the "game" screen is current.
  void focusChanged(bool focused) override;
  // Rebuilds the pages for the new window and returns to the same screen.
  void windowSizeChanged() override;
  bool keepRunningWhenInactive() override { return false; }
  bool usesAccelerometer() override { return true; }
  String logoTextureName() override { return String(L"ULV"); }
  String applicationName() override { return String(L"Tumblix"); }
  bool windowResizable() override { return false; }
  void updateRunning(float dt) override;
  // The system initialisation; the argument list is not looked at.
  void handleArguments(const container::Vector<String> &arguments) override;
  // Textures, billboards, fonts, sounds, particle systems and skeletons.
  uint32_t databaseLoadMask() override { return 111; }
  bool usesPreludeScripts() override { return false; }
  // Clears the colour buffer only, and only when the render state asks.
  void preRender(video::Canvas &canvas) override;
  // Saves the frame about to be shown when it is the last of a run of the
  // given frames (the program's "--shot FILE"), before it is swapped away;
  // a shot that could not be written fails the run, naming it.
  void postRender(video::Canvas &canvas) override;
  void shootLastFrame(uint32_t frames, const String &path) {
    m_shotFrames = frames;
    m_shotPath = path;
  }
  // The loading picture covers the screen.
  LoadingScreenStyle loadingScreenStyle() override;
  // The game's three extra layers among the framework's.
  void createLayers() override;
  // One start-up stage per call.
  void finishLoad1() override;
  bool finishLoad2() override { return m_startupDone; }
  // The snapshot and the first screen: the intro, or the resumed game.
  void finishLoad3() override;
  // The program's "--level N", a seam for tests: once loaded, level N is
  // played at once in levels mode, without the intro and the menus.
  void playLevelAtStart(uint32_t level) {
    m_startLevel = level;
    m_startLevelGiven = true;
  }
  // The project's data tree; the player's files stay in the current folder.
  String databasePath() override { return String(L"data"); }
  // A folder without its "config" folder holds no data tree: every kind of
  // asset and the game's own settings are read from there.
  String dataTreeLack(const String &folder) override;
  // Every file of the data tree that the load reads ships with the game:
  // one missing is a damaged install, said on the terminal as the game
  // plays on without it.
  bool needsWholeDataTree() override { return true; }

  void resetAcceleration() { m_gravity = math::Vector3(); }
  void accelerometerNotified() override { resetAcceleration(); }
  // Ignored for half a second after "pause" closes; otherwise smoothed and
  // turned by the calibration angle into the gravity vector.
  void accelerationChanged(const math::Vector3 &reading) override;
  // The tilt of the smoothed reading about the x axis, in degrees.
  float tiltAngle() const;

  bool hasFocus() const { return m_hasFocus; }
  bool freeFrameRate() const { return m_freeFrameRate; }
  void setFreeFrameRate(bool free) { m_freeFrameRate = free; }
  uint32_t startupStage() const { return m_startupStage; }
  bool startupDone() const { return m_startupDone; }
  const math::Vector3 &smoothedAcceleration() const override { return m_smoothedAcceleration; }
  const math::Vector3 &gravity() const override { return m_gravity; }
  double resumeTime() const override { return m_resumeTime; }

  // "/snapshot.bin" in the documents folder: the current screen, the engine
  // with the level in play, and the pages shown. Saved whole or not at all;
  // a folder that takes no file only costs the snapshot, and so does a game
  // whose state would not read back (each logged).
  static String snapshotPath();
  // The version of the file writeSnapshot writes.
  static uint32_t snapshotVersion();
  void writeSnapshot(file::ByteReceiver &out) const;
  // Saves the game as it stands. Gives why the game was to be saved and was
  // not (the file could not be written, its state would not read back), as
  // a line for the terminal; empty when it was saved, or is not saved by
  // design (the file there is kept, or waits for the whole data tree).
  String writeSnapshot();
  // What writeSnapshot() would save, written into bytes: false, with the
  // reason, for a game it would not save. A game whose level this install
  // cannot place (its file gone or changed since the level started) is
  // saved: `awaited` then says what the next start will wait for.
  bool snapshotToWrite(file::FloatCheckedBuffer &bytes, String &why) const;
  bool snapshotToWrite(file::FloatCheckedBuffer &bytes, String &why, String &awaited) const;
  // Only for a player whose profile was read at this start. Everything with
  // a length or a name is read and checked before anything is applied; the
  // page records, which have none, come last. False, with every page
  // inactive and no level installed, for a file that is missing, empty,
  // of another version, cut short or names a screen or page that does not
  // exist. A file refused is logged with the reason and moved aside at once,
  // so the end of the run cannot write over it. A file whole in itself
  // whose level this install cannot place (the level file at its level
  // missing, unreadable, damaged or not the level saved) is not refused:
  // the terminal names that file and what is wrong with it, and the file
  // stays where it is, kept from the end of the run's save; when the player
  // starts another level, that start moves it aside first, or does not
  // happen when it cannot be moved. A file refused
  // is said on the terminal with the name it is kept under; so is one
  // beside a profile refused as damaged, which is moved aside unread.
  bool readSnapshot();
  bool readSnapshot(file::ByteProducer &in);
  bool readSnapshot(file::ByteProducer &in, String &why);
  // The same, with `awaited` (and `why`) naming the level file at the
  // saved level and what is wrong with it when the install cannot place
  // the level. `levelFileIsAnother`, when given, is set when that file
  // reads whole and is another level (see Engine::Snapshot); `savedLevel`
  // to the catalogue's index of the level saved.
  bool readSnapshot(file::ByteProducer &in, String &why, String &awaited,
                    bool *levelFileIsAnother = nullptr, uint32_t *savedLevel = nullptr);
  // Whether readSnapshot would take the file, by the same reading, with
  // nothing of it applied: the pages it reads into are put back as for a
  // refusal, every page inactive. Like readSnapshot, meant for a game as it
  // stands at the start of a run (the pages as made, none shown), such as a
  // second application that checks what another saves.
  bool snapshotReadsBack(file::ByteProducer &in, String &why);

protected:
  Tumblix();
  // The stages of the start-up, by number.
  void runStartupStage(uint32_t stage);
  // What play needs at once: the globe's and the title's pictures and
  // sounds, the globe itself and the textures of every level.
  void preloadAssets();
  // The level of "--level N" in play on the "game" screen; a level that
  // does not start ends the run refused.
  void playStartLevel();
  // Ends a run that cannot do what it was started for as a failed run
  // (its reason on the log and the terminal, the exit status 1), saving
  // nothing at its end: the player's saved game and profile stay as they
  // were.
  void refuseRun(const String &why);
  // The shown pages' records as a saved game holds them, and the same read
  // back into the pages of a game in play (rebuilt for a new window): each
  // placed as made for this window, stacked as it stood. False, with the
  // reason and every page inactive, for records the pages do not take.
  static void writeShownPagesTo(file::ByteReceiver &out);
  static bool showPagesAgain(file::ByteProducer &in, String &why);

private:
  bool m_hasFocus = true;
  bool m_freeFrameRate = false;
  uint32_t m_startupStage = 0;
  bool m_startupDone = false;
  math::Vector3 m_smoothedAcceleration;
  math::Vector3 m_gravity;
  double m_resumeTime = 0.0;
  uint32_t m_startLevel = 0;
  bool m_startLevelGiven = false;
  uint32_t m_shotFrames = 0;
  String m_shotPath;
  // The file at the snapshot's place is kept as it is, not written over
  // (it did not open, or was refused and could not be moved aside), said
  // on the terminal, since the game of the run is then saved nowhere.
  void keepSnapshotFile(const String &why);
  bool m_keepSnapshotFile = false;
  // What the snapshot's level needs of the data tree, which lacks it: the
  // file is kept as it is, not written over (see writeSnapshot); moved
  // aside when the player starts a level or resets the game, whose game
  // takes its place.
  String m_snapshotAwaits;
  // The file at its level reads and is another level: only the level file
  // it was saved with resumes it, which the whole data tree may not hold.
  bool m_snapshotAwaitsItsFile = false;
  // The saved level's index, and where the player stood with it: the
  // profile the start that resumes the game must find. No run moves the
  // player from there while the game waits in place (see end).
  uint32_t m_snapshotLevel = 0;
  GameProfile::Standing m_snapshotStanding;
  // Said once: no level can start while the waiting game stays in place.
  bool m_saidNothingStarts = false;
  // The run plays the level it was given: whatever is at the snapshot's
  // place is not taken, so the first start moves it aside, or, when it
  // cannot be moved, the level does not start and the run is refused.
  bool m_levelGivenMovesSnapshot = false;
  // Before the profile moves on from where it stands (a level starts, the
  // game is reset): the saved game kept for its level file, or not taken
  // by a run given a level, is moved aside and said, as the player's new
  // game will take its place. One that cannot be moved refuses the move
  // (its why and file given), so that the profile stays with it and a later
  // start resumes it.
  void makeWayForNewGame(const Engine::MoveOn &move, String &why, String &file);
  // Has the engine ask makeWayForNewGame before the profile moves on.
  void guardMovesOn(Engine &engine);
  // The start that would resume a game kept for its level's file, as the
  // terminal says it.
  static String awaitedStart(bool levelFileIsAnother);
  // The snapshot beside a profile that did not load (refused as damaged, or
  // missing): moved aside and said, so the run's own game can be saved;
  // kept in place when it cannot be.
  void keepGameWithoutItsProfile(const wchar_t *profileIs);
  // Before the end's save: a profile moved from where a game still waiting
  // in place stands goes back there.
  void holdPlayerWithWaitingGame(GameProfile &profile);
  // The run was refused: its end saves nothing.
  bool m_runRefused = false;
};
