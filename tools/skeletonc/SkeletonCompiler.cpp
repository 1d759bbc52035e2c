/*
 * Compiles every skeleton source under root/config/skeletons into binary records and writes them
 * out only after all of them have compiled, so a bad source stops the run before any file is
 * saved. Each source is evaluated as a script against the database, loaded into a Skeleton,
 * checked against its file name and serialised into its own record. The saving pass then writes
 * one .bin per skeleton, joins all records into config/skeletons.bin, and writes an index of the
 * sorted names. On any failure the function sets reason and returns false.
 */
#include "SkeletonCompiler.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "file/BufferBinary.h"
#include "file/Database.h"
#include "file/FileStatus.h"
#include "file/PosixDirectory.h"
#include "quip/FrameworkManager.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

#include <memory>
#include <vector>

namespace skeletonc {

namespace {

// One compiled source, held until every file has passed: the name comes from the file's base name,
// and record is the skeleton's serialised form.
struct Source {
  Symbol name;
  std::unique_ptr<animation::Skeleton> skeleton;
  file::BufferBinary record;
};

} // namespace

bool compileSkeletons(Database &database, const String &root, container::Vector<Symbol> &names,
                      String &reason) {
  // Cleared first, so that the caller's list holds only names added by this run's saving pass.
  names.clear();
  const String folder = root + L"/config/skeletons";
  if (!file::exists(folder)) {
    reason = String(L"no skeleton sources in ") + folder;
    return false;
  }
  container::Vector<Symbol> files;
  file::listFiles(folder, String(L"*.!"), files);
  std::vector<Source> sources;
  for (Symbol file : files) {
    String directory, base, extension;
    splitPath(String(file.text()), directory, base, extension);
    const String path = folder + L"/" + file.text();
    // What the source names and cannot be found, or holds of a wrong type,
    // is said under its file.
    quip::ReadContext reading(path);
    // The source is a script run with the database's framework. Its result must be a dictionary to
    // be loaded as a skeleton.
    quip::Token value = quip::evaluateWithFramework(&database, path);
    if (!value.isDictionary()) {
      reason = path + L": not a skeleton dictionary";
      return false;
    }
    Source source;
    source.name = Symbol::intern(base);
    source.skeleton = std::make_unique<animation::Skeleton>();
    if (!source.skeleton->load(&database, value.dictionary())) {
      reason = path + L": nodes nested too deeply";
      return false;
    }
    // A skeleton that gives no name takes its file's base name, so hero.! becomes hero. Any name
    // it does give must equal the base name, or the run fails.
    if (source.skeleton->name.isEmpty())
      source.skeleton->name = source.name;
    if (source.skeleton->name != source.name) {
      reason = path + L": the skeleton is named " + source.skeleton->name.text() + L", its file " +
               source.name.text();
      return false;
    }
    if (!source.skeleton->writeBinary(&database, source.record)) {
      reason = path + L": the skeleton does not fit its record";
      return false;
    }
    sources.push_back(std::move(source));
  }

  // The listing is in name order, which the index keeps.
  file::BufferBinary all;
  for (Source &source : sources) {
    if (!source.record.save(folder + L"/" + source.name.text() + L".bin")) {
      reason = String(L"cannot save ") + source.name.text();
      return false;
    }
    // The joined file takes the records in listing order, one after another.
    all.receiveBytes(source.record.data(), source.record.size());
    names.push(source.name);
  }
  // The names are sorted here, after the joined file's order is already fixed, and the index is
  // written in this sorted order.
  sortSymbols(names);
  if (!all.save(root + L"/config/skeletons.bin") ||
      !SkeletonStore::writeIndex(names, folder + L"/index.bin")) {
    reason = String(L"cannot save the skeleton files under ") + root;
    return false;
  }
  return true;
}

} // namespace skeletonc
