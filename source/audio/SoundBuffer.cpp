/*
 * Each sound buffer names a byte range of its library's bank and decodes that range into an
 * SDL_mixer chunk on first use, keeping the chunk until it is freed. The range's header is checked
 * before the mixer sees it, and a buffer that fails to decode is reported once. Its serial form is
 * the name, offset, size and a one-byte layout. Destroying a buffer first makes the player forget
 * it, then frees the chunk.
 */
#include "audio/SoundBuffer.h"

#include "audio/Library.h"
#include "audio/MediaFormats.h"
#include "audio/Player.h"
#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/ProducerSpan.h"
#include "file/TextBinary.h"
#include "platform/SDLRW.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace audio {

namespace {
// Enough for a WAV's "fmt " chunk after a few others, or an Ogg first page.
constexpr uint32_t headBytes = 4096;
} // namespace

// The player stops whatever plays this buffer before the chunk is freed below, so no channel is
// left on a freed chunk.
SoundBuffer::~SoundBuffer() {
  if (Player::exists())
    Player::instance().forgetBuffer(this);
  freeChunk();
}

void SoundBuffer::read(file::ByteProducer &in) {
  file::read(m_name, in);
  file::read(m_offset, in);
  file::read(m_size, in);
  unsigned char layout = 3;
  file::read(layout, in);
  m_layout = layout;
}

void SoundBuffer::write(file::ByteReceiver &out) const {
  file::write(m_name, out);
  file::write(m_offset, out);
  file::write(m_size, out);
  file::write((unsigned char)m_layout, out);
}

Mix_Chunk *SoundBuffer::chunk() {
  if (m_chunk)
    return m_chunk;
  Library *library = m_database ? Library::of(*m_database, false) : nullptr;
  SDLRW *bank = library ? library->bank() : nullptr;
  String why;
  if (bank && bank->hasRW()) {
    // The decoder reads from the bank's position, which the range sets. Its
    // header is checked first: the mixer trusts every field of it.
    file::ProducerSpan range(*bank, m_offset, m_offset + m_size);
    bank->clearOverrun();
    range.seekToStart();
    uint8_t head[headBytes];
    // The head read is bounded by the sound's size, the head buffer and what the bank still holds.
    // For example, a 1000-byte sound gives n = 1000, and a large one gives 4096.
    const uint32_t n = std::min(m_size, std::min(headBytes, bank->bytesRemaining()));
    bank->produceBytes(head, n);
    // This rewinds to the range's start so the decoder reads the whole sound, header included.
    range.seekToStart();
    if (bank->overrun())
      why = L"outside the sound file";
    else if (media::soundHeaderPlayable(head, n, why))
      m_chunk = Mix_LoadWAV_RW(bank->rw(), 0);
    else
      why = String(L"damaged header: ") + why;
  }
  // The warning is given once per buffer; later failing calls just return null. When the bank path
  // gave no reason (no library or no bank), the mixer's last error is given instead.
  if (!m_chunk && !m_reported) {
    m_reported = true;
    if (why.isEmpty())
      why = String::fromUtf8(Mix_GetError());
    framework::reportWarning(error::sourcePath(__FILE__).c_str(), __LINE__, L"chunk",
                             String(L"Sound does not decode: ") + m_name.toString() + L" (" + why +
                                 L")");
  }
  return m_chunk;
}

void SoundBuffer::freeChunk() {
  if (m_chunk)
    Mix_FreeChunk(m_chunk);
  m_chunk = nullptr;
}

} // namespace audio
