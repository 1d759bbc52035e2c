/*
 * Translates between indices and interned names for sound formats, sample layouts and sample
 * rates, and checks the start of a WAV or Ogg Vorbis buffer before the mixer decodes it. An
 * out-of-range index gives the empty symbol or 0. A name that matches nothing gives the table's
 * count, so callers compare against that count. The header check picks a reader by its magic
 * bytes. Both readers decode little-endian fields and share one range test of rate and channels,
 * and the first failure is written to why.
 */
#include "audio/MediaFormats.h"

#include <cstring>

namespace media {

namespace {

// Index-aligned with rateNames: entry i is the rate whose digits make name i.
const uint32_t rates[sampleRateCount] = {8000, 11025, 16000, 22050, 32000, 44100};

// A linear search that returns N, one past the last index, for a name that is not in the table.
template <uint32_t N> uint32_t indexOf(const Symbol (&table)[N], Symbol name) {
  for (uint32_t i = 0; i < N; ++i)
    if (table[i] == name)
      return i;
  return N;
}

// The table is built on the first call, and its order must follow the SoundFormat enum because the
// index is the format.
const Symbol (&soundFormats())[SOUND_FORMAT_COUNT] {
  static const Symbol table[SOUND_FORMAT_COUNT] = {Symbol::intern(L"wav"), Symbol::intern(L"caff"),
                                                   Symbol::intern(L"ogg")};
  return table;
}

const Symbol (&layouts())[LAYOUT_COUNT] {
  static const Symbol table[LAYOUT_COUNT] = {Symbol::intern(L"mono8"), Symbol::intern(L"mono16LE"),
                                             Symbol::intern(L"stereo8"),
                                             Symbol::intern(L"stereo16LE")};
  return table;
}

const Symbol (&rateNames())[sampleRateCount] {
  static const Symbol table[sampleRateCount] = {Symbol::intern(L"8000"),  Symbol::intern(L"11025"),
                                                Symbol::intern(L"16000"), Symbol::intern(L"22050"),
                                                Symbol::intern(L"32000"), Symbol::intern(L"44100")};
  return table;
}

} // namespace

Symbol soundFormatName(uint32_t format) {
  return format < SOUND_FORMAT_COUNT ? soundFormats()[format] : Symbol::emptySymbol();
}

uint32_t soundFormatFromName(Symbol name) { return indexOf(soundFormats(), name); }

// The suffix is lowercased before the comparison, so its case does not matter; an unknown suffix
// gives SOUND_FORMAT_COUNT.
uint32_t soundFormatOfPath(const String &path) {
  String directory, name, extension;
  splitPath(path, directory, name, extension);
  extension.toLower();
  for (uint32_t f = 0; f < SOUND_FORMAT_COUNT; ++f)
    if (extension == soundFormats()[f].text())
      return f;
  return SOUND_FORMAT_COUNT;
}

Symbol soundLayoutName(uint32_t layout) {
  return layout < LAYOUT_COUNT ? layouts()[layout] : Symbol::emptySymbol();
}

uint32_t soundLayoutFromName(Symbol name) { return indexOf(layouts(), name); }

// Any channel count other than 1 counts as stereo, so 16 bits with 6 channels gives STEREO16LE.
uint32_t layoutFor(uint32_t bitsPerSample, uint32_t channels) {
  if (bitsPerSample == 8)
    return channels == 1 ? MONO8 : STEREO8;
  if (bitsPerSample == 16)
    return channels == 1 ? MONO16LE : STEREO16LE;
  return LAYOUT_COUNT;
}

uint32_t sampleRate(uint32_t index) { return index < sampleRateCount ? rates[index] : 0; }

Symbol sampleRateName(uint32_t index) {
  return index < sampleRateCount ? rateNames()[index] : Symbol::emptySymbol();
}

uint32_t sampleRateFromName(Symbol name) { return indexOf(rateNames(), name); }

uint32_t sampleRateIndex(uint32_t rate) {
  for (uint32_t i = 0; i < sampleRateCount; ++i)
    if (rates[i] == rate)
      return i;
  return sampleRateCount;
}

namespace {

uint32_t le32(const uint8_t *b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint32_t le16(const uint8_t *b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8; }

// Far beyond any sound of the game, far below what overflows a converter.
constexpr uint32_t minRate = 1000, maxRate = 192000, maxChannels = 8;

// The rate is tested first: a rate of 500 fails with "sample rate 500 out of range" whatever the
// channel count.
bool rateAndChannels(uint32_t rate, uint32_t channels, String &why) {
  if (rate < minRate || rate > maxRate) {
    why = String(L"sample rate ") + String::toString(rate) + L" out of range";
    return false;
  }
  if (channels < 1 || channels > maxChannels) {
    why = String(L"channel count ") + String::toString(channels) + L" out of range";
    return false;
  }
  return true;
}

// Chunks start at offset 12, after "RIFF", the size and "WAVE". Each chunk is a 4-byte id, a
// 4-byte length and data padded to an even size. Bounds are written as length > size - at - 8
// because the loop keeps at + 8 <= size, so that subtraction cannot wrap where at + 8 + length
// could.
bool wavPlayable(const uint8_t *bytes, uint32_t size, String &why) {
  uint32_t at = 12;
  while (at + 8 <= size) {
    const uint32_t length = le32(bytes + at + 4);
    if (std::memcmp(bytes + at, "fmt ", 4) != 0) {
      if (length > size - at - 8)
        break;
      // An odd length also skips its pad byte: a length of 5 advances 8 + 5 + 1 = 14.
      at += 8 + length + (length & 1);
      continue;
    }
    // The six fields read below take the first 16 bytes of the chunk.
    if (length < 16 || length > size - at - 8) {
      why = L"format chunk cut short";
      return false;
    }
    const uint8_t *f = bytes + at + 8;
    const uint32_t tag = le16(f), channels = le16(f + 2), rate = le32(f + 4),
                   byteRate = le32(f + 8), blockAlign = le16(f + 12), bits = le16(f + 14);
    if (!rateAndChannels(rate, channels, why))
      return false;
    if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
      why = String(L"sample size ") + String::toString(bits) + L" bits";
      return false;
    }
    // Plain samples: a block is one sample of every channel.
    const bool pcm = tag == 1;
    // For PCM, 2 channels of 16 bits need a blockAlign of 4 and, at 44100 Hz, a byteRate of
    // 176400. Other tags need only a nonzero block size.
    if (blockAlign == 0 || (pcm && blockAlign != channels * bits / 8) ||
        (pcm && byteRate != rate * blockAlign)) {
      why = L"block size or byte rate does not match the samples";
      return false;
    }
    return true;
  }
  why = L"no format chunk";
  return false;
}

// Testing size < 27 first means bytes[26], the page's segment count, is read only when it is
// present. The sum is at most 27 + 255 + 16, so it cannot overflow.
bool oggPlayable(const uint8_t *bytes, uint32_t size, String &why) {
  // The first page: a 27-byte header, its segment table, then the Vorbis
  // identification packet (type 1, "vorbis", version, channels, rate).
  if (size < 27 || size < 27u + bytes[26] + 16) {
    why = L"first page cut short";
    return false;
  }
  // The packet starts after the 27-byte header and the segment table, which has one byte per
  // segment.
  const uint8_t *packet = bytes + 27 + bytes[26];
  if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
    why = L"no Vorbis identification header";
    return false;
  }
  // Within the packet, the channel count is the byte at offset 11 and the rate is the four bytes
  // from offset 12.
  return rateAndChannels(le32(packet + 12), packet[11], why);
}

} // namespace

// A WAV needs 12 bytes to hold "RIFF" at 0 and "WAVE" at 8; anything else falls through to the Ogg
// test.
bool soundHeaderPlayable(const uint8_t *bytes, uint32_t size, String &why) {
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0)
    return wavPlayable(bytes, size, why);
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0)
    return oggPlayable(bytes, size, why);
  why = L"neither RIFF WAV nor Ogg";
  return false;
}

} // namespace media
