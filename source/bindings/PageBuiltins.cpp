// Page and layer builtins: scripts drive pages by name through the page
// factory, reach widgets by paths of names, switch layers on and off and
// turn a screen position into a stereo pan. A name that finds nothing fails
// the call and changes nothing.

#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "gui/LayoutKeywords.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/Widget.h"
#include "math/Vector2.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"
#include "quip/ReadContext.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/Window.h"

#include <utility>

namespace bindings {

namespace {

using quip::Interpreter;
using quip::Token;

// The page of that name; null after a report when the factory has none.
GUI::Page *namedPage(Interpreter *interpreter, int *error, const char *function, Symbol name) {
  GUI::Page *page = GUI::PageFactory::page(name);
  if (!page)
    quip::builtinError(interpreter, error, function,
                       String(L"no page named ") + quip::shownName(name.text()));
  return page;
}

GUI::Widget *pathedWidget(Interpreter *interpreter, int *error, const char *function,
                          const quip::Array &path) {
  String failure;
  GUI::Widget *widget = GUI::PageFactory::instance()->widgetPathed(path, &failure);
  if (!widget)
    quip::builtinError(interpreter, error, function, failure);
  return widget;
}

// A position of at least two numbers, or the type-check report naming it;
// coordinates that are not finite numbers fail too.
bool popPoint(Interpreter *interpreter, int *error, const char *function, const wchar_t *argument,
              math::Vector2 &point) {
  Token value;
  if (!quip::popArgument(interpreter, error, function, value))
    return false;
  if (!point.fromToken(value)) {
    quip::typeCheckFailed(interpreter, error, function, argument, value, quip::TYPE_ARRAY);
    return false;
  }
  return finiteOrReport(interpreter, error, function, argument, point.x) &&
         finiteOrReport(interpreter, error, function, argument, point.y);
}

// The page named by the argument on top; null after a report.
GUI::Page *popPage(Interpreter *interpreter, int *error, const char *function) {
  Token name;
  if (!quip::popArgument(interpreter, error, function, L"name", quip::TYPE_SYMBOL, name))
    return nullptr;
  return namedPage(interpreter, error, function, name.symbol());
}

// Entering, exiting and setting a state run the state's code at once, which
// may ask for pages again: the change runs within the shared nesting limit.
template <typename Change>
void changeNested(Interpreter *interpreter, int *error, const char *function, Change change) {
  quip::NestedRun nested(interpreter, error, function);
  if (nested.entered())
    change();
}

void builtin_pageExists(Interpreter *interpreter, int *error) {
  Token name;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  quip::pushTruth(interpreter, GUI::PageFactory::instance()->contains(name.symbol()));
}

void builtin_pageEnter(Interpreter *interpreter, int *error) {
  if (GUI::Page *page = popPage(interpreter, error, __func__))
    changeNested(interpreter, error, __func__, [page] { page->enter(); });
}

void builtin_pageExit(Interpreter *interpreter, int *error) {
  if (GUI::Page *page = popPage(interpreter, error, __func__))
    changeNested(interpreter, error, __func__, [page] { page->exit(); });
}

void builtin_pageState(Interpreter *interpreter, int *error) {
  if (GUI::Page *page = popPage(interpreter, error, __func__))
    interpreter->push(Token(GUI::keywordName(GUI::KeywordTable::PAGE_STATE, page->state()), true));
}

// Even in the state it is in: the timer restarts and the transition runs again.
void builtin_setPageState(Interpreter *interpreter, int *error) {
  Token state, name;
  if (!quip::popArgument(interpreter, error, __func__, L"state", quip::TYPE_SYMBOL, state))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"name", quip::TYPE_SYMBOL, name))
    return;
  const uint32_t number = GUI::keywordIndex(GUI::KeywordTable::PAGE_STATE, state.symbol());
  if (number > GUI::Page::INACTIVE) {
    quip::builtinError(interpreter, error, __func__,
                       String(L"no page state named ") + quip::shownName(state.symbol().text()));
    return;
  }
  if (GUI::Page *page = namedPage(interpreter, error, __func__, name.symbol()))
    changeNested(interpreter, error, __func__, [page, number] { page->setState(int(number)); });
}

void builtin_pageSetPosition(Interpreter *interpreter, int *error) {
  math::Vector2 position;
  if (!popPoint(interpreter, error, __func__, L"position", position))
    return;
  if (GUI::Page *page = popPage(interpreter, error, __func__))
    page->setPosition(position);
}

