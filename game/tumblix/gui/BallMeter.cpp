/*
 * Draws the player's remaining balls, read from the level in play on every draw. With six or more,
 * it draws one ball billboard and an "x" count; with fewer, it draws a row of slots spaced right
 * to left, each a skeleton chosen by the mode and the count. All skeletons are posed by m_timer,
 * which update advances and a "refresh" action in load resets. load reads the mode and the action
 * from a dictionary. serialize and deserialize carry the mode and the timer after the widget's own
 * state, and the looks carry only the mode.
 */
#include "tumblix/gui/BallMeter.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "billboard/Billboard2D.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "gui/DictionaryRead.h"
#include "gui/Looks.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "tumblix/engine/level/PlayView.h"
#include "tumblix/gui/LevelInPlay.h"
#include "video/Canvas.h"

#include <algorithm>

namespace GUI {

namespace {

// Interned once, on the first call to names().
struct Names {
  Symbol ballAlive = Symbol::intern(L"ballAlive");
  Symbol ballDead = Symbol::intern(L"ballDead");
  Symbol ballAppear = Symbol::intern(L"ballAppear");
  Symbol ballDisappear = Symbol::intern(L"ballDisappear");
  Symbol ballNormal = Symbol::intern(L"ballNormal");
  Symbol font = Symbol::intern(L"font");
  Symbol mode = Symbol::intern(L"mode");
  Symbol action = Symbol::intern(L"action");
  Symbol method = Symbol::intern(L"method");
  Symbol refresh = Symbol::intern(L"refresh");
  Symbol ballIntro = Symbol::intern(L"ballIntro");
  Symbol staticMode = Symbol::intern(L"static");
  Symbol earnBall = Symbol::intern(L"earnBall");
};

const Names &names() {
  static const Names n;
  return n;
}

// The count from which one ball and a number replace the row.
constexpr uint32_t MANY = 6;
constexpr float SPACING = 25.0f;
constexpr float SCALE = 0.45f;
// Runs for as long as the meter shows, from 0.
constexpr file::SavedRange timerRange = file::saved::clock;

} // namespace

BallMeter::BallMeter() {
  // The count sits 20 pixels left of the origin, to the right of the single ball at -50.
  m_count.format().color = math::Color(1.0f, 0.0f, 0.0f, 1.0f);
  m_count.position = math::Vector2(-20.0f, 0.0f);
}

uint32_t BallMeter::ballsLeft() {
  const PlayView *level = levelInPlay();
  return level ? level->balls() : 0;
}

uint32_t BallMeter::slotCount(uint32_t mode, uint32_t balls) {
  // The row has at least 3 slots, and ball intro adds one for the ball being taken. For example,
  // static with 1 ball gives 3 slots, and ball intro with 4 balls gives 5.
  return std::max(mode == BALL_INTRO ? balls + 1 : balls, 3u);
}

// Take 2 balls. Static gives alive, alive, dead. Earn ball gives alive, appear, dead, because it
// compares slot + 1. Ball intro gives alive, alive, disappear. Mode none, or any other value,
// gives the empty symbol.
Symbol BallMeter::slotSkeleton(uint32_t mode, uint32_t balls, uint32_t slot) {
  const Names &n = names();
  switch (mode) {
  case STATIC:
    return slot < balls ? n.ballAlive : n.ballDead;
  case EARN_BALL: {
    const uint32_t j = slot + 1;
    return j == balls ? n.ballAppear : j < balls ? n.ballAlive : n.ballDead;
  }
  case BALL_INTRO:
    return slot == balls ? n.ballDisappear : slot < balls ? n.ballAlive : n.ballDead;
  default:
    return Symbol();
  }
}

void BallMeter::update(float dt) {
  m_timer += dt;
  Widget::update(dt);
}

void BallMeter::draw(video::Canvas &canvas) {
  const uint32_t balls = ballsLeft();
  Database *database = Database::current();
  // This billboard is built again on every draw.
  if (balls >= MANY) {
    Billboard2D ball(database, names().ballNormal);
    ball.position = math::Vector2(-50.0f, 0.0f);
    ball.initialScale = math::Vector2(SCALE, SCALE);
    ball.render(canvas);
    // m_countShown starts at 0 and this branch needs at least 6 balls, so the first draw here
    // always builds the text.
    if (balls != m_countShown) {
      m_count.format().setFont(names().font);
      m_count.setText(String::format(L"x%u", balls));
      m_countShown = balls;
    }
    m_count.render(canvas);
    return;
  }
  // With no database or no skeleton store, nothing is drawn.
  SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr;
  if (!store)
    return;
  const uint32_t count = slotCount(m_mode, balls);
  for (uint32_t i = 0; i < count; ++i) {
    const Symbol name = slotSkeleton(m_mode, balls, i);
    // Mode none gives only empty names, so nothing is drawn.
    if (name.isEmpty())
      continue;
    animation::Skeleton *skeleton = store->skeleton(name);
    canvas.pushMatrix();
    // Slot i sits 25·i pixels left of the origin; slot 2, for example, is at -50.
    canvas.translate(-SPACING * float(i), 0.0f);
    canvas.scale(SCALE, SCALE);
    // The pose is set to the meter's timer just before each render.
    skeleton->animate(m_timer);
    skeleton->render(canvas);
    canvas.popMatrix();
  }
}

math::Rectangle BallMeter::localRectangle() const {
  math::Rectangle r;
  r.set(-100.0f, -20.0f, 100.0f, 40.0f);
  return r;
}

void BallMeter::load(const quip::Dictionary &dictionary) {
  Widget::load(dictionary);
  const Names &n = names();
  // Any other symbol is the mode that shows no balls, and is said.
  if (const quip::Token *mode = typedValue(dictionary, n.mode, quip::TYPE_SYMBOL)) {
    const Symbol s = mode->symbol();
    m_mode = s == n.ballIntro    ? BALL_INTRO
             : s == n.staticMode ? STATIC
             : s == n.earnBall   ? EARN_BALL
                                 : NONE;
    // An unknown mode is still stored, as NONE, with a warning.
    if (m_mode == NONE)
      warnValue(n.mode, L"is none of ballIntro, static, earnBall: " + mode->toReportString(),
                L"no balls are shown");
  }
  if (const quip::Token *action = typedValue(dictionary, n.action, quip::TYPE_DICTIONARY)) {
    static const String scope(L"action");
    quip::ReadContext reading(scope);
    // refresh is the only word listed, at index 0, so only refresh resets the timer.
    if (readWord(action->dictionary(), n.method, {n.refresh}) == 0)
      resetTimer();
  }
}

void BallMeter::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  // A mode out of range is written as NONE, which stays within the reader's bound.
  file::write(uint8_t(m_mode < NONE ? m_mode : NONE), out);
  file::write(file::savedForm(m_timer, timerRange), out);
}

void BallMeter::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  // A mode past the last is damage, not a meter that shows nothing: the
  // record is refused, naming it.
  uint8_t mode = 0;
  const String field = savedField(L"ball meter", L"mode");
  // Each field is changed only when its own read succeeds; otherwise the old value stays.
  if (file::readSavedUpTo(in, mode, NONE, field.c_str()))
    m_mode = mode;
  double timer = 0.0;
  if (file::readSaved(in, timer, timerRange, L"a ball meter's timer"))
    m_timer = timer;
}

void BallMeter::writeLooks(Looks &out) const { out.add(L"mode", int(m_mode)); }

// The order of fields must match writeLooks, which writes only the mode.
void BallMeter::readLooks(LooksReader &in) { in.take(m_mode); }

} // namespace GUI
