// Widget constructors, value-editing panels and the default colours.

#include "BindingTestSupport.h"

#include "gui/ScrolledWindow.h"
#include "gui/Slider.h"
#include "gui/SliderArrow.h"
#include "gui/SliderHandle.h"
#include "gui/TabControl.h"
#include "gui/TabDivider.h"
#include "gui/TabLabelBox.h"
#include "gui/TabPanel.h"

#include <sstream>
#include <vector>

using namespace bindingtest;
using quiptest::BuiltinCase;

namespace {

// Checks the widget builtins: the `#widget-N#` names every constructor takes from one rising
// counter, the attributes a constructor reads, the parts of composite widgets, which countOf
// counts by walking a widget's children recursively with dynamic_cast, and which widgets enter the
// WidgetRegistry. It also shows that a page made in script stays unknown to the page builtins, and
// that each default-colour word pushes a fresh array.
template <typename T> int countOf(const GUI::Widget *widget) {
  int count = dynamic_cast<const T *>(widget) ? 1 : 0;
  for (GUI::Widget *child : widget->children())
    count += countOf<T>(child);
  return count;
}

TEST_F(BindingTest, EveryWidgetTakesItsNameFromOneCounter) {
  // dup lets two boxes be made from one dictionary, and with the label and the rectangle this
  // makes four widgets in the order they were built.
  Outcome outcome = run(L"() dup box swap box () label () configureRectangle");
  EXPECT_EQ(outcome.errors, "");
  std::istringstream words(outcome.stack);
  std::vector<int> numbers;
  for (std::string word; words >> word;) {
    // Each pushed widget prints as "#widget-N#". substr(8) skips the "#widget-" prefix, and stoi
    // stops at the closing '#'.
    ASSERT_EQ(word.rfind("#widget-", 0), 0u) << outcome.stack;
    ASSERT_EQ(word.back(), '#') << outcome.stack;
    numbers.push_back(std::stoi(word.substr(8)));
  }
  ASSERT_EQ(numbers.size(), 4u) << outcome.stack;
  // The numbers must be consecutive, for example 5 6 7 8, whichever widget type took them.
  for (size_t i = 1; i < numbers.size(); ++i)
    EXPECT_EQ(numbers[i], numbers[0] + int(i));
  EXPECT_EQ(GUI::WidgetRegistry::instance()->size(), 4u);
}

TEST_F(BindingTest, TheAttributesAreReadAndOnlyTheOuterWidgetIsRegistered) {
  // built() evaluates the text and gives back the widget it leaves.
  GUI::Widget *box = built(L"(name: panel: position: [3 4]) box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name(), Symbol::intern(L"panel"));
  EXPECT_EQ(box->position().x, 3.0f);
  delete box;

  GUI::Widget *slider = built(L"() slider");
  ASSERT_NE(dynamic_cast<GUI::Slider *>(slider), nullptr);
  EXPECT_EQ(countOf<GUI::SliderHandle>(slider), 1);
  EXPECT_EQ(countOf<GUI::SliderArrow>(slider), 2);
  delete slider;

  GUI::Widget *window = built(L"() scrolledWindow");
  ASSERT_NE(dynamic_cast<GUI::ScrolledWindow *>(window), nullptr);
  EXPECT_EQ(countOf<GUI::Slider>(window), 2);
  EXPECT_EQ(countOf<GUI::SliderHandle>(window), 2);
  EXPECT_EQ(countOf<GUI::SliderArrow>(window), 4);
  delete window;

  GUI::Widget *tabs = built(L"() tabControl");
  ASSERT_NE(dynamic_cast<GUI::TabControl *>(tabs), nullptr);
  EXPECT_EQ(countOf<GUI::TabLabelBox>(tabs), 1);
  EXPECT_EQ(countOf<GUI::TabDivider>(tabs), 1);
  EXPECT_EQ(countOf<GUI::TabPanel>(tabs), 1);
  delete tabs;
  // With every outer widget deleted, the registry holds none, so none of the inner sliders,
  // handles, arrows or tab parts stayed in it.
  EXPECT_EQ(GUI::WidgetRegistry::instance()->size(), 0u);
}

TEST_F(BindingTest, AScriptPageIsAWidgetThePageFactoryNeverHears) {
  const BuiltinCase cases[] = {
      {L"(name: loose:) page pop loose: pageExists", "'false'", ""},
      {L"loose: pageEnter", "", "builtin_pageEnter: no page named loose"},
  };
  CHECK_CASES(cases);
}

TEST_F(BindingTest, DefaultColoursAreSeparateValues) {
  const BuiltinCase cases[] = {
      {L"defaultShadowColor", "[0 0 0 0.3]", ""},
      {L"defaultBodyColor", "[0.94 0.93 0.87 1]", ""},
      {L"defaultInteriorColor defaultBorderDarkColor defaultBorderLightColor "
       L"defaultBorderMediumColor",
       "[1 1 1 1] [0 0.3 0.8 1] [0.1 0.5 1 1] [0 0.4 0.95 1]", ""},
      // Changing one leaves the other as it was.
      {L"defaultShadowColor defaultShadowColor dup 0 9 put pop", "[0 0 0 0.3]", ""},
  };
  CHECK_CASES(cases);
}

} // namespace
