#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "gui/DictionaryRead.h"
#include "gui/LayoutKeywords.h"
#include "gui/Page.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace GUI {

namespace {

// A layer the layer manager does not hold would put the page on the first
// one. Layers are made before pages load; without any (a test's widgets)
// there is nothing to check against.
bool isLayer(Symbol name) {
  if (!video::LayerManager::exists())
    return true;
  video::LayerManager &layers = video::LayerManager::instance();
  if (layers.layerCount() == 0)
    return true;
  for (uint32_t i = 0; i < layers.layerCount(); ++i)
    if (layers.getLayerAt(i).name() == name)
      return true;
  return false;
}

// The widget of the page that the key names; none, said, for a name no
// widget bears (the widget search alone would say it without the key).
Widget *pageWidget(Page &page, Symbol key, const quip::Token &name) {
  Widget *found = page.Widget::findWidget(name.symbol());
  if (!found)
    warnValue(key, L"names no widget of the page: " + name.toReportString(), L"none is set");
  return found;
}

void readTransition(const quip::Dictionary &record, PageTransition &t) {
  readCode(record, SYM(L"code"), t.code);
  // A negative duration is a state that does not end by itself.
  readNumber(record, SYM(L"duration"), t.duration);
  readSymbol(record, SYM(L"sound"), t.sound);
}

} // namespace

void Page::load(const quip::Dictionary &d) {
  Widget::load(d);
  if (const quip::Token *layer = typedValue(d, SYM(L"layer"), quip::TYPE_SYMBOL)) {
    if (isLayer(layer->symbol()))
      m_layerName = layer->symbol();
    else
      warnValue(SYM(L"layer"), L"names no layer: " + layer->toReportString());
  }
  readTruth(d, SYM(L"modal"), m_modal);
  readTruth(d, SYM(L"dropDown"), m_dropDown);
  // A name no widget of the page bears sets none, and is said.
  if (const quip::Token *name = typedValue(d, SYM(L"default"), quip::TYPE_SYMBOL))
    m_defaultWidget = pageWidget(*this, SYM(L"default"), *name);
  if (const quip::Token *name = typedValue(d, SYM(L"keyboardFocus"), quip::TYPE_SYMBOL))
    setKeyboardFocus(pageWidget(*this, SYM(L"keyboardFocus"), *name));
  if (const quip::Token *states = typedValue(d, SYM(L"states"), quip::TYPE_DICTIONARY)) {
    static const String statesScope(L"states");
    quip::ReadContext reading(statesScope);
    for (uint32_t s = 0; s < 4; ++s) {
      Symbol stateName = keywordName(KeywordTable::PAGE_STATE, s);
      if (const quip::Token *entry =
              typedValue(states->dictionary(), stateName, quip::TYPE_DICTIONARY)) {
        const String scope = stateName.toString();
        quip::ReadContext inState(scope);
        readTransition(entry->dictionary(), m_transitions[s]);
      }
    }
  }
  if (const quip::Token *state = typedValue(d, SYM(L"state"), quip::TYPE_SYMBOL)) {
    uint32_t s = keywordIndex(KeywordTable::PAGE_STATE, state->symbol());
    if (s < 4)
      m_state = s;
    else
      warnValue(SYM(L"state"),
                L"is none of enter, active, exit, inactive: " + state->toReportString());
  }
}

void Page::serialize(file::ByteReceiver &out) const {
  file::write(static_cast<unsigned char>(m_state), out);
  // Held to the range a reader takes, so that a page shown for ever is
  // still saved as one the next start takes.
  file::write(file::savedForm(m_stateTime, file::saved::clock), out);
  Widget::serialize(out);
}

void Page::deserialize(file::ByteProducer &in) {
  unsigned char state = 0;
  file::readSavedInteger(in, state, L"a page's state");
  // A state byte out of range keeps the page as it was, and is damage: the
  // record is refused, naming it.
  if (state < 4)
    m_state = state;
  else
    file::refusePastLast(in, savedField(L"page", L"state"), state, 3);
  double stateTime = 0.0;
  if (file::readSaved(in, stateTime, file::saved::clock, L"a page's state time"))
    m_stateTime = stateTime;
  Widget::deserialize(in);
  refreshAnimations();
}

bool Page::callMethod(Symbol widgetName, const quip::Array &arguments) {
  Widget *widget = findWidget(widgetName);
  if (!widget) {
    framework::reportError(String(L"callMethod: no widget ") + quip::shownName(widgetName.text()) +
                           L" in page " + quip::shownName(name().text()));
    return false;
  }
  quip::Dictionary written;
  widget->write(written);
  const quip::Token *value = written.lookup(SYM(L"value"));
  if (!value || !value->isArray()) {
    framework::reportError(String(L"callMethod: widget ") + quip::shownName(widgetName.text()) +
                           L" in page " + quip::shownName(name().text()) +
                           L" has no code in \"value\"");
    return false;
  }
  quip::Interpreter *script = widget->spawnScript(SYM(L"page_method"), value->array());
  if (!script)
    return false;
  // The locals sit under the arguments; the first argument ends on top.
  for (uint32_t i = arguments.count(); i-- > 0;)
    script->push(arguments[i]);
  script->scriptManager()->finish(script);
  return true;
}

} // namespace GUI
