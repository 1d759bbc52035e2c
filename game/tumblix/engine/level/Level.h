#pragma once
// A level in play, and the orchestrator of its load, its frame and its
// drawing. Its objects live in LevelObjects, one list per kind; the level
// holds the ball, the block grid and its groups, the physics of its world,
// the view that follows the ball, the play state and the score, and draws
// in seven passes of a fixed order.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "math/Vector2.h"
#include "math/Vector2i.h"
#include "math/Vector3.h"
#include "physics/Plane.h"
#include "physics/Simulation.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/bodies/Tuning.h"
#include "tumblix/engine/effects/Splatter.h"
#include "tumblix/engine/effects/TarDots.h"
#include "tumblix/engine/level/LevelBase.h"
#include "tumblix/engine/level/LevelBatches.h"
#include "tumblix/engine/level/LevelObjects.h"
#include "tumblix/engine/level/PlayView.h"
#include "tumblix/engine/objects/BlockColors.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/objects/LevelContext.h"
#include "tumblix/engine/objects/LevelGrid.h"
#include "tumblix/engine/scoring/CoinMeter.h"
#include "tumblix/engine/scoring/ScoreBar.h"
#include "video/Quad3D.h"
#include "xstring/Symbol.h"

#include <cstdint>

class SpriteBatch;
namespace file {
class ByteReceiver;
}

// A block group waiting to break.
struct GroupTimer {
  uint32_t group;
  double seconds;
};

// An eased move of the camera in progress.
struct CameraMove {
  // The longest move play starts: the way home at a ball's intro. The
  // others (back from a close look, in to one) take a second.
  static constexpr float longestSeconds = 1.5f;

  math::Vector3 from;
  math::Vector3 to;
  // Moves by every frame's step, and stops a frame past the duration at
  // most.
  double elapsed = 0.0;
  float duration = 0.0f;
  bool moveXY = false;
  bool moveZ = false;
};

// The objects see the level only as their LevelContext, the front end only
// as its PlayView; their members but the total are final here, so the
// level's own calls to them stay direct. What they declare is described
// there.
class Level : public LevelBase, public LevelContext, public PlayView {
public:
  // Grid cells are this wide; cell (c, r) is centred on (3c, 3r, 0).
  static constexpr float cellSize = levelgrid::cellSize;
  // The ball's radius; the floor plane lies this far below z = 0.
  static constexpr float ballRadius = tuning::ballRadius;
  static constexpr float cameraHeight = tuning::cameraHeight;
  // Where the camera closes in on the ball to shake off tar and to watch it
  // finish the level: the lowest it comes.
  static constexpr float closeHeight = 27.5f;
  // Seconds between looks for a block to charge.
  static constexpr float chargeInterval = 8.0f;
  // Window pixels along the window's foot that the score bar covers: the
  // player sees the level above them.
  static constexpr float scoreBarMargin = 20.0f;
  // How far from the block grid, in cells, a point read from a file may lie.
  static constexpr int32_t reachCells = 256;
  // The score drops' sprite batches, by image.
  static constexpr uint32_t scoreImageCount = 10;

  explicit Level(EngineState *engine);
  ~Level() override;

  // ---- Load and save.
  // Reads the level file, then finishes the level: block faces, floor
  // bounds, the view and the floor meshes, the camera at its home. False,
  // with the level unfinished, for a file that is cut short, holds a count
  // running past its bytes, or holds what the game cannot read.
  bool load(file::ByteProducer &in) override;
  // The level file of what the level holds now, in the file's order.
  void writeFile(file::ByteReceiver &out) const;
  // The level in play for a saved game, field by field; chunks, score drops,
  // splats, group timers and the camera margins are left out. Reading is
  // into a new level and finishes it as loading does, with the camera where
  // it was. False for a record cut short, a count running past its bytes,
  // two group drops of one id or objects of a kind the game does not hold;
  // the level is then unfit to play.
  void writeState(file::ByteReceiver &out) const;
  bool readState(file::ByteProducer &in);
  // A level made in memory, to be written: the file's values, and floor
  // areas appended with the next index.
  void setTextures(Symbol background, Symbol interior);
  void setParTime(uint32_t seconds) { m_parTime = seconds; }
  void setLevelWord(uint32_t word) { m_levelWord = word; }
  void setBallStart(const math::Vector2 &start) { m_ballStart = start; }
  void setCameraMargins(const math::Vector2 &margins) { m_cameraMargins = margins; }
  FloorArea &addFloorArea();
  // What the file gave: the two texture names, whole seconds the time bonus
  // counts against, the word kept for the snapshot (nothing reads it).
  Symbol backgroundName() const { return m_backgroundName; }
  Symbol interiorName() const { return m_interiorName; }
  uint32_t parTime() const { return m_parTime; }
  uint32_t levelWord() const { return m_levelWord; }
  const math::Vector2 &ballStart() const { return m_ballStart; }
  const math::Vector2 &cameraMargins() const { return m_cameraMargins; }

