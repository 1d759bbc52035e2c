// The saved game: the file's version, the current screen, the engine's
// fields with the level in play, then the shown pages as they stand.

#include "tumblix/engine/application/Tumblix.h"

#include "error/Log.h"
#include "error/TerminalLine.h"
#include "file/AtomicSave.h"
#include "file/BinaryPrimitives.h"
#include "file/BufferBinary.h"
#include "file/FloatCheckedBuffer.h"
#include "file/SavedField.h"
#include "file/TextBinary.h"
#include "gui/Layout.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/PagePlacement.h"
#include "screen/Screen.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/records/KeepAside.h"
#include "tumblix/engine/records/SavedValue.h"
#include "video/Window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The file's version: a level in play is named by its index in the
// catalogue, and the shown pages stand as they are stacked, each layer's
// from the bottom up. Files of the versions before name no level (theirs is
// the one the profile is at), and those of the first list the pages in the
// order of their names, which says nothing of how they stood; the game
// reads those too.
constexpr uint32_t version = 5;
constexpr uint32_t stackedVersion = 4;
constexpr uint32_t nameOrderVersion = 3;
// An empty name, a state, a state time and a widget's position and flag.
constexpr uint32_t pageRecordBytes = 1 + 1 + 4 + 4 + 4 + 1;

// What a page held before a record was read into it: its record, and where
// it placed its widgets for this window.
struct HeldPage {
  GUI::Page *page;
  file::BufferBinary bytes;
  GUI::PagePlacement laidOut;
};

// A page whose record was read, what it held before its first record, and
// the places its record gave.
struct ReadPage {
  GUI::Page *page;
  const HeldPage *held;
  GUI::PagePlacement saved;
};

void putEveryPageInactive(GUI::PageFactory &pages) {
  for (Symbol name : pages.pageNames())
    if (GUI::Page *page = pages.lookup(name))
      page->setState(GUI::Page::INACTIVE);
}

// Whether the writer saves the page in the state: it saves the pages shown
// (see PageFactory::openPagesAsStacked), entering or active, and a page
// whose entry takes no time passes at once from entering to active
// (Page::setState), so that no play leaves it entering. Leaving and inactive
// pages are not saved.
bool savedIn(GUI::Page &page, uint32_t state) {
  return state == GUI::Page::ACTIVE ||
         (state == GUI::Page::ENTER && page.stateTransition(GUI::Page::ENTER).duration != 0.0f);
}

// A page's state as a refusal names it: its number and its name.
String stateNamed(uint32_t state) {
  static const wchar_t *const names[] = {L"enter", L"active", L"exit", L"inactive"};
  return String::format(L"%u (", state) + names[state] + L")";
}

// The states the writer saves the page in, as a refusal lists them.
String statesSaved(GUI::Page &page) {
  return savedIn(page, GUI::Page::ENTER) ? String(L"only entering (0) or active (1)")
                                         : String(L"only active (1)");
}

// A page's record: its name, then the page's own record (which holds its
// state time to the range a reader takes).
void writePage(GUI::Page &page, file::ByteReceiver &out) {
  file::write(page.name(), out);
  page.serialize(out);
}

