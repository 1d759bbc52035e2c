/*
 * Keeps the single registry of pages: a hash table from name to page, a sorted name list kept in
 * step with it, and a trash list. Pages arrive through addPage, mostly from loadPages, which runs
 * a script through the "framework" script manager and takes from the WidgetRegistry the widgets
 * named by the script's answer. trashPage removes a page from the table and the name list at once.
 * The page stays on its layer until emptyTrash, which update calls at the start of the next frame,
 * unhooks and deletes it. Saved page state is written as the page's name followed by the page's
 * own data.
 */
#include "gui/PageFactory.h"

#include "assert/Assert.h"
#include "error/Log.h"
#include "error/Report.h"
#include "file/Database.h"
#include "file/TextBinary.h"
#include "gui/DictionaryRead.h"
#include "gui/Layout.h"
#include "gui/Page.h"
#include "gui/WidgetRegistry.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace GUI {

namespace {

// Made on the first instance() call; after destroyInstance the next call builds a fresh, empty
// factory.
PageFactory *theFactory = nullptr;

// Pages sit on layers only once layers exist (tests run without them).
video::Layer *layerOf(const Page &page) {
  if (!video::LayerManager::exists() || video::LayerManager::instance().layerCount() == 0)
    return nullptr;
  return &video::LayerManager::instance().getLayer(page.layerName());
}

bool isShown(const Page &page) {
  return page.state() == Page::ENTER || page.state() == Page::ACTIVE;
}

} // namespace

PageFactory *PageFactory::instance() {
  if (!theFactory)
    theFactory = new PageFactory;
  return theFactory;
}

void PageFactory::destroyInstance() {
  delete theFactory;
  theFactory = nullptr;
}

// Group pages are trashed first, then every remaining page, and one emptyTrash unhooks all of them
// from their layers and deletes them.
PageFactory::~PageFactory() {
  deletePageGroups();
  trashAll();
  emptyTrash();
}

// Rebuilt from the table's keys and sorted, so every pass over m_pageNames visits pages in name
// order.
void PageFactory::rebuildNames() {
  m_pageNames = m_pages.keys();
  sortSymbols(m_pageNames);
}

void PageFactory::update(float dt) {
  // Pages retired during the last frame are deleted before any page updates in this one.
  if (!m_trash.isEmpty())
    emptyTrash();
  WidgetRegistry::emptyRetiredWidgets();
  // Each name is looked up again, so a name whose page has left the table is skipped.
  for (uint32_t i = 0; i < m_pageNames.size(); ++i)
    if (Page *page = m_pages.get(m_pageNames[i]))
      page->update(dt);
}

Page *PageFactory::lookup(Symbol name) const { return m_pages.get(name); }

container::Vector<Symbol> PageFactory::pageNames(const String &filter) const {
  container::Vector<Symbol> names(m_pageNames);
  filterSymbols(names, filter);
  return names;
}

void PageFactory::addPage(Page *page) {
  // A page of the same name goes the way of every retired page rather than
  // staying on its layer unowned.
  Page *old = lookup(page->name());
  // Adding a page that is already registered under its name does not trash it.
  if (old && old != page)
    trashPage(old);
  m_pages.put(page->name(), page);
  rebuildNames();
  page->collectFocusable();
  // With no layers, the page is only registered and never drawn or given events.
  if (video::Layer *layer = layerOf(*page)) {
    layer->addRenderable(page);
    layer->addEventHandler(page);
  }
}

bool PageFactory::loadPages(const String &name, const quip::Token &code, PagesLoaded *loaded) {
  PagesLoaded made;
  // Every widget the script builds reads its keys inside this scope, so
  // that each warning names the pages' file.
  quip::ReadContext reading(name);
  Database *database = Database::current();
  quip::ScriptManager *manager =
      database ? database->scriptManagers().find(SYM(L"framework")) : nullptr;
  // With no database or no framework manager, nothing runs and `loaded` receives all zeros.
  if (!manager) {
    logLine(String(L"Load pages: ") + quip::shownName(name) + L": no framework script manager");
    if (loaded)
      *loaded = made;
    return false;
  }
  // spawn starts the script and finish runs it to its answer.
  quip::Token answer =
      manager->finish(manager->spawn(Symbol::intern(String(L"Load pages: ") + name), code));
  // A non-dictionary answer registers nothing; stopped records whether the script ended in an
  // error.
  if (!answer.isDictionary()) {
    made.answer = answer.toReportString();
    made.stopped = answer.isError();
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             String(L"Load pages: ") + quip::shownName(name) +
                                 L": the script answered no dictionary of pages but " +
                                 made.answer);
    if (loaded)
      *loaded = made;
    return false;
  }
  WidgetRegistry *registry = WidgetRegistry::instance();
  // The first refused by its key's text, whatever order the dictionary
  // keeps.
  Symbol firstKey;
  auto refuse = [&](Symbol key, const String &what) {
    warnValue(key, what);
    // The first refusal is always kept, and a later one replaces it only when its key sorts
    // earlier. For keys "b" then "a", "b" is kept first and then "a" replaces it, so the result
    // does not depend on the dictionary's order.
    if (made.refused++ == 0 || std::wcscmp(key.text(), firstKey.text()) < 0) {
      firstKey = key;
      made.firstRefused = String(L"\"") + quip::shownName(key.text()) + L"\" " + what;
    }
  };
  answer.dictionary().forEach([&](Symbol key, const quip::Token &value) {
    // Each value names a page the script built; anything else is said.
    if (!value.isSymbol()) {
      refuse(key, L"is not the name of a page the script built: " + value.toReportString());
      return;
    }
    // take removes the widget from the registry, so from here the widget is either handed to
    // addPage or deleted here.
    Widget *widget = registry->take(value.symbol());
    if (!widget) {
      refuse(key, L"names no widget the script built: " + value.toReportString());
      return;
    }
    if (Page *page = dynamic_cast<Page *>(widget)) {
      addPage(page);
      ++made.pages;
      return;
    }
    refuse(key, L"names a widget that is not a page: " + value.toReportString());
    delete widget;
  });
  rebuildNames();
  // Every registered page, including pages loaded earlier, is set through setState to the state it
  // already holds, which applies the state its dictionary gave it.
  for (uint32_t i = 0; i < m_pageNames.size(); ++i)
    if (Page *page = m_pages.get(m_pageNames[i]))
      page->setState(int(page->state()));
  if (loaded)
    *loaded = made;
  // True even when entries were refused or no pages were made.
  return true;
}