  // ---- What the level holds.
  LevelObjects &objects() { return m_objects; }
  const LevelObjects &objects() const { return m_objects; }
  Splatter &splatter() { return m_splatter; }
  LevelBatches &batches() { return m_batches; }
  CoinMeter &coinMeter() { return m_coinMeter; }
  // The level's colour star display.
  ScoreBar &starDisplay() { return m_starDisplay; }
  SpriteBatch &scoreBatch(uint32_t image) { return *m_scoreBatches[image]; }
  const physics::Plane &floorPlane() const { return m_floorPlane; }
  // Whether any floor area leaves the point free.
  bool onFloor(const math::Vector3 &point) const;
  // The bounding box of every floor area's outline.
  const math::Vector3 &floorMin() const { return m_floorMin; }
  const math::Vector3 &floorMax() const { return m_floorMax; }
  // Gives each block of the cells (inclusive, held to the grid) the faces
  // its neighbours leave open.
  void refreshBlockFaces(const math::Vector2i &low, const math::Vector2i &high);
  // Null when no block has that geometry.
  Block *blockFromGeometry(const physics::WorldGeometry *geometry) const;
  container::HashTable<unsigned, GroupScoreDrop *> &groupScoreDropTable() {
    return m_groupScoreDropTable;
  }
  container::HashTable<unsigned, unsigned> &groupCounts() { return m_groupCounts; }
  container::Vector<GroupTimer> &groupTimers() { return m_groupTimers; }
  unsigned nextGroupId() const { return m_nextGroupId; }

  // ---- Play: the frame's update, the states.
  // Play begins in the tutorial on the first level while only it is open,
  // else with the ball's intro.
  void begin() override;
  // The frame in its fixed order: tilt, physics, ball, blocks, groups,
  // objects, camera, power charge, displays, pending coins, state, effects.
  void update(float dt) override;
  // A tap well inside the window during play, once play has run for 3 s
  // after a pause, opens the pause page. Never consumed.
  bool handleEvent(const framework::InputEvent &event) override;
  // Nothing when the level is in that state already; else the state time
  // restarts and the new state's entry actions run.
  void setState(int32_t state);
  double stateTime() const { return m_stateTime; }
  bool isComplete() const override { return m_state == COMPLETE; }
  bool isFailed() const override { return m_state == FAILED; }
  uint32_t blocksBroken() const { return m_blocksBroken; }
  const math::Vector3 &tilt() const { return m_tilt; }
  // The level's own physics step: every structure moves, then three passes
  // in which each structure that touches anything collides with the world's
  // geometries, then with the blocks its atoms swept, then runs its
  // constraints; then speeds are clamped and the ball is held in z = 0.
  void stepPhysics(float dt);
  // Each block by cell; a dead one leaves the grid and is deleted, and the
  // faces of the blocks around it are worked out again.
  void updateBlocks(float dt);
  // Each live neutron that meets a live block's geometry marks the block
  // and stops.
  void neutronHits();
  // The ball shook its tar off: every stuck tar ball comes off and goes.
  void shakeOffTarBalls();

