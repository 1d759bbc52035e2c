/*
 * Keeps the skeletons of one database in one of two forms: a single file whose records are all
 * read at once, or a folder with one file per skeleton plus an index of names, where each file is
 * read on first request. A finder set once for the program maps a database to its store. load must
 * run before any lookup; it sets the form and fills m_names, the sorted name list that listed()
 * binary-searches. skeleton() serves held skeletons, reads a skeleton's own file, or makes a
 * placeholder, and every result stays in m_skeletons until clear. refreshSkeletons rebuilds the
 * names from the folder and rereads held skeletons in place.
 */
#include "animation/SkeletonStore.h"

#include "animation/Skeleton.h"
#include "error/Log.h"
#include "error/OutOfMemory.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/DataFaults.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "file/PosixDirectory.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"

#include <cwchar>
#include <memory>

namespace {

// Set by setFinder and read by of(); while it is null, of() gives null for every database.
SkeletonStore::Finder g_finder = nullptr;

// Compares the names' wide texts; the binary search in listed assumes m_names is in this order.
bool before(Symbol a, Symbol b) { return std::wcscmp(a.text(), b.text()) < 0; }

// What the program shows without the skeletons a file holds or lists.
const wchar_t *const WithoutSkeletons = L"the animations it holds show as placeholders";
const wchar_t *const WithoutIndex = L"the animations it lists show as placeholders";

} // namespace

void SkeletonStore::setFinder(Finder finder) { g_finder = finder; }

SkeletonStore *SkeletonStore::of(const Database &database) {
  return g_finder ? g_finder(database) : nullptr;
}

// With no database, each path below starts from an empty prefix instead of a database path.
String SkeletonStore::indexPath() const { return sourceFolder() + L"/index.bin"; }

String SkeletonStore::oneFilePath() const {
  return (m_database ? m_database->path() : String()) + L"/config/skeletons.bin";
}

String SkeletonStore::sourceFolder() const {
  return (m_database ? m_database->path() : String()) + L"/config/skeletons";
}

String SkeletonStore::skeletonPath(Symbol name) const {
  return sourceFolder() + L"/" + name.text() + L".bin";
}

// clear runs first, so a reload drops every held skeleton and name. m_oneFile later decides
// whether skeleton() may read per-skeleton files and where names() takes its list from.
void SkeletonStore::load(bool oneFile) {
  clear();
  m_oneFile = oneFile;
  if (oneFile)
    loadMonolithic();
  else
    loadIndex();
}

// The index is a 16-bit count followed by names up to the end of the file. The count only sizes
// the reserve and picks the messages; the loop reads every name present, so a count of 3 followed
// by 5 names gives 5 names.
void SkeletonStore::loadIndex() {
  m_names.clear();
  String path = indexPath();
  file::BufferBinary index;
  if (!file::exists(path) || !index.open(path)) {
    logLine(String(L"No skeleton index: ") + path);
    file::noteUnopenedDataFile(path, WithoutIndex);
  } else if (index.size() == 0) {
    framework::reportError(String(L"Skeleton index is empty: ") + path);
    file::noteEmptyDataFile(path, WithoutIndex);
  } else {
    uint16_t count = 0;
    // A file shorter than the count sets overrun, so the loop below never runs.
    file::read(count, index);
    // An index without its count lists nothing; one cut after a count of
    // names lists none of them. Either reads as no names at all.
    if (index.overrun() || (count > 0 && index.bytesRemaining() == 0)) {
      const String what = index.overrun()
                              ? String(L"it is too short to hold its count of names")
                              : String::format(L"it ends after its count of %u names", count);
      framework::reportError(String(L"Skeleton index is damaged: ") + what + L": " + path);
      file::noteDamagedDataFile(path, what, WithoutIndex);
    }
    m_names.reserve(count);
    // Stops at the end of the data or at a name cut short; the names read before a broken one are
    // kept.
    while (!index.overrun() && index.bytesRemaining() > 0) {
      Symbol name;
      file::read(name, index);
      if (index.overrun()) {
        framework::reportError(String(L"Skeleton index ends in a broken name: ") + path);
        file::noteDamagedDataFile(path, L"it ends in a broken name", WithoutIndex);
        break;
      }
      m_names.push(name);
    }
    // The "holding nothing" note is given only for a whole count of 0 with no names after it; a
    // count of 0 followed by names still lists them.
    if (!index.overrun() && count == 0 && m_names.size() == 0)
      file::noteDataFileHoldingNothing(path, L"lists no skeletons", WithoutIndex);
    // The lookups search it; an index out of order must not hide names.
    sortSymbols(m_names);
  }
  // Logged on every path, including a missing or empty index.
  logLine(String(L"Deserialized index: ") + path);
}