bool PageFactory::reloadPages(const quip::Array &oldNames, const String &name,
                              const quip::Token &code) {
  // The old pages are off their layers and deleted before the script runs, so its new pages take
  // their names without trashing anything.
  trashPages(oldNames);
  emptyTrash();
  return loadPages(name, code);
}

// finish runs before the page leaves the table; the page remains on its layer and in memory until
// emptyTrash.
void PageFactory::trashPage(Page *page) {
  page->finish();
  m_trash.push(page);
  CORVANE_ASSERT_TEXT_MSG(m_pages.remove(page->name()), L"m_page.remove( page->name() )",
                          String(L"Failed to remove page from table: ") +
                              quip::shownName(page->name().text()));
  // The name is erased by shifting the later names down, which keeps the list sorted without a
  // rebuild. For example, removing b from [a, b, c] moves c to index 1 and pop leaves [a, c].
  for (uint32_t i = 0; i < m_pageNames.size(); ++i) {
    if (m_pageNames[i] != page->name())
      continue;
    for (uint32_t j = i + 1; j < m_pageNames.size(); ++j)
      m_pageNames[j - 1] = m_pageNames[j];
    m_pageNames.pop();
    break;
  }
}

// The warning names the caller and the index, for example "trashPages: element 2 is no page name:
// ...; skipped".
bool pageNameAt(const quip::Array &names, uint32_t i, const wchar_t *caller, Symbol &name) {
  if (names[i].isSymbol()) {
    name = names[i].symbol();
    return true;
  }
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           String(caller) + String::format(L": element %u is no page name: ", i) +
                               names[i].toReportString() + L"; skipped");
  return false;
}

void PageFactory::trashPages(const quip::Array &names) {
  for (uint32_t i = 0; i < names.count(); ++i) {
    Symbol name;
    if (!pageNameAt(names, i, L"trashPages", name))
      continue;
    // A symbol that names no registered page is skipped without a warning.
    if (Page *page = lookup(name))
      trashPage(page);
  }
}

void PageFactory::trashAll() {
  // This loop works on a copy because trashPage shrinks m_pageNames while the loop runs.
  container::Vector<Symbol> names(m_pageNames);
  for (uint32_t i = 0; i < names.size(); ++i)
    if (Page *page = lookup(names[i]))
      trashPage(page);
}

void PageFactory::emptyTrash() {
  if (m_trash.isEmpty())
    return;
  for (uint32_t i = 0; i < m_trash.size(); ++i) {
    Page *page = m_trash[i];
    // A trashed page must still be on its layer as both a renderable and an event handler; the
    // asserts check both.
    if (video::Layer *layer = layerOf(*page)) {
      CORVANE_ASSERT_TEXT_MSG(layer->removeRenderable(page), L"layer.removeRenderable( page )",
                              String(L"Failed to remove page as renderable: ") +
                                  page->name().text());
      CORVANE_ASSERT_TEXT_MSG(layer->removeEventHandler(page), L"layer.removeEventHandler( page )",
                              String(L"Failed to remove page as event handler: ") +
                                  page->name().text());
    }
    delete page;
  }
  // The trash is cleared only after every page in it has been deleted.
  m_trash.clear();
  rebuildNames();
}

bool PageFactory::isModalPageShown() const {
  bool shown = false;
  // Shown means entering or active; the whole table is walked without stopping at the first match.
  m_pages.forEach([&](const Symbol &, Page *const &page) {
    if (isShown(*page) && page->modal())
      shown = true;
  });
  return shown;
}

bool PageFactory::isAnyPageHighlighted() const {
  bool highlighted = false;
  m_pages.forEach([&](const Symbol &, Page *const &page) {
    // Unlike isShown, only an active page counts here, not one still entering.
    if (page->state() == Page::ACTIVE && page->isHighlighted())
      highlighted = true;
  });
  return highlighted;
}

