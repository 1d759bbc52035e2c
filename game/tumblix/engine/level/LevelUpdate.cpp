// The level's frame and its states: the tutorial, the ball's intro, play,
// shaking off tar, a lost ball, completion and failure.

#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Chunk.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/Tuning.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/host/PageCalls.h"
#include "tumblix/engine/host/Tilt.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"

namespace {

// The tutorial page's symbol, used both to open the page in setState and to test in stepState
// whether it is still shown.
Symbol tutorialPage() { return SYM(L"tutorial"); }

// The installed tilt device's gravity, or a zero vector when none is installed, so a level runs
// with no device and its objects get no tilt force.
math::Vector3 applicationGravity() {
  const Tilt *tilt = Tilt::installed();
  return tilt ? tilt->gravity() : math::Vector3();
}

// The device's latest reading, which drifts the lava.
math::Vector3 applicationAcceleration() {
  const Tilt *tilt = Tilt::installed();
  return tilt ? tilt->smoothedAcceleration() : math::Vector3();
}

} // namespace

// The tutorial is shown only for the profile's level 0 and only when the profile asks for it. With
// no profile the level goes straight to the ball's intro. The bonus-charge page is left in either
// case.
void Level::begin() {
  const GameProfile *profile = FrontEnd::currentProfile();
  const bool tutorial = profile && profile->currentLevel() == 0 && profile->showsTutorial();
  setState(tutorial ? TUTORIAL : BALL_INTRO);
  exitPage(SYM(L"bonusCharge"));
}

// m_stateTime counts every frame. m_playTime counts only in PLAYING or SHAKE_OFF once the ball is
// past APPEARING, so the intro's seconds never reach the play clock.
void Level::update(float dt) {
  m_stateTime += dt;
  if ((m_state == PLAYING || m_state == SHAKE_OFF) && m_ball->state() > Ball::APPEARING)
    m_playTime += dt;

  const math::Vector3 gravity = applicationGravity();
  // On the first frame m_tiltSeen is false, so the previous tilt equals the current one. The shake
  // summed in SHAKE_OFF therefore starts from no change rather than a jump from a zero vector.
  m_previousTilt = m_tiltSeen ? m_tilt : gravity;
  m_tilt = gravity;
  m_tiltSeen = true;
  // The tilt force is added to the pending acceleration of the ball and of every chunk before
  // stepPhysics, so this frame's step already uses it.
  const math::Vector3 force = m_tilt * tuning::tiltScale;
  m_ball->structure().pendingAcceleration += force;
  for (ChunkNormal *chunk : m_objects.all<ChunkNormal>())
    chunk->structure().pendingAcceleration += force;
  for (ChunkExplosion *chunk : m_objects.all<ChunkExplosion>())
    chunk->structure().pendingAcceleration += force;

  stepPhysics(dt);
  neutronHits();
  if (m_state == PLAYING)
    m_objects.update<Tube>(dt);
  m_ball->update(dt);
  updateBlocks(dt);
  updateGroupTimers(dt);
  Lava::updateDrift(applicationAcceleration(), dt);
  // Hazards and passages move only in PLAYING. In SHAKE_OFF only updateStuckTarBalls runs, and in
  // the other states they hold still.
  if (m_state == PLAYING) {
    m_objects.update<Chomp>(dt);
    // Tar balls wait until the ball is past APPEARING.
    if (m_ball->state() > Ball::APPEARING)
      m_objects.update<TarBall>(dt);
    m_objects.update<Gate>(dt);
    m_objects.update<Secret>(dt);
  } else if (m_state == SHAKE_OFF) {
    updateStuckTarBalls(dt);
  }
  if (m_state == PLAYING)
    m_objects.update<Lava>(dt);
  if (m_state == PLAYING) {
    m_objects.update<Fire>(dt);
    m_objects.update<MoneyBug>(dt);
    m_objects.update<Worm>(dt);
  }

  if (m_state == PLAYING)
    m_objects.update<Coin>(dt);
  if (m_state == PLAYING) {
    m_objects.update<Door>(dt);
    m_objects.update<Switch>(dt);
  }
  // Debris, effects and score drops keep moving while the level completes, so pieces already
  // flying can finish. In the intro, tutorial, shake-off, lost-ball and failed states they hold
  // still.
  if (m_state == PLAYING || m_state == COMPLETING || m_state == COMPLETE) {
    m_objects.update<ChunkNormal>(dt);
    m_objects.update<ChunkExplosion>(dt);
    m_objects.update<Neutron>(dt);
    m_objects.update<Explosion>(dt);
    m_objects.update<BlockLightning>(dt);
    m_objects.update<ScoreDrop>(dt);
    updateGroupScoreDrops(dt);
  }

  stepCameraMove(dt);
  trackCamera();
  chargePower(dt);
  m_starDisplay.update(dt);
  m_tarDots.update(dt);
  m_splatter.update(dt);
  m_coinMeter.update(dt);

  // Pending coins are paid one at a time and the loop stops once m_ballEarned is set. For example,
  // with 3 pending and the ball earned by the second, 1 coin stays pending for a later frame.
  while (m_pendingCoins > 0 && !m_ballEarned) {
    coinCollected();
    --m_pendingCoins;
  }
  // The state is stepped after every object has moved, so its checks see this frame's ball state
  // and broken-block count.
  stepState();
  LevelBase::update(dt);
}

