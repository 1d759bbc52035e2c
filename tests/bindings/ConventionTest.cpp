// The one registration of the engine's builtins and their shared calling
// convention, shown through the widget and page families.

#include "BindingTestSupport.h"

#include "quipbuiltins/BuiltinTable.h"

#include <set>
#include <string>

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

TEST_F(BindingTest, RegistrationBindsEachNameOnceAndNoneOfTheLanguage) {
  // Every family of the engine's builtins.
  EXPECT_EQ(bindings::builtinCount(), 165u);
  // Each engine builtin name goes into a set; insert reports false on a repeat, so a name
  // registered twice fails with its index.
  std::set<std::wstring> names;
  for (uint32_t i = 0; i < bindings::builtinCount(); ++i)
    EXPECT_TRUE(names.insert(bindings::builtinName(i)).second) << "twice: " << i;
  // No engine builtin may share a name with a language builtin: each language name is looked up in
  // the set and must be absent.
  for (uint32_t i = 0; i < quip::builtinCount(); ++i)
    EXPECT_EQ(names.count(quip::builtinName(i)), 0u)
        << quiptest::utf8(String(quip::builtinName(i)));

  // A fresh dictionary: calling the registration a second time leaves the count at builtinCount,
  // so repeating it adds no entries, and every name is bound to a builtin value.
  quip::Dictionary dictionary;
  bindings::registerFrameworkBuiltins(dictionary, false);
  EXPECT_EQ(dictionary.count(), bindings::builtinCount());
  bindings::registerFrameworkBuiltins(dictionary, false);
  EXPECT_EQ(dictionary.count(), bindings::builtinCount());
  for (const std::wstring &name : names) {
    quip::Token *value = dictionary.lookup(Symbol::intern(name.c_str()));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isBuiltin());
  }

  // Removal leaves other entries and keeps only the frame-rate pair.
  dictionary.set(Symbol::intern(L"other"), quip::Token(1.0f));
  // The true flag removes the engine names again. Only capFramerate and isFramerateCapped stay,
  // and the unrelated "other" entry set above survives.
  bindings::registerFrameworkBuiltins(dictionary, true);
  for (const std::wstring &name : names) {
    bool stays = name == L"capFramerate" || name == L"isFramerateCapped";
    EXPECT_EQ(dictionary.lookup(Symbol::intern(name.c_str())) != nullptr, stays);
  }
  EXPECT_NE(dictionary.lookup(Symbol::intern(L"other")), nullptr);
}

TEST_F(BindingTest, ArgumentsArePoppedTopFirstAndAFailurePushesNothing) {
  static const std::string underflow = "builtin_callNativeMethod: stack underflow";
  // typeCheck builds the expected mismatch message from the builtin, the argument's name, the
  // shown value, its type and the wanted type. Here 2 is a number where a symbol is wanted.
  static const std::string wrongTop =
      typeCheck("builtin_pageExists", "name", "2", "number", "symbol");
  // Each case gives a script, the stack it should leave and the error text it should report.
  static const BuiltinCase cases[] = {
      // Four arguments over three values: all three popped, then underflow.
      {L"w: m: () callNativeMethod", "", underflow.c_str()},
      // A wrong top type consumes only that value.
      {L"1 2 pageExists", "1", wrongTop.c_str()},
      // The script goes on after a failure.
      {L"nope: pageEnter 7", "7", "builtin_pageEnter: no page named nope"},
  };
  CHECK_CASES(cases);
}

TEST_F(BindingTest, WidgetConstructorsReportUnderTheirMessageNames) {
  // On an empty stack each constructor fails under its message name, which can differ from the
  // script's name: drawArea reports as builtin_drawWidget.
  static const BuiltinCase cases[] = {
      {L"page", "", "builtin_pageWidget: stack underflow"},
      {L"pushButton", "", "builtin_pushButtonWidget: stack underflow"},
      {L"box", "", "builtin_boxWidget: stack underflow"},
      {L"scaler", "", "builtin_scalerWidget: stack underflow"},
      {L"drawArea", "", "builtin_drawWidget: stack underflow"},
      {L"label", "", "builtin_labelWidget: stack underflow"},
      {L"textEntry", "", "builtin_textEntryWidget: stack underflow"},
      {L"textBox", "", "builtin_textBoxWidget: stack underflow"},
      {L"image", "", "builtin_imageWidget: stack underflow"},
      {L"line", "", "builtin_lineWidget: stack underflow"},
      {L"popup", "", "builtin_popup: stack underflow"},
      {L"configureVector3D", "", "builtin_configureVector3D: stack underflow"},
  };
  CHECK_CASES(cases);
  // A wrong type for the attributes or args argument is reported the same way. In "1 5 box" only
  // the 5 is consumed, so the 1 remains.
  std::string attrs = typeCheck("builtin_boxWidget", "attrs", "5", "number", "dictionary");
  std::string args = typeCheck("builtin_configureNumber", "args", "5", "number", "dictionary");
  const BuiltinCase wrongType[] = {
      {L"1 5 box", "1", attrs.c_str()},
      {L"5 configureNumber", "", args.c_str()},
  };
  CHECK_CASES(wrongType);
  // None of the failed constructor calls may leave a widget behind in the registry.
  EXPECT_EQ(GUI::WidgetRegistry::instance()->size(), 0u);
}

} // namespace