  // ---- Scoring: block groups, the bonus charge, coins and totals.
  // A charge of another colour starts at 2; the same colour counts up.
  void chargeBonus(unsigned colour);
  // Every 8 s, when no visible block is charged, a random visible normal
  // block without a group takes a random charge.
  void chargePower(float dt);
  double chargeTimer() const { return m_chargeTimer; }
  // The blocks the last lightningFrom struck.
  uint32_t lightningTargetCount() const { return m_lightningTargetCount; }
  Block *lightningTarget(uint32_t i) const { return m_lightningTargets[i]; }
  // 500 a ball in reserve.
  uint32_t bonusPoints() const final { return 500 * m_balls; }
  // The score times the time bonus factor, an exact half rounded down.
  uint32_t timeBonus() const final;
  // Ball bonus + score + time bonus.
  uint32_t total() const override;
  bool ballEarned() const { return m_ballEarned; }
  uint32_t pendingCoins() const { return m_pendingCoins; }

  // ---- The view. Camera home: above the ball's start, or above the origin
  // when the whole floor fits on screen.
  math::Vector3 cameraHome() const;
  // The world points under the window's corners in z = 0, and the cells
  // that cover them.
  void refreshVisibleRectangle();
  const math::Vector3 &visibleMin() const { return m_visibleMin; }
  const math::Vector3 &visibleMax() const { return m_visibleMax; }
  const math::Vector2i &visibleCellLow() const { return m_visibleCellLow; }
  const math::Vector2i &visibleCellHigh() const { return m_visibleCellHigh; }
  // The visible cell range widened by one cell on the low side, clipped to
  // the grid; false when no cell of the grid is in it.
  bool drawnCells(math::Vector2i &low, math::Vector2i &high) const;
  // The on-screen radius in pixels of a sprite-sized sphere under the camera.
  void refreshSpriteSize();
  // The larger window side sees 60 degrees, the other in proportion.
  void setFieldOfView();
  bool fitsOnScreen() const { return m_fitsOnScreen; }
  // Keeps the ball inside the margins of the window.
  void trackCamera();
  void moveCamera(const math::Vector3 &from, const math::Vector3 &to, float duration, bool moveXY);
  void stepCameraMove(float dt);
  const CameraMove &cameraMove() const { return m_cameraMove; }
  // Cell (c, r) is centred on (3c, 3r, 0); the lattice point (x, y) of the
  // floor outlines is the lower-left corner of cell (x, y).
  static math::Vector3 cellCentre(const math::Vector2i &cell) {
    return levelgrid::cellCentre(cell);
  }
  static math::Vector3 cellCorner(const math::Vector2i &point) {
    return levelgrid::cellCorner(point);
  }
  // The cell holding the point; exact halves round down.
  static math::Vector2i worldToCell(const math::Vector3 &point) {
    return levelgrid::worldToCell(point);
  }
  // Inclusive cells covering the box of two world corners.
  static void cellRange(const math::Vector3 &a, const math::Vector3 &b, math::Vector2i &low,
                        math::Vector2i &high) {
    levelgrid::cellRange(a, b, low, high);
  }
  static Symbol groundEffects() { return effectlists::groundEffects(); }
  static Symbol blockEffects() { return effectlists::blockEffects(); }
  static Symbol objectEffects() { return effectlists::objectEffects(); }

  // ---- Drawing and the window (PlayView and LevelBase).
  void refreshView() override { refreshSpriteSize(); }
  // After a window change: the field of view follows the new shape, and the
  // level's pictures (background, interior, sprite batches) are resident.
  void touch() override;
  void renderBackground(video::Canvas &canvas) override;
  void renderFloors(video::Canvas &canvas) override;
  void renderGround(video::Canvas &canvas) override;
  void renderBlocks(video::Canvas &canvas) override;
  void renderObjects(video::Canvas &canvas) override;
  void renderGates(video::Canvas &canvas) override;
  void renderOverlay(video::Canvas &canvas) override;
  Level *level() override { return this; }

