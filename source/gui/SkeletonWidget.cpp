/*
 * Shows a named skeleton, fetched from the current database's skeleton store each time it is
 * needed, posed by its animation clock and offset, then rotated, scaled and tinted. Saved state
 * starts with a flag byte that marks which fields differ from their defaults; only those fields
 * follow, each in a bounded saved range, and reading resets every field before taking the flagged
 * ones. Placement carries the scale and rotation, pictures carry the name, and looks carry the
 * playing flag, the offset and, unless play colours the widget, the colour. The hit test maps a
 * point back through the drawing's rotation and scale.
 */
#include "gui/SkeletonWidget.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "gui/DictionaryRead.h"
#include "gui/Looks.h"
#include "gui/Placement.h"
#include "math/Bounds2D.h"
#include "math/Random.h"
#include "math/Scalar.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"

#include <cmath>

namespace GUI {

namespace {

// Each field has its own bit, and ALL_FLAGS is the union of all six (1 + 2 + 4 + 8 + 16 + 32 =
// 63).
enum Flags : uint8_t {
  ANIMATE = 1,
  HAS_TIME = 2,
  HAS_OFFSET = 4,
  HAS_SCALE = 8,
  HAS_ROTATION = 16,
  HAS_COLOR = 32,
  ALL_FLAGS = 63
};

const math::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// The saved state's floats. The time runs for as long as the widget shows,
// from 0 or a time within the animation; the offset moves the pose along
// the animation by a time either way.
constexpr file::SavedRange timeRange = file::saved::clock;
constexpr file::SavedRange offsetRange =
    file::saved::timeWithin(-file::savedClockLimit, file::savedClockLimit);
// Mirrored or not, as far as a page grows a widget.
constexpr file::SavedRange scaleRange =
    file::saved::within(-Widget::savedScaleExtent, Widget::savedScaleExtent);
constexpr file::SavedRange rotationRange = file::saved::degrees;
constexpr file::SavedRange colorRange = file::saved::unit;

// The channels are written in r, g, b, a order, the order deserialize reads them in.
void writeColor(const math::Color &c, file::ByteReceiver &out) {
  for (float channel : {c.r, c.g, c.b, c.a})
    file::write(file::savedForm(channel, colorRange), out);
}

bool unitScale(math::Vector2 s) { return s.x == 1.0f && s.y == 1.0f; }

} // namespace

void SkeletonWidget::setSkeleton(Symbol name) {
  // Naming the same skeleton keeps the clock; a new name restarts it at 0.
  if (name == m_skeleton)
    return;
  m_skeleton = name;
  m_animationTime = 0;
}

void SkeletonWidget::setAnimate(bool animate) {
  // The clock restarts even if the playing flag did not change.
  m_animate = animate;
  m_animationTime = 0;
}

// Returns null when there is no name, no current database, no store, or no skeleton under that
// name.
animation::Skeleton *SkeletonWidget::skeleton() const {
  if (!hasSkeleton())
    return nullptr;
  Database *database = Database::current();
  SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr;
  return store ? store->skeleton(m_skeleton) : nullptr;
}

void SkeletonWidget::selectRandomAnimationTime() {
  if (animation::Skeleton *s = skeleton())
    m_animationTime = Random::globalFloat(0.0f, s->totalAnimationTime());
}

void SkeletonWidget::update(float dt) {
  Widget::update(dt);
  // The clock advances only while the widget is visible and playing.
  if (visible() && m_animate)
    m_animationTime += dt;
}

void SkeletonWidget::draw(video::Canvas &canvas) {
  animation::Skeleton *s = skeleton();
  if (!s)
    return;
  canvas.pushMatrix();
  // The skeleton is rotated about -z first and scaled second; containsPoint undoes the two in
  // reverse order.
  canvas.rotate(m_rotation, 0.0f, 0.0f, -1.0f);
  canvas.scale(m_scale.x, m_scale.y, 1.0f);
  canvas.pushColor();
  canvas.multiplyColor(m_color);
  s->animate(poseAge());
  s->render(canvas);
  canvas.popColor();
  canvas.popMatrix();
}

math::Rectangle SkeletonWidget::localRectangle() const {
  animation::Skeleton *s = skeleton();
  return s ? s->boundsHint : math::Rectangle();
}

// The drawing turns the skeleton by the rotation about (0, 0, -1) and then
// scales it; the point goes back through both in the reverse order. The
// pose is the drawn one, so the hit test agrees with what is seen.
bool SkeletonWidget::containsPoint(math::Vector2 screen) const {
  if (!clipRectangle().contains(screen))
    return false;
  math::Vector2 q = fromScreen(screen);
  if (hitArea())
    return hitArea()->contains(q);
  animation::Skeleton *s = skeleton();
  // A zero scale would divide by zero below, so nothing is hit.
  if (!s || m_scale.x == 0.0f || m_scale.y == 0.0f)
    return false;
  double a = double(m_rotation) * math::degreesToRadians;
  float c = float(std::cos(a)), sn = float(std::sin(a));
  // Example: rotation 90, scale (2, 1) and q = (1, 0) give c = 0 and sn = 1, so p = (0/2, 1/1) =
  // (0, 1).
  math::Vector2 p((q.x * c - q.y * sn) / m_scale.x, (q.x * sn + q.y * c) / m_scale.y);
  s->animate(poseAge());
  math::Color texel;
  return s->pick(p, nullptr, texel) != nullptr;
}

void SkeletonWidget::touch() {
  if (animation::Skeleton *s = skeleton())
    s->touch(Database::current());
  Widget::touch();
}

void SkeletonWidget::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  file::write(m_skeleton, out);
  // Only non-defaults set bits. A playing widget with a zero clock, no offset, unit scale, no
  // rotation and white colour writes the flag byte 1 and nothing after it.
  uint8_t flags = (m_animate ? ANIMATE : 0) | (m_animationTime != 0.0f ? HAS_TIME : 0) |
                  (m_animationOffset != 0.0f ? HAS_OFFSET : 0) |
                  (unitScale(m_scale) ? 0 : HAS_SCALE) | (m_rotation != 0.0f ? HAS_ROTATION : 0) |
                  (m_color == WHITE ? 0 : HAS_COLOR);
  file::write(flags, out);
  if (flags & HAS_TIME)
    file::write(file::savedForm(m_animationTime, timeRange), out);
  if (flags & HAS_OFFSET)
    file::write(file::savedForm(m_animationOffset, offsetRange), out);
  if (flags & HAS_SCALE) {
    file::write(file::savedForm(m_scale.x, scaleRange), out);
    file::write(file::savedForm(m_scale.y, scaleRange), out);
  }
  if (flags & HAS_ROTATION)
    file::write(file::savedForm(m_rotation, rotationRange), out);
  if (flags & HAS_COLOR)
    writeColor(m_color, out);
}

