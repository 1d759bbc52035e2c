/*
 * Holds a database's sounds. loadSoundBank opens the bank, reads a record count, then reads
 * records as SoundBuffers, each with an offset and size inside the bank, and keeps them by name in
 * m_buffers. The bank stays open for bankStream. Damage is warned about and noted, and records
 * that read well are kept.
 */
#include "audio/Library.h"

#include "audio/Player.h"
#include "error/AssertHandler.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/DataFaults.h"
#include "file/Database.h"
#include "math/KeyRead.h"
#include "platform/SDLRW.h"
#include "quip/ReadContext.h"

namespace audio {

namespace {

Library::Finder g_finder = nullptr;

// Every warning is reported as coming from loadSoundBank, at the line given.
void warn(int line, const String &text) {
  framework::reportWarning(error::sourcePath(__FILE__).c_str(), line, L"loadSoundBank", text);
}

} // namespace

void Library::setFinder(Finder finder) { g_finder = finder; }

Library *Library::of(Database &database, bool make) {
  return g_finder ? g_finder(database, make) : nullptr;
}

void Library::sayIfMissing(Symbol sound) {
  Database *database = Database::current();
  // make is false, so asking never creates a library; with no database or library, nothing is
  // said.
  Library *library = database ? of(*database, false) : nullptr;
  if (!library || sound.isEmpty() || library->contains(sound))
    return;
  math::warnRead(String(L"Sound ") + quip::shownName(sound.text()) + L" not found in database " +
                 database->name().text() + L"; it does not play");
}

Library::~Library() {
  delete m_bank;
  m_bank = nullptr;
  for (uint32_t i = 0; i < m_buffers.size(); ++i)
    delete m_buffers[i];
  m_buffers.clear();
}

bool Library::loadSoundBank(const String &path) {
  // Buffers from an earlier bank are not cleared; new records with the same names replace them.
  delete m_bank;
  m_bank = new SDLRW;
  if (!m_bank->open(path, String(L"rb"))) {
    warn(__LINE__, String(L"Sound bank cannot be opened: '") + path + L"'; no sounds will play.");
    file::noteUnopenedDataFile(path, L"no sound plays");
    return false;
  }
  SDLRW &in = *m_bank;
  const uint32_t length = in.length();
  if (length == 0) {
    warn(__LINE__, String(L"Sound bank ") + path + L" is empty; no sounds will play.");
    file::noteEmptyDataFile(path, L"no sound plays");
    return true;
  }
  uint32_t count = 0;
  file::read(count, in);
  bool damaged = in.overrun();
  // Chosen before the loop: an unreadable count gives the first text, and any later bad record
  // gives the second.
  String damage = damaged ? String(L"it is too short to hold its count of sounds")
                          : String(L"records that lie outside it were dropped");
  // Each record takes bytes, so a count larger than the file ends with them.
  for (uint32_t i = 0; i < count && !damaged && in.bytesRemaining() > 0; ++i) {
    SoundBuffer *buffer = new SoundBuffer(m_database);
    buffer->read(in);
    uint64_t end = uint64_t(buffer->offset()) + buffer->size();
    // A record is bad if it was cut short, runs past the end of the file, or starts before the
    // current read position. The sum is 64-bit so a large offset cannot wrap: with length 1000,
    // offset 900 and size 200, the end is 1100, so the record is dropped. Once damaged is set, the
    // loop condition ends the loop either way.
    if (in.overrun() || end > length || buffer->offset() < in.tell()) {
      delete buffer;
      damaged = true;
      if (in.overrun())
        break;
      continue;
    }
    addSoundBuffer(buffer);
  }
  if (!damaged && count == 0)
    file::noteDataFileHoldingNothing(path, L"lists no sounds", L"no sound plays");
  if (damaged) {
    warn(__LINE__, String(L"Sound bank ") + path + L" is damaged: " + damage + L".");
    file::noteDamagedDataFile(path, damage,
                              m_buffers.size() ? L"the sounds of those records do not play"
                                               : L"no sound plays");
  }
  // The overrun from a damaged table is cleared before bankStream hands the stream out.
  in.clearOverrun();
  return true;
}

void Library::addSoundBuffer(SoundBuffer *buffer) {
  Symbol name = buffer->name();
  // Adding the same buffer again does nothing. A different buffer with the same name frees and
  // deletes the old one.
  if (SoundBuffer **held = m_buffers.lookup(name)) {
    SoundBuffer *old = *held;
    if (old == buffer)
      return;
    old->freeChunk();
    m_buffers.removeOrdered(name);
    delete old;
  }
  m_buffers.add(name, buffer);
}

SoundBuffer *Library::lookup(Symbol name) const { return m_buffers.get(name); }

container::Vector<Symbol> Library::findNames(const String &filter) const {
  container::Vector<Symbol> names;
  for (uint32_t i = 0; i < m_buffers.size(); ++i)
    names.push(m_buffers[i]->name());
  filterSymbols(names, filter);
  sortSymbols(names);
  return names;
}

void Library::freeUnusedChunks() {
  const bool player = Player::exists();
  // With no player, every chunk is freed; otherwise only chunks of buffers that are not playing
  // are freed.
  for (uint32_t i = 0; i < m_buffers.size(); ++i)
    if (!player || !Player::instance().isPlayingBuffer(m_buffers[i]))
      m_buffers[i]->freeChunk();
}

file::ByteProducer *Library::bankStream() { return m_bank; }

} // namespace audio
