#pragma once
// The engine's builtins under test: a script manager with the language's and
// the engine's builtins, beside a current database whose "framework" manager
// (with them too) runs the widgets' and pages' code; a 480 x 320 window and
// two layers.

#include "bindings/Bindings.h"
#include "file/Database.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/WidgetRegistry.h"
#include "support/BuiltinCases.h"
#include "support/FakeWindow.h"
#include "support/PageStage.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/Window.h"

namespace bindingtest {

inline int g_counted = 0;

class BindingTest : public quiptest::BuiltinTest, public testing_support::PageStage {
protected:
  BindingTest() : PageStage(L"bindingTest", new testing_support::FakeWindow(480, 320)) {
    bindings::registerFrameworkBuiltins(scripts->builtins(), false);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    // "count": one more run of the code that calls it.
    quip::registerBuiltin(scripts->builtins(), L"count",
                          [](quip::Interpreter *, int *) { ++g_counted; });
    g_counted = 0;
    video::LayerManager::instance().addLayer(new video::Layer(Symbol::intern(L"gui")));
    video::LayerManager::instance().addLayer(new video::Layer(Symbol::intern(L"top")));
  }
  // The registered widget that the script's top value names.
  GUI::Widget *built(const wchar_t *text) {
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() == 0)
      return nullptr;
    interpreter->pop(top);
    return top.isSymbol() ? GUI::WidgetRegistry::instance()->take(top.symbol()) : nullptr;
  }

  // A page of the factory, built from the attributes by the "page" builtin.
  GUI::Page *addPage(const wchar_t *attributes) {
    std::wstring text = std::wstring(attributes) + L" page";
    auto *page = dynamic_cast<GUI::Page *>(built(text.c_str()));
    if (page)
      GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  video::Layer &layerAt(unsigned int index) {
    return video::LayerManager::instance().getLayerAt(index);
  }
};

} // namespace bindingtest