// One page record of field 10 into its page, given back with the places
// its record gave its widgets (before any layout): false with the reason,
// naming the page, for one the game cannot take. The page's state and state
// time are checked before the page reads its record, so that a refused one
// leaves the page as it was; what the page held is taken into `held` before
// its first record is read into it.
bool readPage(GUI::PageFactory &pages, file::ByteProducer &in, std::vector<ReadPage> &read,
              std::vector<std::unique_ptr<HeldPage>> &held, bool ofAnotherRun,
              std::vector<Symbol> &putAway, String &why) {
  Symbol name;
  savedvalue::clearRefusal();
  if (!file::readSavedName(in, name, L"a page record's name")) {
    why = savedvalue::refusal();
    return false;
  }
  if (!pages.lookup(name)) {
    why = String(L"a page record names no page the game has (\"") + name.text() + L"\")";
    return false;
  }
  const String page = String(L"the page \"") + name.text() + L"\"";
  const uint32_t record = in.tell();
  uint8_t state = 0;
  float stateTime = 0.0f;
  if (!file::requireSaved(in, 1 + 4, page + L"'s record")) {
    why = savedvalue::refusal();
    return false;
  }
  file::read(state, in);
  if (!savedvalue::readClock(in, stateTime, (page + L"'s state time").c_str())) {
    why = savedvalue::refusal();
    return false;
  }
  if (state > GUI::Page::INACTIVE) {
    why = page + String::format(L"'s state is %u, none a page has", unsigned(state));
    return false;
  }
  GUI::Page &target = *pages.lookup(name);
  if (!savedIn(target, state)) {
    why = page + L"'s state is " + stateNamed(state) +
          L", which no saved game holds: the game saves it " + statesSaved(target);
    return false;
  }
  in.seek(record);
  savedvalue::clearRefusal();
  const auto taken = std::find_if(held.begin(), held.end(),
                                  [&target](const auto &h) { return h->page == &target; });
  const HeldPage *before = taken != held.end() ? taken->get() : nullptr;
  if (!before) {
    held.push_back(std::make_unique<HeldPage>(HeldPage{&target, {}, GUI::PagePlacement(target)}));
    target.serialize(held.back()->bytes);
    before = held.back().get();
  }
  target.deserialize(in);
  if (in.overrun()) {
    // A widget's value the game would not take is named by its reader;
    // else the record ran short after the field read last.
    why = savedvalue::refusal().isEmpty() ? file::savedRefusalOf(page + L"'s record")
                                          : page + L": " + savedvalue::refusal();
    return false;
  }
  read.push_back(ReadPage{&target, before, GUI::PagePlacement(target)});
  // A page that tells only of the run that saved it is read (so that its
  // record is checked like any) and put away: a later start has no such
  // news (a level's file that was missing may be back).
  if (ofAnotherRun && !target.outlastsItsRun() && target.state() != GUI::Page::INACTIVE) {
    target.setState(GUI::Page::INACTIVE);
    if (std::find(putAway.begin(), putAway.end(), name) == putAway.end())
      putAway.push_back(name);
  }
  return true;
}

// The game's pages place their widgets in their constructors, for the
// window they are made for, and play never moves them: a page read from a
// saved game is put back where its maker placed it for this window (a game
// saved on a window of another size, or with a place no play gives, resumes
// laid out as the page shows here), keeping from its record what play
// changes. So are the pictures and fonts it draws with and the looks it
// gives them (a text's colours, lines and advance, a meter's mode), which
// play never changes (or its page derives again once it sees the game),
// and whether each widget shows, but for those play shows and hides. What
// was taken before the record was read is as its maker made it: the
// snapshot is read at the start of a run, before any page shows.
void placeAsMade(GUI::Page &page, const HeldPage &held) {
  held.laidOut.applyTo(page);
  page.setPosition(held.laidOut.pagePosition());
}

// Then, once the pages have seen the game they show, each is laid out, and
// keeps a saved place of its own that play could have given it on this
// window (one dragged, one put away from the ball).
void layOut(const ReadPage &read) {
  GUI::applyLayout(*read.page);
  if (read.page->keepsSavedPlace(read.saved.pagePosition()))
    read.page->setPosition(read.saved.pagePosition());
}

// The pages read, each once, in the order of their records; a page whose
// record comes twice where its second does.
std::vector<GUI::Page *> pagesInRecordOrder(const std::vector<ReadPage> &read) {
  std::vector<GUI::Page *> order;
  for (const ReadPage &r : read) {
    order.erase(std::remove(order.begin(), order.end(), r.page), order.end());
    order.push_back(r.page);
  }
  return order;
}

// Pages that share a layer come back stacked as they stood: each page shown
// later, or raised since, over those shown before (the tester options over
// the pause card they were opened from). This writer lists the shown pages
// as they stand, and its order is taken as it is. Files of the version
// before list them by name, which says nothing of how they stood: a page
// goes to the front of its layer each time it enters or becomes active,
// when its state time starts again, so such a file's pages are stacked by
// the time each has been in its state, the longest first, the file's order
// deciding between equal times. The version tells the two apart, not the
// order the records happen to stand in.
void stackAsShown(const std::vector<ReadPage> &read, uint32_t fileVersion) {
  std::vector<GUI::Page *> order = pagesInRecordOrder(read);
  if (fileVersion == nameOrderVersion)
    std::stable_sort(order.begin(), order.end(), [](const GUI::Page *a, const GUI::Page *b) {
      return a->stateTime() > b->stateTime();
    });
  for (GUI::Page *page : order)
    if (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE)
      page->attachToLayerNow();
}