  // ---- LevelContext and PlayView.
  int32_t state() const final { return m_state; }
  bool gamePlaying() const final;
  double gameStateTime() const final;
  double totalTime() const final { return m_totalTime; }
  // Seconds that count towards the time bonus: those of play with the ball
  // in the game.
  double playTime() const final { return m_playTime; }
  Ball &ball() final { return *m_ball; }
  const Ball &ball() const final { return *m_ball; }
  Ball *ballFromStructure(const physics::Structure3D *structure) const final;
  unsigned bonusColor() const final { return m_bonusColor; }
  unsigned bonusCount() const final { return m_bonusCount; }
  bool hasBonusCharge() const final { return m_bonusColor < COLOR_NONE; }
  void resetBonusCharge() final;
  void dischargeBonus() final;
  physics::Simulation &simulation() final { return m_simulation; }
  uint32_t floorAreaAt(const math::Vector3 &point) const final;
  // Whether the point lies within reachCells of the block grid's cells and
  // within the world's extent: one further out is damage, never a place of
  // the level.
  bool withinReach(const math::Vector2 &point) const final;
  // Floor without a block, a coin, a chomp, a switch, a tar ball or a
  // gate's post.
  bool cellIsFree(const math::Vector2i &cell) const final;
  bool clipToGrid(math::Vector2i &low, math::Vector2i &high) const final;
  bool isVisible(const math::Box3D &box) const final;
  float spriteSize() const final { return m_spriteSize; }
  float backgroundScale() const final { return m_backgroundScale; }
  float interiorScale() const final { return m_interiorScale; }
  Texture *backgroundTexture() const final { return m_backgroundTexture; }
  BlockGrid &blockGrid() final { return m_blockGrid; }
  const BlockGrid &blockGrid() const final { return m_blockGrid; }
  void addBlock(const physics::WorldGeometry *geometry, Block *block) final;
  bool removeBlock(const physics::WorldGeometry *geometry) final;
  bool roundBlockAt(const physics::WorldGeometry *geometry, math::Vector3 &centre) const final;
  bool isDoorGeometry(const physics::WorldGeometry *geometry) const final;
  unsigned takeGroupId() final { return m_nextGroupId++; }
  void freezeCounted(unsigned group) final;
  void freezeSpreadDone(unsigned group) final;
  // Freezes into the block's group the neighbours of the same colour that
  // are normal or stone, live and without a group.
  void spreadFreeze(const Block &block) final;
  // Shakes the live, unfrozen normal and unbreakable blocks within the
  // radius, away from the centre, the nearer the stronger and the sooner.
  void blast(const math::Vector3 &centre, float radius, float strength) final;
  // Up to three blocks of the block's colour near it, without a group,
  // chosen at random, each struck by a bolt of the depth from the block; the
  // sound plays when there is one.
  void lightningFrom(const Block &block, unsigned depth = 0) final;
  // A hit on a normal or bonus block: its charge, when older than 0.25 s,
  // gives the ball its power; a bonus block charges the bonus.
  void registerHit(Block &block) final;
  // A coloured block that breaks counts and scores, times the bonus count
  // when it is of the charged colour.
  void blockBroken(const Block &block) final;
  // 25 points without counting the block as broken.
  void blockScored(const Block &block) final;
  // The level's effect lists take the effect.
  void spawnEffect(Symbol definition, const math::Vector3 &position, float scale,
                   const math::Color &colour, Symbol list) final {
    LevelBase::spawnEffect(definition, position, scale, colour, list);
  }
  void addSplat(const math::Vector3 &position, unsigned colour) final;
  void addChunkNormal(ChunkNormal *chunk) final { m_objects.add(chunk); }
  void addChunkExplosion(ChunkExplosion *chunk) final { m_objects.add(chunk); }
  void addExplosion(Explosion *explosion) final { m_objects.add(explosion); }
  void addNeutron(Neutron *neutron) final { m_objects.add(neutron); }
  TarDots &tarDots() final { return m_tarDots; }
  // Points to the score (1 while the tester plays) and to a drop.
  void addScore(uint32_t points, uint32_t group, const math::Vector3 &position) final;
  void addCoin(Coin *coin) final { m_objects.add(coin); }
  // The 25th coin of a meter earns a ball; coins after it wait.
  void coinCollected() final;
  uint32_t score() const final { return m_score; }
  uint32_t coinCount() const final { return m_coinCount; }
  // 1 at the start falling to 0 at the par time; 0 while the tester plays.
  float timeBonusFactor() const final;
  void toggleDoors() final;
  uint32_t balls() const final { return m_balls; }
  void endExtraBallNotice() final;
  void hitRandomBlock() final;

protected:
  // ---- The frame's and the file's steps.
  void stepState();
  // While the ball is shaken, only the tar stuck to it goes on.
  void updateStuckTarBalls(float dt);
  // Frozen groups about to shatter lose dt; a group whose count of
  // unspread freezes is 0 gets 0.2 s.
  void updateGroupTimers(float dt);
  // Drops a dead group drop, and its entry in the table when the entry is
  // its own.
  void updateGroupScoreDrops(float dt);
  void collideBlocks(physics::Structure3D &structure);
  // Back over 1 s: home when the floor fits on screen, else to the height.
  void cameraBack();
  // Whether every floor area, its walls drawn whole, lies strictly inside
  // the visible rectangle less the score bar's strip.
  bool floorFitsView() const;
  bool readFile(file::ByteProducer &in);
  bool readFloorAreas(file::ByteProducer &in);
  bool readSections(file::ByteProducer &in);
  // The level's own work once the file is read: finishLevel, then the
  // camera at its home.
  void finishLoad();
  // Block faces, floor bounds, the view, texture scales, the fits flag and
  // the floor meshes.
  void finishLevel();
  bool readStateFields(file::ByteProducer &in);
  bool readGroupScoreDrops(file::ByteProducer &in);
  bool readGroupCounts(file::ByteProducer &in);
  void refreshTextureScales();