// Records are read until the bytes run out. A failed record stops the read, but the skeletons read
// before it are kept.
void SkeletonStore::loadMonolithic() {
  clear();
  String path = oneFilePath();
  file::BufferBinary whole;
  if (!file::exists(path) || !whole.open(path)) {
    logLine(String(L"No skeletons: ") + path);
    file::noteUnopenedDataFile(path, WithoutSkeletons);
    return;
  }
  // The form ends with its last record: an empty file holds no skeleton
  // at all, which no install of a game ships.
  if (whole.size() == 0) {
    logLine(String(L"Skeletons: the file is empty: ") + path);
    file::noteEmptyDataFile(path, L"every animation shows as a placeholder");
  }
  // Held for the whole loop, so every record is read under this path.
  quip::ReadContext reading(path);
  while (whole.bytesRemaining() > 0) {
    auto *skeleton = new animation::Skeleton;
    if (!skeleton->readBinary(m_database, whole)) {
      delete skeleton;
      framework::reportError(String(L"Skeletons: the file ends in a broken record: ") + path);
      file::noteDamagedDataFile(path, L"it ends in a broken record",
                                L"the animations from that record on show as placeholders");
      break;
    }
    // A repeated name is not pushed again, so m_names keeps one entry per name.
    if (animation::Skeleton **held = m_skeletons.lookup(skeleton->name)) {
      // A second record of a name replaces the first, which nothing holds yet.
      delete *held;
      *held = skeleton;
      continue;
    }
    m_names.push(skeleton->name);
    m_skeletons.put(skeleton->name, skeleton);
  }
  // Sorted so that listed() can binary-search the names.
  sortSymbols(m_names);
  logLine(String(L"Deserialized skeletons: ") + path);
}

// Gives null only when the file does not exist. If opening or reading fails, the error is
// reported, but the skeleton is still returned. The caller takes ownership.
animation::Skeleton *SkeletonStore::readOwnFile(Symbol name) {
  String path = skeletonPath(name);
  if (!file::exists(path))
    return nullptr;
  // What the skeleton names and cannot be found is said under its file.
  quip::ReadContext reading(path);
  // A load that runs out of memory names the file, the skeleton let go.
  auto skeleton = std::make_unique<animation::Skeleton>();
  // If the read runs out of memory, the unique_ptr frees the skeleton before the error leaves.
  error::loadingFile(path, [&] {
    file::BufferBinary data;
    if (!data.open(path) || !skeleton->readBinary(m_database, data))
      framework::reportError(String(L"Skeleton file cannot be read: ") + path);
  });
  return skeleton.release();
}

// Every result is stored under the requested name, so a second request for that name returns the
// same pointer and nothing is read again.
animation::Skeleton *SkeletonStore::skeleton(Symbol name) {
  if (animation::Skeleton **held = m_skeletons.lookup(name))
    return *held;
  // In the one-file form everything was read by load, so an unknown name goes straight to the
  // placeholder.
  animation::Skeleton *skeleton = m_oneFile ? nullptr : readOwnFile(name);
  if (skeleton) {
    m_skeletons.put(name, skeleton);
    // The skeleton stays stored under the requested name even when its stored name differs.
    if (skeleton->name != name)
      framework::reportWarning(__FILE__, __LINE__, "skeleton",
                               String(L"Stored skeleton name (") + skeleton->name.text() +
                                   L") does not match requested skeleton name (" + name.text() +
                                   L"). Make sure filename and stored name match.");
    return skeleton;
  }
  // The placeholder is cached like a real skeleton, so the error below comes once per name.
  skeleton = new animation::Skeleton;
  skeleton->name = name;
  skeleton->placeholder = true;
  skeleton->fillRenderList();
  m_skeletons.put(name, skeleton);
  // Said once, under the file and the definition that asked for it.
  if (warnPlaceholder)
    framework::reportError(math::inScopes(
        String(L"Skeleton '") + quip::shownName(name.text()) + L"' not found in database " +
        (m_database ? m_database->name().text() : L"") + L".  Using placeholder."));
  return skeleton;
}