// The widget as the log names it: by its name, else by its place among its
// parent's children (counted from 1) up to the page or a named widget.
String widgetNamed(const GUI::Widget &widget, const GUI::Page &page) {
  if (&widget == &page)
    return L"the page itself";
  String path;
  const GUI::Widget *at = &widget;
  while (at != &page && at->name().isEmpty() && at->parent()) {
    const GUI::Widget &parent = *at->parent();
    uint32_t index = 0;
    while (index < parent.children().size() && parent.children()[index] != at)
      ++index;
    path += String::format(L"child %u of ", index + 1);
    at = &parent;
  }
  const String named = at == &page ? String(L"the page")
                       : at->name().isEmpty()
                           ? String(L"a widget")
                           : String(L"the widget \"") + at->name().text() + L"\"";
  return path.isEmpty() ? named : String(L"an unnamed widget (") + path + named + L")";
}

// The game's own pages as read against the screen and the game they show
// over: false, naming the page and the screen, for pages that no play
// leaves together. A switch of screens closes every page the new screen
// neither opens nor allows and opens its own, which stay until the next
// switch; while a screen is current, only the pages the game enters over it
// open. So each of the game's pages that shows belongs on the screen, and
// every page the screen opens shows: a screen without them has no way on,
// and a card the game raises over play shown on another screen (the
// tutorial over the home menu) is none the player can have left. The
// level's failed card shows exactly while its level has failed, on the
// "game" screen: without it a failed level waits for a press nothing takes.
// The tester options open only from the pause card, which stands only over
// a game in play: shown without the card, they are taken only over a game
// the resume pauses, which raises the card under them.
bool pagesFitTheGame(GUI::PageFactory &pages, Symbol screenName, uint32_t gameState,
                     bool resumesPaused, String &why) {
  FrontEnd *frontEnd = FrontEnd::installed();
  const screen::Screen *screen = screen::ScreenRegistry::instance().getScreen(screenName);
  if (!frontEnd || !screen)
    return true;
  const String on = String(L"the screen \"") + screenName.text() + L"\"";
  auto shows = [&pages](Symbol name) {
    const GUI::Page *page = pages.lookup(name);
    return page && (page->state() == GUI::Page::ENTER || page->state() == GUI::Page::ACTIVE);
  };
  for (Symbol name : pages.pageNames())
    if (frontEnd->isGamePage(name) && shows(name) && !screen->opensPage(name) &&
        !screen->allowsPage(name) && !frontEnd->entersOver(name, screenName)) {
      why = String(L"the page \"") + name.text() + L"\" shows on " + on +
            L", where the game never shows it";
      return false;
    }
  for (Symbol name : pages.pageNames())
    if (frontEnd->isGamePage(name) && !shows(name) && screen->opensPage(name)) {
      why = on + L" shows without its page \"" + name.text() + L"\"";
      return false;
    }
  static const Symbol options = SYM(L"optionsTester");
  static const Symbol pause = SYM(L"pause");
  if (frontEnd->isGamePage(options) && shows(options) && !shows(pause) && !resumesPaused) {
    why = String(L"the page \"optionsTester\" shows on ") + on +
          L" without the page \"pause\" it is opened from, over a game that no pause card " +
          (gameState == Engine::PLAYING
               ? String(L"stands over (its level is in its tutorial)")
               : String::format(L"stands over (the game's state is %u)", unsigned(gameState)));
    return false;
  }
  static const Symbol failedCard = SYM(L"levelFailed");
  static const Symbol game = SYM(L"game");
  if (!frontEnd->isGamePage(failedCard))
    return true;
  if (shows(failedCard) && gameState != Engine::FAILED) {
    why = String(L"the page \"levelFailed\" shows on ") + on +
          String::format(L" over a level that has not failed (the game's state is %u)",
                         unsigned(gameState));
    return false;
  }
  if (!shows(failedCard) && gameState == Engine::FAILED && screenName == game) {
    why = on + L" shows a failed level without its page \"levelFailed\"";
    return false;
  }
  return true;
}

// Field 10's count of page records: false with the reason for one no
// writer leaves.
bool readPageCount(file::ByteProducer &in, uint8_t &pageCount, String &why) {
  savedvalue::clearRefusal();
  if (!file::readSavedCount(in, pageCount, pageRecordBytes, L"the count of shown pages")) {
    why = savedvalue::refusal();
    return false;
  }
  // Each shown page is written once, and a game with none shown is a blank
  // window that no click or key leaves.
  if (pageCount == 0) {
    why = L"the count of shown pages is 0, where every saved game shows one or more";
    return false;
  }
  const uint32_t pagesHeld = GUI::PageFactory::instance()->pageNames().size();
  if (pageCount > pagesHeld) {
    why = String::format(L"it counts %u shown pages; the game has %u", unsigned(pageCount),
                         pagesHeld);
    return false;
  }
  return true;
}