// The list is walked by index and its size is read again on each pass, because removing a drop
// shifts the next one into slot i. i advances only past a live drop.
void Level::updateGroupScoreDrops(float dt) {
  uint32_t i = 0;
  while (i < m_objects.all<GroupScoreDrop>().size()) {
    GroupScoreDrop *drop = m_objects.all<GroupScoreDrop>()[i];
    drop->update(dt);
    if (!drop->isDead()) {
      ++i;
      continue;
    }
    // Only the drop the table holds for the id leaves it: a second drop of
    // one id (a hostile saved game) must not take the live drop's entry.
    if (m_groupScoreDropTable.get(drop->id()) == drop)
      m_groupScoreDropTable.remove(drop->id());
    m_objects.remove<GroupScoreDrop>(i);
  }
}

// The states that end on their own: the tutorial ends when its page closes, and intro, lost ball
// and completing end on their timers. Play and shake-off end on the ball's state, the broken
// blocks or the shake.
void Level::stepState() {
  switch (m_state) {
  case TUTORIAL:
    if (!pageShown(tutorialPage()))
      setState(BALL_INTRO);
    break;
  case BALL_INTRO:
    // From 1 s on, the ball is set to APPEARING each frame. After 3 s the camera jumps home, and
    // the visible rectangle and sprite size are worked out for that camera before play begins.
    if (m_stateTime >= 1.0f)
      m_ball->setState(Ball::APPEARING);
    if (m_stateTime > 3.0f) {
      m_camera.setPosition(cameraHome());
      refreshVisibleRectangle();
      refreshSpriteSize();
      m_ball->setState(Ball::PLAYING);
      setState(PLAYING);
    }
    break;
  case PLAYING:
  case SHAKE_OFF:
    if (m_ball->state() == Ball::DYING) {
      // A dying ball with no reserve left fails the level; otherwise the level goes through
      // BALL_LOST.
      setState(m_balls == 0 ? FAILED : BALL_LOST);
    } else if (m_state == PLAYING && m_ball->state() == Ball::TARRED) {
      // Tar holds the ball until it is shaken off.
      setState(SHAKE_OFF);
    } else if (m_state == PLAYING) {
      // A grid with no coloured blocks never completes here. With 12 coloured blocks, the 12th
      // break moves the level to COMPLETING.
      const uint32_t coloured = m_blockGrid.colouredCount();
      if (coloured != 0 && m_blocksBroken >= coloured)
        setState(COMPLETING);
    } else {
      // The shake is the summed length of each frame's change in tilt. For example, changes of
      // 0.25 per frame reach 1 on the fourth frame and free the ball.
      m_shake += (m_tilt - m_previousTilt).length();
      if (m_shake >= 1.0f) {
        shakeOffTarBalls();
        m_ball->shakeOffTar();
        cameraBack();
        setState(PLAYING);
      }
    }
    break;
  case BALL_LOST:
    // After 2 s the level starts the next ball's intro.
    if (m_stateTime > 2.0f) {
      // Only a reserve ball is lost; a restored game may come here with none.
      if (m_balls > 0)
        --m_balls;
      setState(BALL_INTRO);
    }
    break;
  case COMPLETING:
    if (m_stateTime > 1.0f)
      setState(COMPLETE);
    break;
  default:
    break;
  }
}

// Setting the current state again does nothing, so m_stateTime is not reset. Otherwise the page of
// the state being left is closed first, and the ball's position is read before any state moves it.
void Level::setState(int32_t state) {
  if (state == m_state)
    return;
  if (m_state == BALL_INTRO)
    exitPage(SYM(L"ballIntro"));
  else if (m_state == SHAKE_OFF)
    exitPage(SYM(L"shakeIt"));
  m_state = state;
  m_stateTime = 0.0f;
  const math::Vector3 ball = m_ball->atomPosition();
  switch (state) {
  case TUTORIAL:
    enterPage(tutorialPage());
    break;
  case BALL_INTRO: {
    enterPage(SYM(L"ballIntro"));
    // The ball goes back to its start on the ground plane, in the floor area found there (0 when
    // none is).
    const math::Vector3 start(m_ballStart.x, m_ballStart.y, 0.0f);
    m_ball->setPosition(start);
    m_ball->setRegionIndex(int(floorAreaAt(start)));
    m_ball->setState(Ball::WAITING);
    resetBonusCharge();
    moveCamera(m_camera.position(), cameraHome(), CameraMove::longestSeconds, true);
    // The hazards return to how a new ball finds them.
    m_objects.resetAll<Chomp>();
    m_objects.resetAll<TarBall>();
    m_objects.resetAll<Fire>();
    break;
  }
  case SHAKE_OFF:
    moveCamera(m_camera.position(), math::Vector3(ball.x, ball.y, closeHeight), 1.0f, true);
    enterPage(SYM(L"shakeIt"));
    m_shake = 0.0f;
    break;
  case BALL_LOST:
    // On a lost ball every tar ball is deactivated.
    for (TarBall *tar : m_objects.all<TarBall>())
      tar->deactivate();
    break;
  case COMPLETING:
    m_ball->complete();
    // The camera closes in at close height, 8.5 units below the ball in y.
    moveCamera(m_camera.position(), math::Vector3(ball.x, ball.y - 8.5f, closeHeight), 1.0f, true);
    break;
  case COMPLETE:
    enterPage(SYM(L"levelCompleteOverlay"));
    queueGameSound(SYM(L"levelComplete"));
    break;
  default:
    break;
  }
}
