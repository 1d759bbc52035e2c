/*
 * Resolves which skeleton a node shows at the channel time, and at what age. It keeps the
 * continueAge chain up to date after every edit of the frames, and converts the frames to and from
 * the dictionary and binary forms. In the binary form, each frame is a mask byte saying which
 * fields follow.
 */
#include "animation/SkeletonChannel.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonKeys.h"
#include "animation/SkeletonStore.h"
#include "animation/TrackRecord.h"
#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <cstdio>

namespace animation {

Skeleton *SkeletonChannel::current(float &age) const {
  age = 0.0f;
  if (m_frames.isEmpty())
    return nullptr;
  // Frames are taken as ordered by time. The loop keeps the last frame whose time is not after the
  // channel time. The first frame counts even when it starts later. With frames at 0, 1 and 3 and
  // time 2, the frame at 1 is active.
  const SkeletonFrame *active = m_frames[0];
  for (uint32_t i = 1; i < m_frames.size(); ++i) {
    if (m_frames[i]->time > m_time)
      break;
    active = m_frames[i];
  }
  if (active->skeleton.isEmpty())
    return nullptr;
  Database *database = active->database ? active->database : Database::current();
  SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr;
  if (!store)
    return nullptr;
  // Time elapsed since the frame began, plus the age it starts the skeleton at. At time 2, a frame
  // at 1 with skeletonAge 0.5 gives 1.5.
  age = m_time - active->time + active->skeletonAge;
  return store->skeleton(active->skeleton);
}

void SkeletonChannel::touch(Database *database) {
  for (SkeletonFrame *f : m_frames) {
    if (f->skeleton.isEmpty())
      continue;
    // Uses the frame's own database, else the one passed in. The touch itself always gets the
    // passed database.
    Database *owner = f->database ? f->database : database;
    if (SkeletonStore *store = owner ? SkeletonStore::of(*owner) : nullptr)
      store->skeleton(f->skeleton)->touch(database);
  }
}

// A frame that repeats its predecessor's name with continueAge set starts where that one would be
// by then. For A at 0 with age 0, then a continuing A at 2, the second gets age 2; a further
// continuing A at 5 gets 2 + 3 = 5. Empty names never continue, and the previous age is taken
// after any update, so chains accumulate.
void SkeletonChannel::continueAges() {
  Symbol previousName;
  float previousTime = 0.0f, previousAge = 0.0f;
  for (SkeletonFrame *f : m_frames) {
    if (!f->skeleton.isEmpty() && f->skeleton == previousName && f->continueAge)
      f->skeletonAge = previousAge + (f->time - previousTime);
    previousName = f->skeleton;
    previousTime = f->time;
    previousAge = f->skeletonAge;
  }
}

void SkeletonChannel::addFrame(SkeletonFrame *frame) {
  m_frames.push(frame);
  // The whole pass runs again, since an insert or removal changes which frame precedes which.
  continueAges();
}

void SkeletonChannel::insertFrame(uint32_t index, SkeletonFrame *frame) {
  m_frames.insertAt(index, frame);
  continueAges();
}

void SkeletonChannel::removeFrame(uint32_t index) {
  // An index past the end is ignored.
  if (index >= m_frames.size())
    return;
  delete m_frames.removeAt(index);
  continueAges();
}

void SkeletonChannel::read(Database *database, const quip::Dictionary &d) {
  const SkeletonKeys &k = skeletonKeys();
  math::readKey(d, k.loop, loop);
  // Without a "frames" array the existing frames are kept; with one they are replaced.
  const quip::Array *frames = math::arrayKey(d, k.frames);
  if (!frames)
    return;
  deleteFrames();
  for (uint32_t i = 0; i < frames->count(); ++i) {
    const quip::Token *element = math::elementOfType(*frames, i, quip::TYPE_DICTIONARY, k.frames);
    if (!element)
      continue;
    // The label scopes any warnings raised while reading this frame.
    const String label = String::format(L"frame %u", i);
    quip::ReadContext frameScope(label);
    const quip::Dictionary &f = element->dictionary();
    auto *frame = new SkeletonFrame;
    frame->database = database;
    math::readKey(f, k.time, frame->time);
    math::readKey(f, k.skeleton, frame->skeleton);
    math::readKey(f, k.skeletonAge, frame->skeletonAge);
    math::readKey(f, k.continueAge, frame->continueAge);
    // addFrame reruns the pass, so each frame's age is settled against the frames before it.
    addFrame(frame);
  }
  // An empty frame shows nothing until the first authored time. Inserting it reruns the pass.
  if (!m_frames.isEmpty() && m_frames[0]->time > 0.0f) {
    std::fputs("WARNING - Inserting empty skeleton frame at time zero.\n", stderr);
    auto *empty = new SkeletonFrame;
    empty->database = database;
    insertFrame(0, empty);
  }
}

void SkeletonChannel::write(quip::Dictionary &d) const {
  const SkeletonKeys &k = skeletonKeys();
  // Fields at their defaults are left out of each frame's dictionary.
  writeTrack(d, k.loop, k.frames, k.time, [&k](const SkeletonFrame &f, quip::Dictionary &form) {
    if (!f.skeleton.isEmpty())
      form.set(k.skeleton, quip::Token(f.skeleton, false));
    if (f.skeletonAge != 0.0f)
      form.set(k.skeletonAge, quip::Token(f.skeletonAge));
    if (f.continueAge)
      form.set(k.continueAge, quip::boolToken(true));
  });
}

namespace {
// Each bit marks a field present in the record; a missing field keeps its default.
enum FrameBits : uint8_t { HAS_TIME = 1, HAS_SKELETON = 2, HAS_AGE = 4, CONTINUES = 8 };
}

bool SkeletonChannel::readBinary(Database *database, file::ByteProducer &in) {
  uint32_t count = 0;
  if (!readTrackHead(in, loop, count))
    return false;
  deleteFrames();
  for (uint32_t i = 0; i < count; ++i) {
    // False ends the read, keeping the frames already read.
    if (!recordFollows(in))
      return false;
    uint8_t mask = 0;
    file::read(mask, in);
    auto *frame = new SkeletonFrame;
    frame->database = database;
    if (mask & HAS_TIME)
      file::read(frame->time, in);
    if (mask & HAS_SKELETON)
      file::read(frame->skeleton, in);
    if (mask & HAS_AGE)
      file::read(frame->skeletonAge, in);
    frame->continueAge = (mask & CONTINUES) != 0;
    // Pushed without the pass, because the stored ages already include it.
    m_frames.push(frame);
    // The frame is kept even when it ran short; the read then reports failure.
    if (in.overrun())
      return false;
  }
  return true;
}

void SkeletonChannel::writeBinary(file::ByteReceiver &out) const {
  writeTrackHead(out, loop, m_frames.size());
  for (const SkeletonFrame *f : m_frames) {
    // A frame at time 1.5 that names a skeleton, has age 0 and continues gets HAS_TIME |
    // HAS_SKELETON | CONTINUES = 11, and only time and name follow.
    uint8_t mask =
        uint8_t((f->time != 0.0f ? HAS_TIME : 0) | (!f->skeleton.isEmpty() ? HAS_SKELETON : 0) |
                (f->skeletonAge != 0.0f ? HAS_AGE : 0) | (f->continueAge ? CONTINUES : 0));
    file::write(mask, out);
    if (mask & HAS_TIME)
      file::write(f->time, out);
    if (mask & HAS_SKELETON)
      file::write(f->skeleton, out);
    if (mask & HAS_AGE)
      file::write(f->skeletonAge, out);
  }
}

} // namespace animation