// Fields 1 to 9 and the count of page records, read and checked, nothing
// applied: false with the reason for a file the game cannot take. The
// file's version is given back: how its pages stand tells on it.
bool readHead(file::ByteProducer &in, uint32_t &fileVersion, Symbol &screenName,
              Engine::Snapshot &snapshot, uint8_t &pageCount, String &why) {
  Engine *engine = Engine::instance();
  if (!engine) {
    why = L"there is no game engine to take it";
    return false;
  }
  if (in.bytesRemaining() == 0) {
    why = L"the file is empty";
    return false;
  }
  fileVersion = 0;
  savedvalue::clearRefusal();
  if (!file::readSavedInteger(in, fileVersion, L"the file's version")) {
    why = savedvalue::refusal();
    return false;
  }
  if (fileVersion != version && fileVersion != stackedVersion && fileVersion != nameOrderVersion) {
    why = String::format(L"version %u is not this game's %u, nor the %u or %u it reads too",
                         fileVersion, version, stackedVersion, nameOrderVersion);
    return false;
  }
  if (!file::readSavedName(in, screenName, L"the current screen's name")) {
    why = savedvalue::refusal();
    return false;
  }
  if (!screen::ScreenRegistry::instance().hasScreen(screenName)) {
    why = String(L"no screen is named \"") + screenName.text() + L"\"";
    return false;
  }
  if (!engine->readSnapshot(in, snapshot, fileVersion == version)) {
    why = snapshot.refusal.isEmpty() ? String(L"the game's state does not read") : snapshot.refusal;
    return false;
  }
  return Engine::holdsTheLevelShown(snapshot, screenName, why) &&
         Engine::agreesWithProfile(snapshot, screenName, why) && readPageCount(in, pageCount, why);
}

bool readHead(file::ByteProducer &in, Symbol &screenName, Engine::Snapshot &snapshot,
              uint8_t &pageCount, String &why) {
  uint32_t fileVersion = 0;
  return readHead(in, fileVersion, screenName, snapshot, pageCount, why);
}

// The widget whose own record (its children's apart) holds a float that is
// not a number, found by writing each child on its own: the widget itself
// when no child holds one.
const GUI::Widget &holderOfNonNumber(const GUI::Widget &widget) {
  for (const GUI::Widget *child : widget.children()) {
    file::FloatCheckedBuffer part;
    child->serialize(part);
    if (part.holdsNonNumber())
      return holderOfNonNumber(*child);
  }
  return widget;
}

// Where a float that is not a number lies in what writeSnapshot wrote: the
// page and the widget whose record holds it, or the game's state before the
// pages.
String nonNumberPlace(const file::FloatCheckedBuffer &bytes) {
  // An infinity is named as the value it is.
  const double value = bytes.nonNumber();
  const String what = (std::isnan(value) ? String(L"a float that is not a number (nan)")
                                         : String::format(L"a float that is %g", value)) +
                      String::format(L" at byte %u", bytes.nonNumberAt());
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  for (Symbol name : pages.openPageNames()) {
    const GUI::Page *page = pages.lookup(name);
    file::FloatCheckedBuffer part;
    page->serialize(part);
    if (!part.holdsNonNumber())
      continue;
    const String where = String(L"the page \"") + name.text() + L"\"";
    const GUI::Widget &holder = holderOfNonNumber(*page);
    if (&holder == page)
      return what + L", in " + where + L"'s own record (its state time or position)";
    const String widget = holder.name().isEmpty()
                              ? String(L"an unnamed widget")
                              : String(L"the widget \"") + holder.name().text() + L"\"";
    return what + L", in " + widget + L" of " + where;
  }
  return what + L", in the game's state before its pages";
}

// A saved game read into the live pages and checked whole, nothing else
// applied: its screen and game, each page record read, and what each page a
// record was read into held before.
struct PagesRead {
  // This game's own, for pages shown again in the run that wrote them.
  uint32_t fileVersion = version;
  // A file a run wrote for a later one: pages that tell only of that run
  // are put away as they are read.
  bool ofAnotherRun = false;
  Symbol screenName;
  Engine::Snapshot snapshot;
  bool pagesReached = false;
  std::vector<std::unique_ptr<HeldPage>> held;
  std::vector<ReadPage> read;
  // The pages put away so, in the order of their records.
  std::vector<Symbol> putAway;
};

