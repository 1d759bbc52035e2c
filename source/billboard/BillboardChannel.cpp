/*
 * Holds a billboard track's frames and moves them between script dictionaries, a binary stream and
 * the renderer. read and readBinary replace the frame list, write and writeBinary emit it, and
 * billboardAt picks the frame in effect at an age. The channel owns its frames and each frame owns
 * its billboard, so removing or replacing frames deletes both. read also makes sure the list
 * starts at time zero by putting an empty frame there when the first frame starts later.
 */
#include "billboard/BillboardChannel.h"

#include "billboard/Billboard2D.h"
#include "billboard/BillboardKeys.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"

#include <cstdio>

// Deleting a frame deletes its billboard, so each billboard belongs to exactly one frame.
BillboardFrame::~BillboardFrame() { delete billboard; }

Billboard2D *BillboardChannel::billboardAt(float age) const {
  if (m_frames.isEmpty())
    return nullptr;
  uint32_t chosen = 0;
  // The scan starts at the second frame and stops at the first frame whose time is past the age,
  // so the result is the last frame with time <= age. An age before every frame still gives frame
  // 0. Example: times 0, 1 and 2 with age 1.5 pick frame 1.
  for (uint32_t i = 1; i < m_frames.size(); ++i) {
    if (m_frames[i]->time > age)
      break;
    chosen = i;
  }
  return m_frames[chosen]->billboard;
}

// A looping channel counts as non-empty even when it has no frames.
bool BillboardChannel::isEmpty() const { return loop ? false : m_frames.isEmpty(); }

void BillboardChannel::touch() {
  for (BillboardFrame *f : m_frames)
    if (f->billboard && f->billboard->texture())
      f->billboard->texture()->load();
}

void BillboardChannel::insertFrame(uint32_t index, BillboardFrame *frame) {
  m_frames.insertAt(index, frame);
}

void BillboardChannel::removeFrame(uint32_t index) {
  // An index past the end does nothing.
  if (index >= m_frames.size())
    return;
  // The frame, and its billboard, is deleted before its slot is overwritten by the shift below.
  delete m_frames[index];
  for (uint32_t i = index; i + 1 < m_frames.size(); ++i)
    m_frames[i] = m_frames[i + 1];
  m_frames.pop();
}

uint32_t BillboardChannel::read(Database *database, const quip::Dictionary &d) {
  const BillboardKeys &k = billboardKeys();
  math::readKey(d, k.loop, loop);
  if (const quip::Array *frames = math::arrayKey(d, k.frames)) {
    // Only a present frames array replaces the list; without the key, the existing frames stay.
    deleteFrames();
    for (uint32_t i = 0; i < frames->count(); ++i) {
      const quip::Token *element = math::elementOfType(*frames, i, quip::TYPE_DICTIONARY, k.frames);
      // Elements that are not dictionaries are skipped, so the labels follow array positions, not
      // list positions.
      if (!element)
        continue;
      const String label = String::format(L"frame %u", i);
      quip::ReadContext frameScope(label);
      const quip::Dictionary &f = element->dictionary();
      auto *frame = new BillboardFrame;
      math::readKey(f, k.time, frame->time);
      if (const quip::Dictionary *b = math::dictionaryKey(f, k.billboard)) {
        frame->billboard = new Billboard2D;
        frame->billboard->read(database, *b);
      }
      m_frames.push(frame);
    }
  }
  // A top-level billboard becomes a frame at time 0, placed ahead of any frames read above.
  if (const quip::Dictionary *b = math::dictionaryKey(d, k.billboard)) {
    auto *billboard = new Billboard2D;
    billboard->read(database, *b);
    insertFrame(0, new BillboardFrame(0.0f, billboard));
  }
  // Without this, billboardAt would show the first frame's billboard before its time. Example:
  // frames at 0.5 and 1 get an empty frame at 0, which shows nothing until 0.5.
  if (!m_frames.isEmpty() && m_frames[0]->time > 0.0f) {
    std::fputs("WARNING - Inserting empty billboard frame at time zero.\n", stderr);
    insertFrame(0, new BillboardFrame(0.0f, nullptr));
  }
  // The count includes any frames inserted above.
  return m_frames.size();
}

void BillboardChannel::write(quip::Dictionary &d) const {
  const BillboardKeys &k = billboardKeys();
  writeTrack(d, k.loop, k.frames, k.time, [&k](const BillboardFrame &f, quip::Dictionary &form) {
    if (f.billboard) {
      quip::Dictionary b;
      f.billboard->write(b);
      form.set(k.billboard, quip::Token(b));
    }
  });
}

void BillboardChannel::writeBinary(Database *database, file::ByteReceiver &out) const {
  file::write(uint8_t(loop ? 1 : 0), out);
  file::write(uint32_t(m_frames.size()), out);
  for (const BillboardFrame *f : m_frames) {
    // Bit 1 marks a stored time and bit 2 a billboard. A time of 0 is not written, and readBinary
    // leaves it at its default of 0.
    uint8_t flags = uint8_t((f->time != 0.0f ? 1 : 0) | (f->billboard ? 2 : 0));
    file::write(flags, out);
    if (flags & 1)
      file::write(f->time, out);
    if (f->billboard)
      f->billboard->writeBinary(database, out);
  }
}

bool BillboardChannel::readBinary(Database *database, file::ByteProducer &in) {
  uint8_t looping = 0;
  uint32_t count = 0;
  file::read(looping, in);
  file::read(count, in);
  // A short header leaves both loop and the old frames untouched.
  if (in.overrun())
    return false;
  loop = looping != 0;
  deleteFrames();
  for (uint32_t i = 0; i < count; ++i) {
    // A frame takes at least its flags byte: a count beyond the data is a
    // broken record, not a reason to allocate.
    if (in.bytesRemaining() == 0)
      return false;
    uint8_t flags = 0;
    file::read(flags, in);
    auto *frame = new BillboardFrame;
    if (flags & 1)
      file::read(frame->time, in);
    // The frame is pushed before its billboard is read, so after a failed read the frame is still
    // owned by the channel and deleted with it.
    m_frames.push(frame);
    if (flags & 2) {
      frame->billboard = new Billboard2D;
      if (!frame->billboard->readBinary(database, in))
        return false;
    }
    // Catches a flags or time read that ran past the end of the data.
    if (in.overrun())
      return false;
  }
  return true;
}