// The widget kinds answer the methods they know; the answer is the empty
// symbol, since a native method gives no value back.
void builtin_callNativeMethod(Interpreter *interpreter, int *error) {
  Token dict, method, widgetName, pageName;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"method", quip::TYPE_SYMBOL, method))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"widget", quip::TYPE_SYMBOL, widgetName))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"page", quip::TYPE_SYMBOL, pageName))
    return;
  GUI::Page *page = namedPage(interpreter, error, __func__, pageName.symbol());
  if (!page)
    return;
  GUI::Widget *widget = page->findWidget(widgetName.symbol());
  if (!widget) {
    quip::builtinError(interpreter, error, __func__,
                       String(L"no widget named ") + quip::shownName(widgetName.symbol().text()) +
                           L" in page " + quip::shownName(pageName.symbol().text()));
    return;
  }
  widget->callNativeMethod(method.symbol());
  interpreter->push(Token(Symbol::emptySymbol(), false));
}

void builtin_writeDictPathed(Interpreter *interpreter, int *error) {
  Token path;
  if (!quip::popArgument(interpreter, error, __func__, L"path", quip::TYPE_ARRAY, path))
    return;
  GUI::Widget *widget = pathedWidget(interpreter, error, __func__, path.array());
  if (!widget)
    return;
  quip::Dictionary settings;
  widget->write(settings);
  interpreter->push(Token(settings));
}

void builtin_readDictPathed(Interpreter *interpreter, int *error) {
  Token dict, path;
  if (!quip::popArgument(interpreter, error, __func__, L"dict", quip::TYPE_DICTIONARY, dict))
    return;
  if (!quip::popArgument(interpreter, error, __func__, L"path", quip::TYPE_ARRAY, path))
    return;
  if (GUI::Widget *widget = pathedWidget(interpreter, error, __func__, path.array())) {
    CallScope call(__func__);
    GUI::loadWidget(*widget, dict.dictionary());
  }
}

// A name no layer has means the first layer; with no layer at all the call fails.
void setLayerEnabled(Interpreter *interpreter, int *error, const char *function, bool enabled) {
  Token name;
  if (!quip::popArgument(interpreter, error, function, L"name", quip::TYPE_STRING, name))
    return;
  if (!video::LayerManager::exists() || video::LayerManager::instance().layerCount() == 0) {
    quip::builtinError(interpreter, error, function,
                       String(L"no layers yet for ") +
                           quip::shownName(std::as_const(name).string()));
    return;
  }
  // A name the full symbol table refuses is no layer's.
  Symbol layer;
  Symbol::tryIntern(std::as_const(name).string().c_str(), layer);
  video::LayerManager::instance().getLayer(layer).setEnabled(enabled);
}

void builtin_layerShow(Interpreter *interpreter, int *error) {
  setLayerEnabled(interpreter, error, __func__, true);
}

void builtin_layerHide(Interpreter *interpreter, int *error) {
  setLayerEnabled(interpreter, error, __func__, false);
}

void builtin_screenPositionToPan(Interpreter *interpreter, int *error) {
  math::Vector2 point;
  if (!popPoint(interpreter, error, __func__, L"point", point))
    return;
  float width = video::Window::screenSize().x;
  if (width <= 0.0f) {
    interpreter->push(Token(0.0f));
    return;
  }
  float x = point.x < 0.0f ? 0.0f : point.x > width ? width : point.x;
  interpreter->push(Token(x / (width * 0.5f) - 1.0f));
}

const Binding g_rows[] = {
    {L"readDictPathed", builtin_readDictPathed},
    {L"writeDictPathed", builtin_writeDictPathed},
    {L"callNativeMethod", builtin_callNativeMethod},
    {L"pageEnter", builtin_pageEnter},
    {L"pageExit", builtin_pageExit},
    {L"pageExists", builtin_pageExists},
    {L"setPageState", builtin_setPageState},
    {L"pageState", builtin_pageState},
    {L"pageSetPosition", builtin_pageSetPosition},
    {L"layerShow", builtin_layerShow},
    {L"layerHide", builtin_layerHide},
    {L"screenPositionToPan", builtin_screenPositionToPan},
};

} // namespace

BindingRows pageBindings() { return rowsOf(g_rows); }

} // namespace bindings
