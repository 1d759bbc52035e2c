#pragma once
// The one registry of the pages that exist. Pages are retired through a trash
// list that is emptied at the start of the next update, so that code running
// in the frame that retired a page can still touch it.

#include "container/HashTable.h"
#include "container/Vector.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace file {
class ByteProducer;
class ByteReceiver;
} // namespace file
namespace quip {
class Array;
class Token;
} // namespace quip

namespace GUI {

class Page;
class Widget;

class PageFactory {
public:
  static PageFactory *instance();
  static void destroyInstance();
  static Page *page(Symbol name) { return instance()->lookup(name); }

  PageFactory(const PageFactory &) = delete;
  PageFactory &operator=(const PageFactory &) = delete;
  ~PageFactory();

  // Empties the trash first, then updates every page in name order.
  void update(float dt);
  Page *lookup(Symbol name) const;
  bool contains(Symbol name) const { return lookup(name) != nullptr; }
  // The registered names, sorted, kept when every word of the filter occurs.
  container::Vector<Symbol> pageNames(const String &filter) const;
  const container::Vector<Symbol> &pageNames() const { return m_pageNames; }

  // Registers the page (trashing one of its name), lets it collect its
  // focusable widgets and puts it on its layer.
  void addPage(Page *page);
  // What a load made of the script's answer.
  struct PagesLoaded {
    // The entries that named a page the script built, each registered.
    uint32_t pages = 0;
    // The entries that did not (each said in the log), and the first of
    // them by its key: the key and what it was ("\"x\" is not the name of
    // a page the script built: 1").
    uint32_t refused = 0;
    String firstRefused;
    // What the script answered, when it was no dictionary; stopped when it
    // ended in an error instead (the log says which).
    String answer;
    bool stopped = false;
  };
  // Runs the script, which answers a dictionary of the registry names of the
  // widgets it built; the pages among them are registered and put in the
  // state their dictionaries gave them. False, loading nothing, when the
  // script answers anything else. What it made goes to `loaded` when given.
  bool loadPages(const String &name, const quip::Token &code, PagesLoaded *loaded = nullptr);
  bool reloadPages(const quip::Array &oldNames, const String &name, const quip::Token &code);
  void trashPage(Page *page);
  // Names no page bears are skipped.
  void trashPages(const quip::Array &names);
  // Closing every page: all go to the trash, which is then emptied.
  void trashAll();
  void emptyTrash();

  bool isModalPageShown() const;
  bool isAnyPageHighlighted() const;
  void touchShownPages();
  Widget *widget(Symbol page, Symbol widget) const;
  // The page named by the first symbol, then each further symbol searched
  // under the widget found so far; null when the path is empty, holds a
  // value that is no symbol or a step finds nothing. The failure's text goes
  // to the failure string when one is given, else to the log.
  Widget *widgetPathed(const quip::Array &path, String *failure = nullptr) const;

  void writePageState(Page &page, file::ByteReceiver &out) const;
  // False, reading nothing after the name, when no page bears the name read.
  bool readPageState(file::ByteProducer &in);

  // The pages now shown (entering or active), for the page-state records.
  container::Vector<Symbol> openPageNames() const;
  // The same as they stand: each layer's shown pages in the order the layer
  // draws them (the one on top last, one raised since the layer last
  // updated on top), the layers in the order they draw; pages on no layer
  // last, by name.
  container::Vector<Symbol> openPagesAsStacked() const;
  // Asks each named page that exists to show itself.
  void enterPages(const container::Vector<Symbol> &names);
  // Asks each named page that exists to leave (a page not showing ignores it).
  void exitPages(const container::Vector<Symbol> &names);

  // Page groups: named scripts that each build a group of pages, registered
  // with the application once, then loaded at start-up, loaded again after a
  // window change and deleted at the end.
  void addPageGroup(const String &name, const quip::Token &code);
  uint32_t pageGroupCount() const { return m_groups.size(); }
  const String &pageGroupName(uint32_t i) const;
  bool isPageGroupLoaded(uint32_t i) const;
  // The names of the pages the group's last load registered.
  const quip::Array &pageGroupPages(uint32_t i) const;
  // Loads each group not loaded yet.
  void loadPageGroups();
  // Each loaded group's pages are trashed, the trash emptied and the group's
  // script run again.
  void reloadPageGroups();
  // The pages of every group are trashed and the groups forgotten.
  void deletePageGroups();

private:
  struct PageGroup;

  PageFactory() = default;
  void rebuildNames();

  container::HashTable<Symbol, Page *> m_pages;
  container::Vector<Symbol> m_pageNames;
  container::Vector<Page *> m_trash;
  container::Vector<PageGroup *> m_groups;
};

// The page name at index i of a list a script gave the caller; false, said,
// for an element that is not a symbol.
bool pageNameAt(const quip::Array &names, uint32_t i, const wchar_t *caller, Symbol &name);

} // namespace GUI