// The page records that end the file, each read into its page, all shown
// together checked against the screen and the game's state.
bool readPages(file::ByteProducer &in, uint8_t pageCount, uint32_t gameState, bool resumesPaused,
               PagesRead &into, String &why) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  into.pagesReached = true;
  putEveryPageInactive(pages);
  for (uint32_t i = 0; i < pageCount; ++i)
    if (!readPage(pages, in, into.read, into.held, into.ofAnotherRun, into.putAway, why))
      return false;
  if (in.bytesRemaining() != 0) {
    why = L"the file goes on past its last page record";
    return false;
  }
  if (pages.openPageNames().size() == 0) {
    why = L"it shows no page";
    if (!into.putAway.empty()) {
      String named;
      for (Symbol name : into.putAway)
        named += (named.isEmpty() ? String(L"\"") : String(L", \"")) + name.text() + L"\"";
      why += String(L" but ") + named + L", which tell" + (into.putAway.size() == 1 ? L"s" : L"") +
             L" only of the run that saved it";
    }
    return false;
  }
  return pagesFitTheGame(pages, into.screenName, gameState, resumesPaused, why);
}

// Every field of the file read and checked, the page records into the live
// pages (what each held taken first, to be put back): false with the
// reason for a file the game cannot take. Only the pages the file names are
// read into: a page read again from its own record starts over what it
// derives (a scores panel asks the score server again).
bool readWhole(file::ByteProducer &in, PagesRead &into, String &why) {
  uint8_t pageCount;
  into.ofAnotherRun = true;
  return readHead(in, into.fileVersion, into.screenName, into.snapshot, pageCount, why) &&
         readPages(in, pageCount, into.snapshot.state,
                   Engine::resumesPaused(into.snapshot.state, into.snapshot.level), into, why);
}

// Every page a record was read into as it was before, then every page
// inactive, as at the start of a run; nothing when the file was refused
// before its pages.
void putBack(PagesRead &pages) {
  if (!pages.pagesReached)
    return;
  for (const std::unique_ptr<HeldPage> &page : pages.held) {
    page->bytes.seek(0);
    page->page->deserialize(page->bytes);
  }
  putEveryPageInactive(*GUI::PageFactory::instance());
}

// The game's own pages read are placed as made for this window; one a page
// script built (a drag widget or its script may have moved its widgets)
// takes the places it was saved with, as the page factory's reader gives
// them. Given back: the game's own.
std::vector<ReadPage> placeRead(PagesRead &pages) {
  FrontEnd *frontEnd = FrontEnd::installed();
  std::vector<ReadPage> made;
  for (ReadPage &p : pages.read) {
    if (!frontEnd || !frontEnd->isGamePage(p.page->name())) {
      GUI::applyLayout(*p.page);
      continue;
    }
    placeAsMade(*p.page, *p.held);
    made.push_back(std::move(p));
  }
  return made;
}

// Once the game they show is in place: each shown page derives again what
// it shows of it, the game's own are laid out, and all stack as they stood.
void showRead(const PagesRead &pages, const std::vector<ReadPage> &made) {
  GUI::PageFactory &factory = *GUI::PageFactory::instance();
  container::Vector<Symbol> shown = factory.openPageNames();
  for (uint32_t i = 0; i < shown.size(); ++i)
    factory.lookup(shown[i])->afterRestore();
  for (const ReadPage &p : made)
    layOut(p);
  stackAsShown(pages.read, pages.fileVersion);
}

} // namespace

// The shown pages as they stand, so that those a reader cannot tell apart
// by the time each has shown come back stacked as they were (see
// stackAsShown).
void Tumblix::writeShownPagesTo(file::ByteReceiver &out) {
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  container::Vector<Symbol> shown = pages.openPagesAsStacked();
  const uint32_t count = shown.size() < 255 ? shown.size() : 255;
  file::write(uint8_t(count), out);
  for (uint32_t i = 0; i < count; ++i)
    writePage(*pages.lookup(shown[i]), out);
}

bool Tumblix::showPagesAgain(file::ByteProducer &in, String &why) {
  PagesRead pages;
  pages.screenName = screen::ScreenRegistry::instance().currentScreenName();
  const Engine *engine = Engine::instance();
  uint8_t pageCount = 0;
  const uint32_t state = engine ? engine->state() : uint32_t(Engine::IDLE);
  const bool paused = engine && Engine::resumesPaused(state, engine->level());
  if (!readPageCount(in, pageCount, why) || !readPages(in, pageCount, state, paused, pages, why)) {
    putBack(pages);
    return false;
  }
  const std::vector<ReadPage> made = placeRead(pages);
  showRead(pages, made);
  return true;
}

