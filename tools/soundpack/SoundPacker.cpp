/*
 * Packs WAV sounds into a single bank and writes it for the current media target. The bank holds
 * an entry count, then a directory of one SoundBuffer record per sound, then each WAV file's bytes
 * unchanged. packBank checks every entry with the WAV loader. It then measures the directory,
 * fills in the real offsets and writes the directory a second time. writeBank creates the parent
 * folders and saves the bytes in one piece.
 */
#include "SoundPacker.h"

#include "audio/MediaFormats.h"
#include "audio/SoundBuffer.h"
#include "audio/WAVLoader.h"
#include "file/AtomicSave.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/FileStatus.h"
#include "framework/MediaTargets.h"
#include "xstring/Print.h"

#include <memory>
#include <vector>

namespace soundpack {

namespace {

// Prints the reason with the tool's prefix and returns false, so that callers can return its
// result directly.
bool fail(const String &reason) {
  xstring::write(stderr, String(L"soundpack: ") + reason + L"\n");
  return false;
}

// Creates each ancestor folder from the shortest prefix up: "a/b/c.bank" makes "a", then "a/b".
// The last segment is treated as the file and is never created.
void makeFolders(const String &path) {
  for (uint32_t at = 1; at < path.length(); ++at)
    if (path[at] == L'/')
      file::makeDirectory(path.substring(0, at));
}

} // namespace

bool packBank(const container::Vector<BankEntry> &entries, container::Vector<uint8_t> &out) {
  std::vector<std::unique_ptr<audio::SoundBuffer>> records;
  for (const BankEntry &entry : entries) {
    // The layout as the tools read it from the file's own header.
    file::BufferBinary wav;
    wav.receiveBytes(entry.wav.data(), entry.wav.size());
    wav.seek(0);
    container::Vector<uint8_t> samples;
    uint32_t layout = 0, rate = 0;
    if (!WAVLoader::load(media::SOUND_WAV, wav, samples, layout, rate) ||
        layout >= media::LAYOUT_COUNT)
      return fail(entry.name.toString() + L" is not a PCM WAV file of 8 or 16 bits");
    auto record = std::make_unique<audio::SoundBuffer>(nullptr);
    record->setName(entry.name);
    // This record is provisional, with offset 0. Only its size matters while the directory is
    // being measured.
    record->setRecord(0, entry.wav.size(), layout);
    records.push_back(std::move(record));
  }
  // The directory's size is fixed by its records, so the offsets can be
  // known before they are written.
  file::BufferBinary head;
  file::write(uint32_t(entries.size()), head);
  for (auto &record : records)
    record->write(head);
  // With a directory of H bytes, the first WAV starts at H and the second at H plus the first
  // WAV's size.
  uint32_t offset = head.size();
  for (uint32_t i = 0; i < entries.size(); ++i) {
    records[i]->setRecord(offset, entries[i].wav.size(), records[i]->layout());
    offset += entries[i].wav.size();
  }
  file::BufferBinary bank;
  // Rewritten with the real offsets. Only the offset values change, so this directory is the same
  // length as the measured one.
  file::write(uint32_t(entries.size()), bank);
  for (auto &record : records)
    record->write(bank);
  for (const BankEntry &entry : entries)
    bank.receiveBytes(entry.wav.data(), entry.wav.size());
  out.reserve(bank.size());
  out.setSize(bank.size());
  for (uint32_t i = 0; i < bank.size(); ++i)
    out[i] = bank.data()[i];
  return true;
}

bool writeBank(const container::Vector<BankEntry> &entries, const String &path) {
  container::Vector<uint8_t> bytes;
  if (!packBank(entries, bytes))
    return false;
  // The parent folders must exist before the whole-file save can create the bank.
  makeFolders(path);
  if (!file::saveWhole(path, bytes.data(), bytes.size()))
    return fail(String(L"cannot write ") + path);
  return true;
}

String soundBankUnder(const String &dataRoot) {
  return dataRoot + L"/" + media::soundBankPath(media::currentTarget());
}

} // namespace soundpack