void PageFactory::touchShownPages() {
  m_pages.forEach([&](const Symbol &, Page *const &page) {
    if (isShown(*page))
      page->touch();
  });
}

Widget *PageFactory::widget(Symbol pageName, Symbol widgetName) const {
  Page *page = lookup(pageName);
  return page ? page->findWidget(widgetName) : nullptr;
}

Widget *PageFactory::widgetPathed(const quip::Array &path, String *failure) const {
  // The failure text goes to `failure` when a string is given, otherwise to the log; the lambda
  // always yields null.
  auto fail = [failure](const String &text) -> Widget * {
    if (failure)
      *failure = text;
    else
      logLine(text);
    return nullptr;
  };
  if (path.count() == 0)
    return fail(String(L"widgetPathed: empty path"));
  // A step that is no symbol would read as the empty name.
  for (uint32_t i = 0; i < path.count(); ++i)
    if (!path[i].isSymbol())
      return fail(String(L"widgetPathed: path element ") + String::toString(i) +
                  L" is not a symbol");
  // The first step names a page, and each later step is searched under the widget the step before
  // it found. For [menu, panel, ok], the lookup finds page menu, then panel inside menu, then ok
  // inside panel.
  Symbol step = path[0].symbol();
  Widget *found = lookup(step);
  if (!found)
    return fail(String(L"widgetPathed found no page named ") + quip::shownName(step.text()));
  for (uint32_t i = 1; i < path.count(); ++i) {
    Symbol name = path[i].symbol();
    Widget *next = found->findWidget(name);
    if (!next)
      return fail(String(L"widgetPathed failed to find ") + quip::shownName(name.text()) +
                  L" under " + quip::shownName(found->name().text()));
    found = next;
  }
  return found;
}

void PageFactory::writePageState(Page &page, file::ByteReceiver &out) const {
  // readPageState reads a record in the same order: the name, then the page's own data.
  file::write(page.name(), out);
  page.serialize(out);
}

bool PageFactory::readPageState(file::ByteProducer &in) {
  Symbol name;
  file::read(name, in);
  Page *page = lookup(name);
  // On an unknown name only the name has been read, so the page's data is left unread in the
  // stream.
  if (!page) {
    logLine(String(L"readPageState: no page named ") + quip::shownName(name.text()));
    return false;
  }
  page->deserialize(in);
  applyLayout(*page);
  return true;
}

container::Vector<Symbol> PageFactory::openPageNames() const {
  container::Vector<Symbol> names;
  // Output is in name order, because m_pageNames is sorted.
  for (uint32_t i = 0; i < m_pageNames.size(); ++i)
    if (Page *page = m_pages.get(m_pageNames[i]); page && isShown(*page))
      names.push(m_pageNames[i]);
  return names;
}

container::Vector<Symbol> PageFactory::openPagesAsStacked() const {
  struct Standing {
    uint32_t layer;
    uint32_t place;
    Symbol name;
  };
  container::Vector<Standing> shown;
  const bool layered =
      video::LayerManager::exists() && video::LayerManager::instance().layerCount() > 0;
  for (uint32_t i = 0; i < m_pageNames.size(); ++i) {
    Page *page = m_pages.get(m_pageNames[i]);
    if (!page || !isShown(*page))
      continue;
    // Without layers, every page keeps layer UINT32_MAX and its place in the name list, so the
    // result is in name order.
    Standing s{UINT32_MAX, i, m_pageNames[i]};
    if (layered) {
      video::LayerManager &layers = video::LayerManager::instance();
      s.layer = layers.getLayerIndex(page->layerName());
      const video::Layer &layer = layers.getLayerAt(s.layer);
      const int at = layer.renderables().indexOf(page);
      // A page waiting to be raised sorts after every renderable already on its layer, and a page
      // that is not among them sorts last. For renderables [p, q] with r pending, p gets 0, q gets
      // 1 and r gets 2.
      s.place = layer.pendingRenderable() == page ? layer.renderables().size()
                : at >= 0                         ? uint32_t(at)
                                                  : UINT32_MAX;
    }
    shown.push(s);
  }
  // The sort is stable, so ties such as two places of UINT32_MAX keep their name order.
  std::stable_sort(shown.data(), shown.data() + shown.size(),
                   [](const Standing &a, const Standing &b) {
                     return a.layer != b.layer ? a.layer < b.layer : a.place < b.place;
                   });
  container::Vector<Symbol> names;
  for (uint32_t i = 0; i < shown.size(); ++i)
    names.push(shown[i].name);
  return names;
}

void PageFactory::enterPages(const container::Vector<Symbol> &names) {
  // Names with no registered page are skipped.
  for (uint32_t i = 0; i < names.size(); ++i)
    if (Page *page = lookup(names[i]))
      page->enter();
}

void PageFactory::exitPages(const container::Vector<Symbol> &names) {
  for (uint32_t i = 0; i < names.size(); ++i)
    if (Page *page = lookup(names[i]))
      page->exit();
}

} // namespace GUI
