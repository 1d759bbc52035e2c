#pragma once
// The engine's builtins over a framework's asset database (registered as
// "framework" and current) in a fresh temporary folder: the test's script
// manager has the language's and the engine's builtins.

#include "bindings/Bindings.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/WidgetRegistry.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace bindingtest {

class AssetBindingTest : public quiptest::BuiltinTest {
protected:
  AssetBindingTest() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    database = corvaneDatabase();
    database->setPath(folder.wide());
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    video::LayerManager::instance().addLayer(new video::Layer(Symbol::intern(L"gui")));
  }
  ~AssetBindingTest() override {
    testing_support::tearDownFramework();
    GUI::WidgetRegistry::destroyInstance();
  }

  // An empty page of the factory.
  GUI::Page *addPage(const wchar_t *name) {
    auto *page = new GUI::Page;
    page->setName(Symbol::intern(name));
    GUI::PageFactory::instance()->addPage(page);
    return page;
  }

  // The script's top value.
  quip::Token topOf(const wchar_t *text) {
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() != 0)
      interpreter->pop(top);
    return top;
  }

  static Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

  testing_support::TempFolder folder;
  testing_support::TestFramework *framework = nullptr;
  CorvaneDatabase *database = nullptr;
};

} // namespace bindingtest
