/*
 * Reads a widget's keys from a quip dictionary, writes some of them back, and saves and restores
 * its position and visibility in binary. loadWidget opens a read scope named after the page, the
 * kind and the widget, so that warnings raised during Widget::load carry that name. It also
 * records the widget in a thread-local, so an OwnWidgetScope on the same widget opens no second
 * scope. Keys that are absent leave their fields as they were. serialize and deserialize walk the
 * tree in the same order, so a restore relies on the same child list as the save.
 */
#include "animation/AnimationDefinition.h"
#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "gui/DictionaryRead.h"
#include "gui/LayoutKeywords.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/Placement.h"
#include "gui/Widget.h"
#include "gui/WidgetRegistry.h"
#include "math/Bounds2D.h"
#include "quip/Limits.h"
#include "quip/ReadContext.h"
#include "quip/ScriptFrame.h"

#include <cwchar>

namespace GUI {

namespace {

// Each coordinate is saved within ±2560 (four times 640); savedExtents reuses this range for the
// places of drawn parts.
constexpr file::SavedRange positionRange =
    file::saved::within(-Widget::savedPlaceExtent, Widget::savedPlaceExtent);

// Each of the four page states that the dictionary under key names, read
// inside a scope naming the key and the state.
template <typename F> void forEachState(const quip::Dictionary &d, Symbol key, F &&f) {
  // A missing or non-dictionary key leaves every state untouched, and a state missing inside it
  // keeps its previous entry.
  const quip::Token *states = typedValue(d, key, quip::TYPE_DICTIONARY);
  if (!states)
    return;
  const String keyName = key.toString();
  quip::ReadContext reading(keyName);
  for (uint32_t state = 0; state < 4; ++state) {
    // The state's index in the page-state keyword table, 0 to 3, becomes the slot that f fills.
    Symbol stateName = keywordName(KeywordTable::PAGE_STATE, state);
    if (const quip::Token *entry =
            typedValue(states->dictionary(), stateName, quip::TYPE_DICTIONARY)) {
      const String name = stateName.toString();
      quip::ReadContext inState(name);
      f(int(state), entry->dictionary());
    }
  }
}

// A keyword outside its table is kept as the table's out-of-range value,
// which places as the first keyword would: said, with what it does.
void readKeyword(const quip::Dictionary &d, Symbol key, KeywordTable table, uint32_t &field,
                 const wchar_t *outcome) {
  // An absent or non-symbol value leaves field unchanged.
  const quip::Token *value = typedValue(d, key, quip::TYPE_SYMBOL);
  if (!value)
    return;
  field = keywordIndex(table, value->symbol());
  if (field < keywordCount(table))
    return;
  // The warning lists every keyword of the table in order, separated by commas, followed by the
  // value that was given.
  String words;
  for (uint32_t i = 0; i < keywordCount(table); ++i) {
    if (i)
      words += L", ";
    words += keywordName(table, i).text();
  }
  warnValue(key, L"is none of " + words + L": " + value->toReportString(), outcome);
}

} // namespace

namespace {

// The name as quip::shownName gives it, appended without a String of its own.
void appendShown(String &text, const wchar_t *name) {
  const uint32_t length = uint32_t(std::wcslen(name));
  // A name one character over kMaxNameShown loses that character and ends in "..." instead.
  if (length <= quip::kMaxNameShown) {
    text.append(name, length);
    return;
  }
  text.append(name, quip::kMaxNameShown);
  text += L"...";
}

// widgetScopeName's text, written over what text held: its room is kept.
void writeScopeName(String &text, const Widget &widget, const quip::Dictionary &d,
                    const wchar_t *kind) {
  // The name the keys give, else the one the widget has: the scope is open
  // while the name is read.
  const quip::Token *named = d.lookup(SYM(L"name"));
  // A "name" key that is not a symbol is ignored here.
  Symbol name = named && named->isSymbol() ? named->symbol() : widget.name();
  // resize(0) empties the text but keeps its storage, and the per-depth buffers rely on that.
  text.resize(0);
  const Page *page = widget.hasPage() ? widget.page() : nullptr;
  // The page prefix is left out for the page itself and for an unnamed page. Example: page "menu",
  // kind "button" and name "ok" give "menu: button ok"; with no kind and no name this gives "menu:
  // widget".
  if (page && page != &widget && !page->name().isEmpty()) {
    appendShown(text, page->name().text());
    text += L": ";
  }
  if (kind)
    text += kind;
  if (!name.isEmpty()) {
    if (kind)
      text += L' ';
    appendShown(text, name.text());
  } else if (!kind) {
    text += L"widget";
  }
}

} // namespace

String widgetScopeName(const Widget &widget, const quip::Dictionary &d, const wchar_t *kind) {
  String text;
  writeScopeName(text, widget, d, kind);
  return text;
}

namespace {
// The widget loadWidget is loading, inside the scope it opened.
thread_local const Widget *t_scoped = nullptr;
// The scope names of the loads open, one a level, kept from load to load:
// a widget that a script sets every frame names itself without allocating.
constexpr uint32_t kKeptNames = 8;
// One buffer for each nesting depth, so a parent's scope name is not overwritten while its
// children load.
thread_local String t_names[kKeptNames];
thread_local uint32_t t_depth = 0;

struct Level {
  Level() { ++t_depth; }
  ~Level() { --t_depth; }
};
} // namespace

void loadWidget(Widget &widget, const quip::Dictionary &d, const wchar_t *kind) {
  String deeper;
  // Up to eight nested levels each reuse their own buffer; deeper levels use a local String, which
  // allocates.
  String &name = t_depth < kKeptNames ? t_names[t_depth] : deeper;
  writeScopeName(name, widget, d, kind);
  // The level is counted only after the name is written, so this load used its own slot, and
  // nested loads inside widget.load take the next one.
  Level level;
  quip::ReadContext reading(name);
  // The outer widget is restored afterwards, so after a nested child load returns, the parent is
  // the scoped widget again.
  const Widget *outer = t_scoped;
  t_scoped = &widget;
  widget.load(d);
  t_scoped = outer;
}

OwnWidgetScope::OwnWidgetScope(const Widget &widget, const quip::Dictionary &d,
                               const wchar_t *kind) {
  // When loadWidget already opened a scope for this widget, no second one is opened, so warnings
  // are not named twice.
  if (t_scoped == &widget)
    return;
  m_name = widgetScopeName(widget, d, kind);
  m_scope.emplace(m_name);
}

void Widget::load(const quip::Dictionary &d) {
  // Default children are made only when the widget has none; when "children" is given,
  // loadChildren makes them again after retiring the old ones.
  if (m_children.isEmpty())
    createDefaultChildren();
  readSymbol(d, SYM(L"name"), m_name);
  readShape(d, SYM(L"position"), m_position);
  readTruth(d, SYM(L"visible"), m_visible);
  readTruth(d, SYM(L"keyboardFocusable"), m_keyboardFocusable);
  if (const quip::Token *children = typedValue(d, SYM(L"children"), quip::TYPE_ARRAY))
    loadChildren(children->array());
  readCode(d, SYM(L"onKeyPress"), m_onKeyPress);
  readCode(d, SYM(L"onKeyRelease"), m_onKeyRelease);
  // Each state entry builds a new definition, which replaces and deletes that state's previous
  // one; states absent here keep theirs.
  forEachState(d, SYM(L"animation"), [this](int state, const quip::Dictionary &entry) {
    auto *animation = new animation::AnimationDefinition;
    animation->load(entry);
    setAnimation(state, animation);
  });
  forEachState(d, SYM(L"scriptChannel"), [this](int state, const quip::Dictionary &entry) {
    auto *track = new quip::ScriptFrameTrack;
    track->read(entry);
    setScriptTrack(state, track);
  });
  // The new hit area replaces the old one, and setHitArea deletes the old one.
  if (const quip::Token *bounds = typedValue(d, SYM(L"bounds"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"bounds");
    quip::ReadContext reading(scope);
    setHitArea(math::createBounds2D(bounds->dictionary()));
  }
  const wchar_t *asFixed = L"the widget keeps its place, as \"fixed\" would";
  const wchar_t *asNone = L"its children keep their places";
  readKeyword(d, SYM(L"hAlign"), KeywordTable::H_ALIGN, m_hAlign, asFixed);
  readKeyword(d, SYM(L"vAlign"), KeywordTable::V_ALIGN, m_vAlign, asFixed);
  readKeyword(d, SYM(L"hLayout"), KeywordTable::H_LAYOUT, m_hLayout, asNone);
  readKeyword(d, SYM(L"vLayout"), KeywordTable::V_LAYOUT, m_vLayout, asNone);
  readTruth(d, SYM(L"hExpand"), m_hExpand);
  readTruth(d, SYM(L"vExpand"), m_vExpand);
  readNumber(d, SYM(L"hSpacing"), m_hSpacing);
  readNumber(d, SYM(L"vSpacing"), m_vSpacing);
  readNumberFrom(d, SYM(L"hMargin"), m_hMargin, 0.0f);
  readNumberFrom(d, SYM(L"vMargin"), m_vMargin, 0.0f);
}

void Widget::loadChildren(const quip::Array &names) {
  // A reload retires the current children rather than deleting them, remakes the defaults, and
  // then adds the listed children after those defaults.
  if (!m_children.isEmpty()) {
    retireChildren();
    createDefaultChildren();
  }
  WidgetRegistry *registry = WidgetRegistry::instance();
  for (uint32_t i = 0; i < names.count(); ++i) {
    const quip::Token &entry = names[i];
    // Each entry names a widget already built and held by the registry; take hands it over, and
    // addChild makes this widget its owner.
    Widget *child = entry.isSymbol() ? registry->take(entry.symbol()) : nullptr;
    if (child) {
      addChild(child);
      continue;
    }
    // A missing entry is skipped with a warning. The warning names the scope, the widget, its page
    // and the entry, and lists every child added so far, written as a dictionary.
    String report = quip::ReadContext::owner();
    if (!report.isEmpty())
      report += L": ";
    report += L"Widget ";
    report += quip::shownName(m_name.text());
    report += L" in page ";
    if (hasPage())
      report += quip::shownName(page()->name().text());
    report += L" failed to load child ";
    report += String::toString(i);
    report += L": \"children\" holds ";
    report += entry.toReportString();
    report += L", no widget built for it";
    report += L'\n';
    for (uint32_t k = 0; k < m_children.size(); ++k) {
      quip::Dictionary written;
      m_children[k]->write(written);
      report += L"Child ";
      report += String::toString(k);
      report += L") ";
      report += quip::Token(written).toReportString();
      report += L'\n';
    }
    framework::reportWarning(__FILE__, __LINE__, __func__, report);
  }
}

void Widget::write(quip::Dictionary &d) const {
  // Only the name, position and visibility are written; the other keys that load reads are not.
  d.set(SYM(L"name"), quip::Token(m_name, false));
  quip::Token position;
  quip::toToken(m_position, position);
  d.set(SYM(L"position"), position);
  d.set(SYM(L"visible"), quip::Token(m_visible ? quip::trueSymbol() : quip::falseSymbol(), false));
}

void Widget::serialize(file::ByteReceiver &out) const {
  // Coordinates pass through savedForm with positionRange, and visibility is one byte, 0 or 1.
  // Children follow recursively, in the order deserialize reads them.
  file::write(file::savedForm(m_position.x, positionRange), out);
  file::write(file::savedForm(m_position.y, positionRange), out);
  file::write(static_cast<unsigned char>(m_visible ? 1 : 0), out);
  for (Widget *child : m_children)
    child->serialize(out);
}

void Widget::writePlacement(Placement &out) const { out.add(m_position); }

void Widget::readPlacement(PlacementReader &in) { in.take(m_position); }

void Widget::writePictures(Pictures &) const {}

void Widget::readPictures(PicturesReader &) {}

void Widget::writeLooks(Looks &) const {}

void Widget::readLooks(LooksReader &) {}

String Widget::savedField(const wchar_t *kind, const wchar_t *field) const {
  // The article depends on whether the kind starts with a lowercase vowel: "image" gives "an
  // image's position", and "label" gives "a label's position".
  if (m_name.isEmpty())
    return String(std::wcschr(L"aeiou", kind[0]) ? L"an " : L"a ") + kind + L"'s " + field;
  return String(L"the ") + kind + L" \"" + m_name.text() + L"\"'s " + field;
}

file::SavedExtents Widget::savedExtents(const String &owner) {
  // The order is: place range, size range 0 to 2560, scale range ±8 (2560/320), owner's text, and
  // spacing range ±64.
  return {positionRange, file::saved::within(0.0, savedPlaceExtent),
          file::saved::within(-savedScaleExtent, savedScaleExtent), owner.c_str(),
          file::saved::within(-savedSpacingExtent, savedSpacingExtent)};
}

void Widget::deserialize(file::ByteProducer &in) {
  // A page restoring itself is called "page" in refusals; page() equals this only for a widget
  // that answers as its own page.
  const String position =
      savedField(hasPage() && page() == this ? L"page" : L"widget", L"position");
  file::readSaved(in, m_position.x, positionRange, position.c_str());
  file::readSaved(in, m_position.y, positionRange, position.c_str());
  // Written as 0 or 1: any other byte is damage, and the record is refused.
  bool visible = false;
  const String flag =
      savedField(hasPage() && page() == this ? L"page" : L"widget", L"visible flag");
  file::readSavedFlag(in, visible, flag.c_str());
  // The flag is read into a local that starts false and is then stored.
  m_visible = visible;
  // Children are read in child order, so each reads the bytes its counterpart at the same place in
  // the tree wrote.
  for (Widget *child : m_children)
    child->deserialize(in);
}

} // namespace GUI
