// The worm's records: its place and shape in the level file, its state
// and its segments in the snapshot.

#include "tumblix/engine/hazards/Worm.h"

#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "math/Vector2.h"
#include "tumblix/engine/objects/LevelReach.h"
#include "tumblix/engine/records/SavedBounds.h"
#include "tumblix/engine/records/SavedValue.h"
#include "tumblix/engine/records/StateHeader.h"

#include <cmath>

namespace {

// Per segment: x, y, breakable, exploded.
constexpr uint32_t segmentBytes = 4 + 4 + 1 + 1;

} // namespace

// The length is checked up front, and the other fields are checked through overrun afterwards.
// setup runs only after every field has been read.
bool Worm::readLevelRecord(file::ByteProducer &in) {
  if (!file::requireSaved(in, levelRecordBytes, L"a worm's record"))
    return false;
  math::Vector2 base;
  float angle;
  uint8_t count, extended;
  if (!levelreach::readPoint(*m_owner, in, base, L"a worm's base"))
    return false;
  file::readSaved(in, angle, file::saved::degrees, L"a worm's angle");
  // The count is a raw byte, so 0 to 255; a 0 makes a worm without segments.
  file::read(count, in);
  file::readSavedFlag(in, extended, L"a worm's extended flag");
  if (in.overrun())
    return false;
  // setup rebuilds the segments and resets the worm, picking its state from the flag and its
  // breakable segment at random.
  setup(math::Vector3(base.x, base.y, 0.0f), angle, count, extended != 0);
  return true;
}

void Worm::writeLevelRecord(file::ByteReceiver &out) const {
  file::write(m_base.x, out);
  file::write(m_base.y, out);
  file::write(m_angle, out);
  file::write(uint8_t(m_segments.size()), out);
  file::write(uint8_t(m_startsExtended ? 1 : 0), out);
}

// The field order must match read's: state, clock, base, angle, count, each segment's place and
// flags, then the dying time.
void Worm::write(file::ByteReceiver &out) const {
  file::write(uint8_t(m_state), out);
  file::write(savedvalue::clock(m_stateTime), out);
  file::write(m_base.x, out);
  file::write(m_base.y, out);
  file::write(m_angle, out);
  file::write(uint8_t(m_segments.size()), out);
  for (const Segment *segment : m_segments) {
    const math::Vector3 at = segment->position();
    savedbounds::writePlace(math::Vector2(at.x, at.y), out);
    file::write(uint8_t(segment->breakable ? 1 : 0), out);
    file::write(uint8_t(segment->exploded ? 1 : 0), out);
  }
  file::write(file::savedForm(m_dyingTime, dyingTimeRange), out);
}

// start marks where to rewind when a check refuses the record.
bool Worm::read(file::ByteProducer &in) {
  if (!file::requireSaved(in, recordBytes, L"a worm's record"))
    return false;
  const uint32_t start = in.tell();
  uint8_t state, count;
  float stateTime, angle;
  math::Vector2 base;
  if (!stateheader::read(in, state, stateTime, L"a worm") ||
      !levelreach::readPoint(*m_owner, in, base, L"a worm's base"))
    return false;
  file::readSaved(in, angle, file::saved::degrees, L"a worm's angle");
  file::read(count, in);
  bool taken = !in.overrun();
  if (taken && state > DYING)
    taken = stateheader::refuseState(in, L"a worm", state, DYING);
  // The segments, then the dying time.
  if (taken && in.bytesRemaining() < uint32_t(count) * segmentBytes + 4)
    taken = file::refuseCount(in, L"a worm's segment count", count, segmentBytes, 4);
  if (!taken) {
    in.seek(start);
    return false;
  }
  // Nothing is changed until every check has passed.
  m_state = state;
  m_stateTime = stateTime;
  m_base = math::Vector3(base.x, base.y, 0.0f);
  m_angle = angle;
  makeSegments(count);
  for (Segment *segment : m_segments) {
    math::Vector2 at;
    uint8_t breakable, exploded;
    if (!savedbounds::readPoint(in, at, L"a worm's segment position") ||
        !file::readSavedFlag(in, breakable, L"a worm's segment's breakable flag") ||
        !file::readSavedFlag(in, exploded, L"a worm's segment's exploded flag"))
      return false;
    segment->setPosition(math::Vector3(at.x, at.y, 0.0f));
    segment->breakable = breakable != 0;
    segment->exploded = exploded != 0;
    // A burst segment is gone: it must not stop the ball unseen.
    segment->geometry.enabled = !segment->exploded;
  }
  file::readSaved(in, m_dyingTime, dyingTimeRange, L"a worm's dying time");
  // Clearing the animation makes chooseAnimation see a change, so the animation time restarts at
  // 0.
  m_animation = Symbol();
  chooseAnimation();
  // The extension is not saved: the outermost segment tells it, so that
  // the head and a dying worm's segments stay where they were.
  if (count > 0) {
    // full is the outermost segment's reach at extension 1, by place's formula. Four segments give
    // (10 + 78) × 0.125 = 11, so an outermost segment 5.5 from the base gives 0.5.
    const float full = (10.0f + 26.0f * float(count - 1)) * 0.125f;
    const float reach = (m_segments.last()->position() - m_base).length() / full;
    // A non-finite ratio becomes 0, and any other ratio is clamped into 0 to 1.
    m_extension = std::isfinite(reach) ? std::fmin(std::fmax(reach, 0.0f), 1.0f) : 0.0f;
  } else {
    // Without segments the extension follows the state alone.
    stepExtension();
  }
  // The head is placed as place() would put it for this extension.
  m_head.transform.translation =
      m_base + along((30.0f + 26.0f * float(count) * m_extension) * 0.125f);
  return !in.overrun();
}
