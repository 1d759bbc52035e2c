/*
 * Reads a texture script once and then makes its listed pictures by name on demand. `read` stores
 * the script and its path and empties the cache. `image` answers from the cache first; otherwise
 * it finds the first list entry with that name, turns it into a recipe and draws it with
 * `makeImage`.
 */
#include "ListedImages.h"

#include "file/FileStatus.h"
#include "quip/ScriptManager.h"
#include "quipbuiltins/BuiltinTable.h"

namespace texpack {

bool ListedImages::read(const String &scriptPath, String &reason) {
  // Emptied so that no picture made from an earlier script is returned.
  m_made.clear();
  m_path = scriptPath;
  if (!file::exists(scriptPath)) {
    reason = String(L"cannot read ") + scriptPath;
    return false;
  }
  // The texture list is a script.
  quip::installBuiltins();
  {
    quip::ScriptManager reader(Symbol::intern(L"texpack"));
    m_script = reader.evaluateFile(scriptPath);
  }
  if (!m_script.isArray()) {
    reason = scriptPath + L" does not give a list of textures";
    return false;
  }
  return true;
}

const PixelBuffer *ListedImages::image(Symbol name, String &reason) {
  // Each buffer sits behind a `unique_ptr`, so pointers already handed out stay valid while
  // `m_made` grows.
  for (const auto &[made, pixels] : m_made)
    if (made == name)
      return pixels.get();
  static const Symbol nameKey = Symbol::intern(L"name");
  if (m_script.isArray()) {
    const quip::Array &list = m_script.array();
    for (uint32_t i = 0; i < list.count(); ++i) {
      if (!list[i].isDictionary())
        continue;
      const quip::Dictionary &entry = list[i].dictionary();
      const quip::Token *listed = entry.lookup(nameKey);
      // Entries that are not dictionaries, have no string name, or name another texture are
      // skipped.
      if (!listed || !listed->isString() || Symbol::intern(listed->string()) != name)
        continue;
      auto made = std::make_unique<PixelBuffer>();
      ImageRecipe recipe;
      String why;
      if (!recipeOf(entry, recipe, why)) {
        reason = m_path + L": the texture " + name.toString() + L": " + why;
        return nullptr;
      }
      if (!makeImage(recipe, *made)) {
        reason =
            m_path + L": the texture " + name.toString() + L" has no image this packer can make";
        return nullptr;
      }
      // Only pictures that were made are cached, so a failing name is tried again on the next
      // call.
      m_made.emplace_back(name, std::move(made));
      return m_made.back().second.get();
    }
  }
  reason = m_path + L" lists no texture " + name.toString();
  return nullptr;
}

} // namespace texpack