uint32_t Tumblix::snapshotVersion() { return version; }

String Tumblix::snapshotPath() {
  String folder = exists() ? instance()->documentsFolder() : String(L".");
  return folder + L"/snapshot.bin";
}

void Tumblix::writeSnapshot(file::ByteReceiver &out) const {
  file::write(version, out);
  file::write(screen::ScreenRegistry::instance().currentScreenName(), out);
  if (Engine *engine = Engine::instance()) {
    engine->writeSnapshot(out);
  } else {
    // No engine: idle, no mode, no level.
    file::write(uint8_t(Engine::IDLE), out);
    file::write(0.0f, out);
    file::write(uint8_t(Engine::NO_MODE), out);
    file::write(false, out);
    file::write(false, out);
  }
  writeShownPagesTo(out);
}

bool Tumblix::snapshotToWrite(file::FloatCheckedBuffer &bytes, String &why) const {
  String awaited;
  return snapshotToWrite(bytes, why, awaited);
}

bool Tumblix::snapshotToWrite(file::FloatCheckedBuffer &bytes, String &why, String &awaited) const {
  writeSnapshot(bytes);
  // What the next start would refuse is not saved: the game's state holds a
  // value no file may hold (a time or a place that is not a number). The
  // level's part is read back, so that the field is named; a float that is
  // not a number anywhere else (a page's, a widget's) is seen as it passes.
  // Without an engine the fields are the fixed ones of an idle game. A
  // level whose file went during play (or was changed) was read whole when
  // it started: it is saved, and the next start keeps it for the whole
  // data tree, as any saved game the install cannot place.
  Symbol screenName;
  Engine::Snapshot check;
  uint8_t pageCount;
  bytes.seek(0);
  if (Engine::instance() && !readHead(bytes, screenName, check, pageCount, why))
    return false;
  if (bytes.holdsNonNumber()) {
    why = nonNumberPlace(bytes);
    return false;
  }
  awaited = check.awaitedData;
  return true;
}

String Tumblix::writeSnapshot() {
  const String path = snapshotPath();
  GameProfile *profile = FrontEnd::currentProfile();
  if (profile && profile->keptAsItIs()) {
    logLine(String(L"Snapshot not written: ") + path +
            L": the profile it belongs to is kept as it is, not written; the file there is kept");
    return String();
  }
  if (m_keepSnapshotFile) {
    logLine(String(L"Snapshot not written: ") + path + L": the file there is kept as it is");
    return String();
  }
  // The saved game waits for the level file it needs; a level started
  // since moved it aside first (see makeWayForNewGame).
  if (!m_snapshotAwaits.isEmpty()) {
    logLine(String(L"Snapshot not written: ") + path + L": the saved game there waits for " +
            awaitedStart(m_snapshotAwaitsItsFile) + L" (" + m_snapshotAwaits + L"); it is kept");
    return String();
  }
  file::FloatCheckedBuffer bytes;
  String why, awaited;
  if (!snapshotToWrite(bytes, why, awaited)) {
    logLine(String(L"Snapshot not written: ") + path + L": " + why + L"; the file there is kept");
    return String(L"the game in play is not saved: ") + why + L"; the file " + path +
           L" is kept as it was";
  }
  if (!file::saveWhole(path, bytes.data(), bytes.size(), why)) {
    logLine(String(L"Snapshot not written: ") + path);
    return String(L"the game in play is not saved: ") + path + L" could not be written (" + why +
           L"); the file there is kept as it was";
  }
  if (!awaited.isEmpty())
    logLine(String(L"Snapshot written: ") + path + L", its level as it was read when it " +
            L"started, though " + awaited + L"; the next start keeps it for the whole data tree");
  return String();
}