void SkeletonWidget::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  file::readSavedName(in, m_skeleton, L"a skeleton widget's skeleton");
  // A bit no writer sets is damage: the record is refused, naming it.
  uint8_t flags = 0;
  const String flagsField = savedField(L"skeleton widget", L"flag byte");
  // The mask rejects any bit outside ALL_FLAGS.
  file::readSavedBits(in, flags, ALL_FLAGS, flagsField.c_str());
  m_animate = (flags & ANIMATE) != 0;
  // Unflagged fields return to their defaults rather than keeping earlier values.
  m_animationTime = 0;
  m_animationOffset = 0;
  m_scale = math::Vector2(1.0f, 1.0f);
  m_rotation = 0;
  m_color = WHITE;
  if (flags & HAS_TIME)
    file::readSaved(in, m_animationTime, timeRange, L"a skeleton widget's time");
  if (flags & HAS_OFFSET)
    file::readSaved(in, m_animationOffset, offsetRange, L"a skeleton widget's time offset");
  if (flags & HAS_SCALE) {
    const String scale = savedField(L"skeleton widget", L"scale");
    file::readSaved(in, m_scale.x, scaleRange, scale.c_str());
    // Both scale components are read under the same field name.
    file::readSaved(in, m_scale.y, scaleRange, scale.c_str());
  }
  if (flags & HAS_ROTATION)
    file::readSaved(in, m_rotation, rotationRange, L"a skeleton widget's rotation");
  if (flags & HAS_COLOR) {
    float *channels[] = {&m_color.r, &m_color.g, &m_color.b, &m_color.a};
    for (float *channel : channels)
      file::readSaved(in, *channel, colorRange, L"a skeleton widget's colour");
  }
}

void SkeletonWidget::writePlacement(Placement &out) const {
  Widget::writePlacement(out);
  out.add(m_scale);
  out.add(m_rotation);
}

void SkeletonWidget::readPlacement(PlacementReader &in) {
  Widget::readPlacement(in);
  in.take(m_scale);
  in.take(m_rotation);
}

void SkeletonWidget::writePictures(Pictures &out) const { out.add(m_skeleton); }

// The name alone: the clock is play's.
void SkeletonWidget::readPictures(PicturesReader &in) { in.take(m_skeleton); }

// Whether it plays, not how far: the clock is play's.
void SkeletonWidget::writeLooks(Looks &out) const {
  out.add(L"playing flag", m_animate);
  out.add(L"time offset", m_animationOffset);
  // When play colours the widget, the colour is left out of its looks both here and in readLooks.
  if (!coloredByPlay())
    out.add(L"colour", m_color);
}

void SkeletonWidget::readLooks(LooksReader &in) {
  in.take(m_animate);
  in.take(m_animationOffset);
  if (!coloredByPlay())
    in.take(m_color);
}

void SkeletonWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  readSymbol(d, SYM(L"skeleton"), m_skeleton);
  readTruth(d, SYM(L"animate"), m_animate);
  float time = static_cast<float>(m_animationTime);
  // The clock changes only when "animationTime" is present.
  if (readNumber(d, SYM(L"animationTime"), time))
    m_animationTime = time;
  readNumber(d, SYM(L"animationOffset"), m_animationOffset);
  readShape(d, SYM(L"scale"), m_scale);
  readNumber(d, SYM(L"rotation"), m_rotation);
  readShape(d, SYM(L"color"), m_color);
  if (const quip::Token *action = typedValue(d, SYM(L"action"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"action");
    quip::ReadContext reading(scope);
    // Index 0 means the only listed method matched. The random time then replaces any
    // "animationTime" read above, and only if a skeleton is named.
    if (readWord(action->dictionary(), SYM(L"method"), {SYM(L"selectRandomAnimationTime")}) == 0 &&
        hasSkeleton())
      selectRandomAnimationTime();
  }
}

} // namespace GUI