// Lower-bound search. For example, with names a, c, e and c requested: middle 1 (c) is not before
// c, so high becomes 1; middle 0 (a) is before c, so low becomes 1; m_names[1] is c, so the answer
// is true. For d, low ends at 2, where e is not d, so the answer is false.
bool SkeletonStore::listed(Symbol name) const {
  uint32_t low = 0, high = m_names.size();
  while (low < high) {
    uint32_t middle = (low + high) / 2;
    if (before(m_names[middle], name))
      low = middle + 1;
    else
      high = middle;
  }
  return low < m_names.size() && m_names[low] == name;
}

bool SkeletonStore::contains(Symbol name) const {
  // A held skeleton counts even when it is not in the name list, for example a placeholder.
  return m_skeletons.contains(name) || listed(name);
}

container::Vector<Symbol> SkeletonStore::names(const String &filter) const {
  // The one-file form takes the map's keys; the folder form takes the index or folder names.
  container::Vector<Symbol> out = m_oneFile ? m_skeletons.keys() : m_names;
  filterSymbols(out, filter);
  sortSymbols(out);
  return out;
}

void SkeletonStore::clear() {
  m_skeletons.deleteValues();
  m_names.clear();
}

// Rebuilds the names from the folder's files and rereads each held skeleton into the same object,
// so pointers already handed out see the new data. If the folder is missing, the names stay empty
// and every held skeleton is warned about as gone.
void SkeletonStore::refreshSkeletons() {
  m_names.clear();
  String folder = sourceFolder();
  if (file::exists(folder)) {
    container::Vector<Symbol> files;
    file::listFiles(folder, String(L"*.!"), files);
    for (Symbol file : files) {
      String directory, base, extension;
      splitPath(String(file.text()), directory, base, extension);
      // A file with an empty base name gives no skeleton name.
      if (!base.isEmpty())
        m_names.push(Symbol::intern(base));
    }
    sortSymbols(m_names);
  }
  m_skeletons.forEach([&](const Symbol &name, animation::Skeleton *const &skeleton) {
    // A skeleton whose name is no longer in the folder is warned about, but it stays held with its
    // old data.
    if (!listed(name)) {
      framework::reportWarning(__FILE__, __LINE__, "refreshSkeletons",
                               String(L"Skeleton no longer exists: ") + name.text());
      return;
    }
    String path = skeletonPath(name);
    if (!file::exists(path)) {
      framework::reportWarning(__FILE__, __LINE__, "refreshSkeletons",
                               String(L"Skeleton file not found during refresh: ") + path);
      return;
    }
    // Reset and marked as real before the read, so a placeholder whose file now exists becomes a
    // real skeleton.
    skeleton->reset();
    skeleton->placeholder = false;
    quip::ReadContext reading(path);
    error::loadingFile(path, [&] {
      file::BufferBinary data;
      if (data.open(path) && !skeleton->readBinary(m_database, data))
        framework::reportError(String(L"Skeleton file cannot be read: ") + path);
    });
  });
}

bool SkeletonStore::writeIndex(const container::Vector<Symbol> &names, const String &path) {
  file::BufferBinary out;
  // The count only reserves room; a reader takes names to the end.
  file::write(uint16_t(names.size() > 0xffff ? 0xffff : names.size()), out);
  for (Symbol name : names)
    file::write(name, out);
  // The result is whatever the save reports; the caller learns from it whether the file was
  // written.
  return out.save(path);
}