  // ---- Play and scoring state.
  int32_t m_state = NOT_BEGUN;
  double m_stateTime = 0.0;
  double m_playTime = 0.0;
  uint32_t m_balls = 2;
  uint32_t m_blocksBroken = 0;
  math::Vector3 m_tilt;
  math::Vector3 m_previousTilt;
  bool m_tiltSeen = false;
  float m_shake = 0.0f;
  double m_chargeTimer = 0.0;
  float m_lastStepTime = 0.0f;
  uint32_t m_score = 0;
  uint32_t m_coinCount = 0;
  bool m_ballEarned = false;
  uint32_t m_pendingCoins = 0;
  unsigned m_bonusColor = COLOR_NONE;
  unsigned m_bonusCount = 1;
  ScoreBar m_starDisplay{*this};
  CoinMeter m_coinMeter{*this};
  // Blocks gathered for a random choice; kept to reuse their room.
  container::Vector<Block *> m_candidates;
  container::Vector<uint32_t> m_groupKeys;
  Block *m_lightningTargets[3] = {};
  uint32_t m_lightningTargetCount = 0;

  // ---- What the level holds; the constructor makes the ball.
  LevelObjects m_objects;
  Ball *m_ball = nullptr;
  BlockGrid m_blockGrid{*this};
  physics::Simulation m_simulation;
  physics::Plane m_floorPlane;
  container::HashTable<const physics::WorldGeometry *, Block *> m_blockTable;
  // Block groups: each power use takes the next id.
  unsigned m_nextGroupId = 1;
  container::HashTable<unsigned, GroupScoreDrop *> m_groupScoreDropTable;
  container::HashTable<unsigned, unsigned> m_groupCounts;
  container::Vector<GroupTimer> m_groupTimers;
  Splatter m_splatter;
  TarDots m_tarDots;
  LevelBatches m_batches;
  SpriteBatch *m_scoreBatches[scoreImageCount] = {};

  // ---- What the level file gives; the loader fills them in.
  Symbol m_backgroundName;
  Symbol m_interiorName;
  Texture *m_backgroundTexture = nullptr;
  Texture *m_interiorTexture = nullptr;
  float m_backgroundScale = 0.0f;
  float m_interiorScale = 0.0f;
  math::Vector2 m_ballStart;
  math::Vector2 m_cameraMargins{100.0f, 100.0f};
  uint32_t m_parTime = 99;
  uint32_t m_levelWord = 0;

  // ---- The view.
  math::Vector3 m_floorMin;
  math::Vector3 m_floorMax;
  bool m_fitsOnScreen = false;
  CameraMove m_cameraMove;
  math::Vector3 m_visibleMin;
  math::Vector3 m_visibleMax;
  math::Vector2i m_visibleCellLow;
  math::Vector2i m_visibleCellHigh;
  float m_spriteSize = 32.0f;
  video::Quad3D m_background;
};
