// The page factory's page groups: each a script that builds pages, kept with
// the names of the pages its last load registered.

#include "gui/PageFactory.h"
#include "gui/PageSet.h"
#include "quip/Token.h"

namespace GUI {

// `loaded` holds the result of the last PageSet::load, and pages.loadedNames() lists the pages
// that load registered, which are trashed on reload and delete.
struct PageFactory::PageGroup {
  PageGroup(const String &name, const quip::Token &code) : name(name), code(code) {}
  String name;
  quip::Token code;
  PageSet pages;
  bool loaded = false;
};

void PageFactory::addPageGroup(const String &name, const quip::Token &code) {
  m_groups.push(new PageGroup(name, code));
}

const String &PageFactory::pageGroupName(uint32_t i) const { return m_groups[i]->name; }

bool PageFactory::isPageGroupLoaded(uint32_t i) const { return m_groups[i]->loaded; }

const quip::Array &PageFactory::pageGroupPages(uint32_t i) const {
  return m_groups[i]->pages.loadedNames();
}

void PageFactory::loadPageGroups() {
  // A group whose load failed stays unloaded and is tried again on the next call.
  for (PageGroup *group : m_groups)
    if (!group->loaded)
      group->loaded = group->pages.load(group->name, group->code);
}

void PageFactory::reloadPageGroups() {
  for (PageGroup *group : m_groups) {
    // Unloaded groups are neither trashed nor retried here.
    if (!group->loaded)
      continue;
    trashPages(group->pages.loadedNames());
    emptyTrash();
    group->loaded = group->pages.load(group->name, group->code);
  }
}

void PageFactory::deletePageGroups() {
  for (PageGroup *group : m_groups) {
    // The pages are only trashed here; they are deleted by a later emptyTrash, which the
    // destructor runs right after this.
    trashPages(group->pages.loadedNames());
    delete group;
  }
  m_groups.clear();
}

} // namespace GUI