bool Tumblix::readSnapshot() {
  m_snapshotAwaits = String();
  m_snapshotAwaitsItsFile = false;
  m_keepSnapshotFile = false;
  GameProfile *profile = FrontEnd::currentProfile();
  // A profile refused or missing is no player to resume, but the game saved
  // with it is the player's: kept, not written over.
  if (profile && !profile->isLoaded() && !profile->keptAsItIs())
    keepGameWithoutItsProfile(profile->refused() ? L"refused" : L"missing");
  if (!profile || !profile->isLoaded() || !Engine::instance())
    return false;
  const String path = snapshotPath();
  file::BufferBinary bytes;
  if (!bytes.open(path)) {
    // A missing file is no snapshot. Something there that does not open (a
    // folder, a pipe) is no damaged save either, but it may be the
    // player's: it is never written over.
    const String unopened = keepaside::unopenedReason(path);
    if (!unopened.isEmpty())
      keepSnapshotFile(L"it cannot be opened (" + unopened + L")");
    return false;
  }
  String why, awaited;
  bool another = false;
  uint32_t savedLevel = 0;
  if (readSnapshot(bytes, why, awaited, &another, &savedLevel))
    return true;
  if (!awaited.isEmpty()) {
    // A damaged install is not a damaged save: the file stays as it is for
    // a start that places its level, and the end of this run keeps it.
    m_snapshotAwaits = awaited;
    m_snapshotAwaitsItsFile = another;
    m_snapshotLevel = savedLevel;
    m_snapshotStanding = profile->standing();
    guardMovesOn(*Engine::instance());
    logLine(String(L"Snapshot not read: ") + awaited + L". It is kept for " +
            awaitedStart(another) + L".");
    sayOnTerminal(String(L"the saved game ") + path + L" is kept, not resumed: " + awaited + L"; " +
                  awaitedStart(another) + L" resumes it");
    return false;
  }
  // Moved aside now, before the end of this run saves a snapshot in its place.
  String moveFailure;
  const String kept = keepaside::moveAside(path, moveFailure);
  logLine(String(L"Snapshot refused: ") + why + L"." + keepaside::note(kept, moveFailure));
  if (kept.isEmpty())
    keepSnapshotFile(L"it is refused (" + why + L") and could not be moved aside (" + moveFailure +
                     L")");
  else
    sayOnTerminal(String(L"the saved game ") + path + L" is refused (" + why +
                  L"); it is kept as " + keepaside::keptPath(path, kept) + L" and not resumed");
  return false;
}

void Tumblix::guardMovesOn(Engine &engine) {
  engine.setMoveGuard([this](const Engine::MoveOn &move, String &why, String &file) {
    makeWayForNewGame(move, why, file);
  });
}

void Tumblix::makeWayForNewGame(const Engine::MoveOn &move, String &why, String &file) {
  const String path = snapshotPath();
  const bool waits = !m_snapshotAwaits.isEmpty();
  if ((!waits && !m_levelGivenMovesSnapshot) || !keepaside::somethingAt(path)) {
    m_snapshotAwaits = String();
    m_levelGivenMovesSnapshot = false;
    return;
  }
  String moveFailure;
  const String kept = keepaside::moveAsideKept(path, moveFailure);
  if (kept.isEmpty()) {
    file = path;
    if (!waits) {
      // The run given a level does not start it: its end would write its
      // game over the file it did not take.
      why = L"the saved game there could not be moved aside (" + moveFailure + L")";
      return;
    }
    // Played, the level would move the profile on from the kept game,
    // which the next start would then refuse: it does not start, nor does
    // any other, which the terminal hears once.
    why =
        String(L"the saved game kept at the start could not be moved aside (") + moveFailure + L")";
    if (!m_saidNothingStarts) {
      m_saidNothingStarts = true;
      const String line = String(L"no level can be started in this run, nor the game reset: "
                                 L"the saved game ") +
                          path + L" kept at the start could not be moved aside (" + moveFailure +
                          L"); " + awaitedStart(m_snapshotAwaitsItsFile) + L" resumes it";
      logLine(line);
      sayOnTerminal(line);
    }
    return;
  }
  String line;
  if (!waits) {
    line =
        String(L"the saved game ") + path +
        String::format(L" is not resumed by a run given --level %u; it is kept as ", move.level) +
        keepaside::keptPath(path, kept);
  } else {
    // Say what moves the player on: the saved level itself started afresh
    // from the file now at its place is not another level.
    String happens = L"another level is started";
    if (move.kind == Engine::MoveOn::RESET)
      happens = L"the game is reset";
    else if (move.kind == Engine::MoveOn::SKIP)
      happens = String::format(L"the tester skips level %u", move.level + 1);
    else if (move.level == m_snapshotLevel)
      happens = String::format(L"level %u, the saved game's own, is started afresh from the file "
                               L"at its place",
                               move.level + 1);
    line = happens + L", so the saved game kept at the start is moved from " + path + L" to " +
           keepaside::keptPath(path, kept);
  }
  m_snapshotAwaits = String();
  m_levelGivenMovesSnapshot = false;
  logLine(line);
  sayOnTerminal(line);
}

String Tumblix::awaitedStart(bool levelFileIsAnother) {
  // A file at the saved level that reads and is another level: an install
  // whose level file changed, or a save damaged in its outline. The whole
  // data tree may be no more its level than this one.
  return levelFileIsAnother ? String(L"a start with the level file it was saved with")
                            : String(L"a start on the whole data tree");
}

void Tumblix::keepGameWithoutItsProfile(const wchar_t *profileIs) {
  const String path = snapshotPath();
  if (!keepaside::somethingAt(path))
    return;
  String moveFailure;
  const String kept = keepaside::moveAsideKept(path, moveFailure);
  if (kept.isEmpty()) {
    keepSnapshotFile(String(L"the profile it was saved with is ") + profileIs +
                     L", and it could not be moved aside (" + moveFailure + L")");
    return;
  }
  const String line = String(L"the saved game ") + path +
                      L" is not resumed, as the profile it was saved with is " + profileIs +
                      L"; it is kept as " + keepaside::keptPath(path, kept);
  logLine(line);
  sayOnTerminal(line);
}

void Tumblix::keepSnapshotFile(const String &why) {
  m_keepSnapshotFile = true;
  const String line = String(L"the saved game ") + snapshotPath() +
                      L" is kept as it is, not written: " + why +
                      L"; the game of this run is not saved";
  logLine(line);
  sayOnTerminal(line);
}

bool Tumblix::readSnapshot(file::ByteProducer &in) {
  String why, awaited;
  if (readSnapshot(in, why, awaited))
    return true;
  logLine(String(awaited.isEmpty() ? L"Snapshot refused: " : L"Snapshot not read: ") + why + L".");
  return false;
}

bool Tumblix::snapshotReadsBack(file::ByteProducer &in, String &why) {
  PagesRead pages;
  const bool whole = readWhole(in, pages, why);
  putBack(pages);
  if (whole && !pages.snapshot.awaitedData.isEmpty())
    why = pages.snapshot.awaitedData;
  return whole && pages.snapshot.awaitedData.isEmpty();
}

bool Tumblix::readSnapshot(file::ByteProducer &in, String &why) {
  String awaited;
  return readSnapshot(in, why, awaited);
}

bool Tumblix::readSnapshot(file::ByteProducer &in, String &why, String &awaited,
                           bool *levelFileIsAnother, uint32_t *savedLevel) {
  PagesRead pages;
  if (!readWhole(in, pages, why)) {
    putBack(pages);
    return false;
  }
  // Whole, and damaged in nothing the file can tell of itself, but its
  // level is not placed by this install: nothing of it is taken.
  if (!pages.snapshot.awaitedData.isEmpty()) {
    why = awaited = pages.snapshot.awaitedData;
    if (levelFileIsAnother)
      *levelFileIsAnother = pages.snapshot.levelFileIsAnother;
    if (savedLevel)
      *savedLevel = pages.snapshot.levelIndex;
    putBack(pages);
    return false;
  }
  Engine *engine = Engine::instance();
  const std::vector<ReadPage> made = placeRead(pages);
  screen::ScreenRegistry::instance().setCurrentByName(pages.screenName);
  engine->applySnapshot(pages.snapshot);
  // Only now do the pages see the level and the mode they show.
  showRead(pages, made);
  engine->afterSnapshotRead();

  // Nothing is placed, shown or drawn otherwise than saved in silence.
  const math::Vector2 window = video::Window::screenSize();
  for (const ReadPage &p : made) {
    const GUI::PagePlacement now(*p.page);
    const String page = String(L"Snapshot: the page \"") + p.page->name().text() + L"\"";
    if (const GUI::Widget *first = p.saved.firstDifference(now))
      logLine(page +
              String::format(L" is laid out for this window (%d x %d), not as saved: ",
                             int(window.x), int(window.y)) +
              widgetNamed(*first, *p.page) + L" was saved elsewhere");
    if (const GUI::Widget *first = p.saved.firstShownOtherwise(now))
      logLine(page + L" shows its widgets as it makes them, not as saved: " +
              widgetNamed(*first, *p.page) + L" was saved " +
              (first->visible() ? L"hidden" : L"shown"));
    if (const GUI::Widget *first = p.saved.firstPicturedOtherwise(now))
      logLine(page + L" shows the pictures and fonts it is made with, not as saved: " +
              widgetNamed(*first, *p.page) + L" was saved with others");
    const wchar_t *field = nullptr;
    String value;
    if (const GUI::Widget *first = p.saved.firstLookedOtherwise(now, field, value))
      logLine(page + L" draws its widgets as it makes them, not as saved: " +
              widgetNamed(*first, *p.page) + L" was saved with " +
              (field ? String(L"its ") + field + L" at " + value : String(L"other looks")));
  }
  return true;
}
